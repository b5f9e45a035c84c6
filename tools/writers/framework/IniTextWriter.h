#pragma once
// Writer of ini text files as the engine reads them (MapInfo.txt, Info.rte, level files):
// "[Section]" headers and "key=value" lines, in the order given, lines ended by CR LF.

#include <string>
#include <utility>
#include <vector>

class DeviceFiles;

class IniTextWriter {
public:
    // Adds the key to the section (created at the end when new); a key set twice keeps
    // its place and takes the new value.
    IniTextWriter& Set(const std::wstring& section, const std::wstring& key,
                       const std::wstring& value);
    IniTextWriter& Set(const std::wstring& section, const std::wstring& key, int value);

    // Narrow text (each character below 256 as one byte).
    std::string Text() const;
    void WriteTo(const DeviceFiles& root, const std::wstring& devicePath) const;

private:
    struct Section {
        std::wstring name;
        std::vector<std::pair<std::wstring, std::wstring>> keys;
    };
    std::vector<Section> sections_;
};
