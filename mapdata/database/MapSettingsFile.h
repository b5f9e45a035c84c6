#pragma once
// Reads the settings files of a map folder ("Info.rte", "MapInfo.txt", the level file):
// plain files or files inside the mounted containers. Map data never writes into its
// folder, which may lie on a read-only card: a plain file that is not there gives the
// defaults and is not created (the profile engine's own gets still create theirs).

#include <string>

class MapSettingsFile {
public:
    MapSettingsFile(const std::wstring& file, bool inContainer);

    int GetInt(const wchar_t* section, const wchar_t* key, int defaultValue) const;
    void GetString(std::wstring& out, const wchar_t* section, const wchar_t* key,
                   const wchar_t* defaultValue) const;

private:
    // The value of the key in a plain file, read the way the profile engine reads it;
    // false when the file, the section or the key is missing.
    bool FindPlain(const wchar_t* section, const wchar_t* key, std::wstring& value) const;

    std::wstring file_;
    bool inContainer_;
};
