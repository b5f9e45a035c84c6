#include "framework/storage/detail/SfsLzssDecode.h"

#include <cstring>

namespace {
constexpr std::uint32_t RingSize = 4096;
constexpr std::uint32_t RingMask = RingSize - 1;
// The write position starts 18 bytes (the longest match) before the end of the ring.
constexpr std::uint32_t RingStart = 4078;
constexpr std::uint32_t MinMatch = 3;
} // namespace

std::uint32_t SfsLzssDecode(const std::uint8_t* input, std::uint32_t length, std::uint8_t* output,
                            std::uint32_t capacity) {
    if (input == nullptr || output == nullptr) {
        return 0;
    }
    // Positions from RingStart on are written by the first output bytes before a valid
    // stream refers to them; they are cleared too so that a corrupt one reads zeros.
    std::uint8_t ring[RingSize];
    std::memset(ring, 0, RingSize);
    std::uint32_t r = RingStart;
    const std::uint8_t* in = input;
    const std::uint8_t* const end = input + length;
    std::uint32_t produced = 0;
    std::uint32_t flags = 0; // flag bits still to use, with a marker bit 0x100 above them

    while (produced < capacity) {
        flags >>= 1;
        if ((flags & 0x100) == 0) {
            if (in == end) {
                break;
            }
            flags = *in++ | 0xFF00u;
        }
        if (flags & 1) {
            if (in == end) {
                break;
            }
            const std::uint8_t c = *in++;
            output[produced++] = c;
            ring[r] = c;
            r = (r + 1) & RingMask;
        } else {
            if (end - in < 2) {
                break;
            }
            const std::uint32_t b1 = in[0];
            const std::uint32_t b2 = in[1];
            in += 2;
            const std::uint32_t source = b1 | ((b2 & 0xF0u) << 4);
            std::uint32_t count = (b2 & 0x0Fu) + MinMatch;
            if (count > capacity - produced) {
                count = capacity - produced;
            }
            for (std::uint32_t k = 0; k < count; ++k) {
                const std::uint8_t c = ring[(source + k) & RingMask];
                output[produced++] = c;
                ring[r] = c;
                r = (r + 1) & RingMask;
            }
        }
    }
    return produced;
}
