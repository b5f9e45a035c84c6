// The deflate-family block decoder on arbitrary payloads, checked against zlib: a
// stream zlib decodes within one block must give the same bytes here.
#include "framework/storage/detail/SfsZipDecode.h"
#include "tools/writers/framework/SfsBlockEncoder.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> out(SfsFormat::BlockSize);
    const std::int32_t n = SFS_Zip_Decode(data, static_cast<std::uint32_t>(size), out.data());
    if (n > static_cast<std::int32_t>(SfsFormat::BlockSize) || (n < 0 && n != -1 && n != -2)) {
        std::abort();
    }
    std::vector<std::uint8_t> reference;
    if (size >= 2 && data[0] == 8 && data[1] == 0 &&
        SfsBlockEncoder::ZlibInflate(data + 2, size - 2, SfsFormat::BlockSize, reference)) {
        if (n != static_cast<std::int32_t>(reference.size()) ||
            std::memcmp(out.data(), reference.data(), reference.size()) != 0) {
            std::abort();
        }
    }
    return 0;
}
