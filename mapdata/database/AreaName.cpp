#include "mapdata/database/AreaName.h"

#include "mapdata/database/NameConversion.h"

#include <cstring>
#include <memory>

std::wstring DatabaseText(const char* begin, const char* end) {
    if (begin == nullptr)
        return {};
    // The text ends at its terminator or at `end`, whichever comes first.
    const void* terminator = std::memchr(begin, 0, static_cast<std::size_t>(end - begin));
    const char* stop = terminator != nullptr ? static_cast<const char*>(terminator) : end;
    std::unique_ptr<wchar_t[]> wide = ConvertNameToWide(begin, stop);
    return wide != nullptr ? std::wstring(wide.get()) : std::wstring();
}

std::wstring AreaNameText(const AreaRecord& record) {
    return DatabaseText(record.name, record.name + record.nameLength);
}
