#pragma once
// Where the format writers put the files they make: device paths ("\Maps\Town\x.idx")
// onto host files. Tests hand in their temporary device root; programs their own.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class DeviceFiles {
public:
    // Writes the bytes to the file, creating missing folders on the way.
    virtual void WriteHostFile(const std::wstring& devicePath, std::string_view bytes) const = 0;
    void WriteHostFile(const std::wstring& devicePath,
                       const std::vector<std::uint8_t>& bytes) const {
        WriteHostFile(devicePath,
                      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

protected:
    ~DeviceFiles() = default;
};
