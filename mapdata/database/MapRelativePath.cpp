#include "mapdata/database/MapRelativePath.h"

bool IsInsideMapFolder(const std::wstring& name) {
    if (!name.empty() && (name[0] == L'\\' || name[0] == L'/')) {
        return false;
    }
    if (name.find(L':') != std::wstring::npos) {
        return false;
    }
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of(L"\\/", start);
        if (end == std::wstring::npos) {
            end = name.size();
        }
        if (name.compare(start, end - start, L"..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}
