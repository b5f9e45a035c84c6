#include "framework/config/IniLineReader.h"

#include <algorithm>
#include <iterator>

namespace IniLineReader {

namespace {

// Put into the chunk before each read: the read ends what it wrote with one zero and
// leaves the rest alone, so the last zero in the chunk is its end, and a zero byte
// read from the file (a damaged file) is kept as a character of the line.
constexpr wchar_t kUnwritten = L'\xFFFF';

} // namespace

bool ReadLine(WFILE* stream, std::wstring& line) {
    line.clear();
    wchar_t chunk[kChunkLength];
    for (;;) {
        std::fill(std::begin(chunk), std::end(chunk), kUnwritten);
        if (fgetws(chunk, kChunkLength, stream) == nullptr)
            break;
        size_t length = kChunkLength - 1;
        while (length > 0 && chunk[length] != L'\0')
            --length;
        line.append(chunk, length);
        if (!line.empty() && line.back() == L'\n')
            return true;
    }
    return !line.empty();
}

} // namespace IniLineReader
