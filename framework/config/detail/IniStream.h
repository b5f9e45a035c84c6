#pragma once
// Opening a settings file for reading, creating it empty when it is missing.
// A file that exists but cannot be read is left alone: it is never truncated by
// an open for writing.

#include "platform/WinTypes.h"
#include "platform/crt/WideFile.h"

#include <string>

namespace IniStream {

// A text stream open for reading, or null (error then holds the platform's code).
WFILE* OpenOrCreate(const std::wstring& path, DWORD& error);

} // namespace IniStream
