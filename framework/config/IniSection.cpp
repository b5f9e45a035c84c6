#include "framework/config/IniSection.h"

#include "framework/config/IniSyntax.h"

IniEntry* IniSection::FindEntry(const std::wstring& key)
{
    if (key.empty())
        return nullptr;
    for (IniEntry& entry : entries) {
        if (IniSyntax::EqualsNoCase(entry.key, key))
            return &entry;
    }
    return nullptr;
}
