#pragma once
// Places a bare file name in the program's folder; a name with a "\" or "/"
// is used as it stands.

#include <string>

std::wstring ResolveInProgramFolder(const std::wstring& name);
