#include "framework/config/IniLineReader.h"

namespace IniLineReader {

bool ReadLine(WFILE* stream, std::wstring& line)
{
    line.clear();
    wchar_t chunk[kChunkLength];
    while (fgetws(chunk, kChunkLength, stream) != nullptr) {
        line += chunk;
        if (!line.empty() && line.back() == L'\n')
            return true;
    }
    return !line.empty();
}

} // namespace IniLineReader
