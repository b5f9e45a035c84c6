#pragma once
// Object ids of overlay maps: bit 27 set, the overlay's index in bits 28 to 31 and the
// object's id within its own overlay map in bits 0 to 26. Ids of the base map stay below
// 0x08000000, so they never have bit 27 set.

#include <cstdint>

namespace OverlayIds {

constexpr std::uint32_t kOverlayBit = 0x08000000u;
constexpr std::uint32_t kInnerMask = 0x07FFFFFFu;
constexpr std::uint32_t kNone = 0xFFFFFFFFu;

constexpr std::uint32_t Tag(std::uint32_t id, std::uint32_t index) {
    return id | (index << 28) | kOverlayBit;
}
constexpr std::uint32_t Untag(std::uint32_t id) {
    return id & kInnerMask;
}
constexpr std::uint32_t IndexOf(std::uint32_t id) {
    return id >> 28;
}
// 0xFFFFFFFE counts as an overlay id (of index 15, which no overlay has).
constexpr bool IsOverlayId(std::uint32_t id) {
    return id != kNone && (id & kOverlayBit) != 0;
}

} // namespace OverlayIds
