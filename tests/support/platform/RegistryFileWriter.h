#pragma once
// Writes the registry's text file for tests: keys by their full path, then their values.

#include "platform/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class TempDeviceRoot;

class RegistryFileWriter {
public:
    RegistryFileWriter();

    // Starts the section of a key, by its full path from a root
    // (L"HKEY_LOCAL_MACHINE\\Drivers\\Active\\01").
    RegistryFileWriter& Key(const std::wstring& path);
    // An empty name is the key's default value.
    RegistryFileWriter& String(const std::wstring& name, const std::wstring& value);
    RegistryFileWriter& Dword(const std::wstring& name, DWORD value);
    RegistryFileWriter& Binary(const std::wstring& name, const std::vector<std::uint8_t>& bytes);
    RegistryFileWriter& Multi(const std::wstring& name, const std::vector<std::wstring>& values);
    // A line as it stands (for malformed input).
    RegistryFileWriter& Raw(const std::string& line);

    const std::string& Text() const { return text_; }
    // Writes the file where the registry reads it under the device root.
    void WriteTo(const TempDeviceRoot& root) const;

private:
    RegistryFileWriter& Value(const std::wstring& name, const std::string& data);

    std::string text_;
};
