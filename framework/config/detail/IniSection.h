#pragma once
// The cache records of an ini file of the user interface family.

#include <string>
#include <vector>

struct IniEntry {
    bool changed = false; // written by the program, not only read from the file
    std::wstring key;
    std::wstring value;
};

struct IniSection {
    bool changed = false; // at least one entry was written by the program
    std::wstring name;    // the header text with its brackets, "[GPS]"
    std::vector<IniEntry> entries;

    IniEntry* FindEntry(const std::wstring& key);
};
