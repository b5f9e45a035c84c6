#include "tests/support/platform/RegistryFileWriter.h"

#include "platform/crt/Utf8.h"
#include "platform/registry/detail/RegistryFileFormat.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <cstdio>

using namespace platform::registry;

namespace {

std::string Quote(const std::wstring& text) {
    std::string quoted = "\"";
    for (char c : platform::WideToUtf8(text)) {
        if (c == '\\' || c == '"')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace

RegistryFileWriter::RegistryFileWriter() : text_(std::string(kHeader) + "\n") {}

RegistryFileWriter& RegistryFileWriter::Key(const std::wstring& path) {
    text_ += kSectionOpen + platform::WideToUtf8(path) + kSectionClose + "\n";
    return *this;
}

RegistryFileWriter& RegistryFileWriter::Value(const std::wstring& name, const std::string& data) {
    text_ += (name.empty() ? std::string(1, kDefaultValueName) : Quote(name)) + "=" + data + "\n";
    return *this;
}

RegistryFileWriter& RegistryFileWriter::String(const std::wstring& name,
                                               const std::wstring& value) {
    return Value(name, Quote(value));
}

RegistryFileWriter& RegistryFileWriter::Dword(const std::wstring& name, DWORD value) {
    char digits[12];
    std::snprintf(digits, sizeof(digits), "%08x", value);
    return Value(name, std::string(kDwordPrefix) + digits);
}

RegistryFileWriter& RegistryFileWriter::Binary(const std::wstring& name,
                                               const std::vector<std::uint8_t>& bytes) {
    std::string data(kBinaryPrefix);
    char digits[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(digits, sizeof(digits), "%02x", bytes[i]);
        data += (i > 0 ? "," : "") + std::string(digits);
    }
    return Value(name, data);
}

RegistryFileWriter& RegistryFileWriter::Multi(const std::wstring& name,
                                              const std::vector<std::wstring>& values) {
    std::string data(kMultiPrefix);
    for (size_t i = 0; i < values.size(); ++i)
        data += (i > 0 ? "," : "") + Quote(values[i]);
    return Value(name, data);
}

RegistryFileWriter& RegistryFileWriter::Raw(const std::string& line) {
    text_ += line + "\n";
    return *this;
}

void RegistryFileWriter::WriteTo(const TempDeviceRoot& root) const {
    root.WriteHostFile(kRegistryFile, text_);
}
