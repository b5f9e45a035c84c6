// The registry's text file: parse anything, and what it writes back parses to the same.
#include "platform/registry/RegistryFile.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    using platform::registry::RegistryFile;
    const std::string once = RegistryFile::Format(
        RegistryFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size)));
    if (RegistryFile::Format(RegistryFile::Parse(once)) != once)
        std::abort();
    return 0;
}
