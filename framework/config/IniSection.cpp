#include "framework/config/detail/IniSection.h"

#include "framework/config/detail/IniSyntax.h"

IniEntry* IniSection::FindEntry(const std::wstring& key) {
    if (key.empty())
        return nullptr;
    for (IniEntry& entry : entries) {
        if (IniSyntax::EqualsNoCase(entry.key, key))
            return &entry;
    }
    return nullptr;
}
