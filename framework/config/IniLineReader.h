#pragma once
// Reads whole lines of a text stream, whatever their length: the stream is read
// in chunks of a fixed buffer, and the chunks of one line are joined, so that a
// rewrite never splits a long line. Zero characters are part of the line.

#include "platform/crt/WideFile.h"

#include <string>

namespace IniLineReader {

// Characters read per chunk, the terminating zero included.
constexpr int kChunkLength = 1024;

// The next line with its line feed (none on the last line of a file that lacks
// one). False at the end of the stream.
bool ReadLine(WFILE* stream, std::wstring& line);

} // namespace IniLineReader
