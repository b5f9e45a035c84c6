#include "framework/config/IniLineReader.h"

namespace IniLineReader {

bool ReadLine(WFILE* stream, std::wstring& line)
{
    line.clear();
    wchar_t piece[kPieceLength];
    while (fgetws(piece, kPieceLength, stream) != nullptr) {
        line += piece;
        if (!line.empty() && line.back() == L'\n')
            return true;
    }
    return !line.empty();
}

} // namespace IniLineReader
