// The SFS LZSS decoder on arbitrary streams: it must stay inside its output slot.
#include "framework/storage/detail/SfsLzssDecode.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> out(SfsFormat::BlockSize);
    const std::uint32_t n = SfsLzssDecode(data, static_cast<std::uint32_t>(size), out.data());
    if (n > out.size()) {
        std::abort();
    }
    return 0;
}
