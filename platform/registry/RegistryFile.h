#pragma once
// Reading and writing the registry's text file (format in RegistryFileFormat.h).

#include "platform/registry/detail/RegistryKey.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

// The four root keys, in the order of kRoots.
struct RegistryTree {
    RegistryTree();
    std::array<std::shared_ptr<RegistryKey>, 4> roots;
};

class RegistryFile {
public:
    // Never fails: what does not parse is skipped.
    static RegistryTree Parse(std::string_view text);
    static std::string Format(const RegistryTree& tree);
};

// String data as the API stores it: the WCHARs and a terminating 0.
std::vector<BYTE> StringData(const std::wstring& text);
// The text of string data, up to its first 0.
std::wstring DataString(const std::vector<BYTE>& data);

} // namespace platform::registry
