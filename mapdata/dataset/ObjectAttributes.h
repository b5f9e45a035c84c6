#pragma once
// The decoded attribute word of a map object: the bit fields of the stored word moved to
// the positions callers read them at (all other bits 0).
//
//   result bits   4 <- word bit 30            16-19 <- word bits 26-29
//              9-10 <- kind of bits 0-1       20-23 <- word bits 21-24
//                      (0->2, 1->1, 2->3, 3->0)  24 <- word bit 31
//                11 <- word bit 19               25 <- word bit 20
//             12-15 <- word bits 15-18           26 <- word bit 14

#include <cstdint>

using ObjectAttributes = std::uint32_t;

ObjectAttributes DecodeObjectAttributes(std::uint32_t word);
