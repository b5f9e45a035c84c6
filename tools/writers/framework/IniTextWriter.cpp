#include "tools/writers/framework/IniTextWriter.h"

#include "tools/writers/DeviceFiles.h"

IniTextWriter& IniTextWriter::Set(const std::wstring& section, const std::wstring& key,
                                  const std::wstring& value) {
    Section* target = nullptr;
    for (Section& s : sections_) {
        if (s.name == section)
            target = &s;
    }
    if (target == nullptr) {
        sections_.push_back(Section{section, {}});
        target = &sections_.back();
    }
    for (auto& entry : target->keys) {
        if (entry.first == key) {
            entry.second = value;
            return *this;
        }
    }
    target->keys.emplace_back(key, value);
    return *this;
}

IniTextWriter& IniTextWriter::Set(const std::wstring& section, const std::wstring& key, int value) {
    return Set(section, key, std::to_wstring(value));
}

std::string IniTextWriter::Text() const {
    auto narrow = [](const std::wstring& w) {
        std::string s;
        for (wchar_t c : w)
            s.push_back(static_cast<char>(static_cast<unsigned char>(c)));
        return s;
    };
    std::string out;
    for (const Section& s : sections_) {
        out += "[" + narrow(s.name) + "]\r\n";
        for (const auto& [key, value] : s.keys)
            out += narrow(key) + "=" + narrow(value) + "\r\n";
    }
    return out;
}

void IniTextWriter::WriteTo(const DeviceFiles& root, const std::wstring& devicePath) const {
    root.WriteHostFile(devicePath, Text());
}
