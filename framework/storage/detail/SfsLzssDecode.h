#pragma once
// The SFS LZSS block decoder: a 4096-byte ring, literals and back references of 3 to 18
// bytes selected by flag bits, least significant first.

#include "framework/storage/SfsFormat.h"

#include <cstdint>

// Decodes `length` bytes of stream into `output`, writing at most `capacity` bytes, and
// answers how many bytes it wrote. A stream that ends early is not an error: decoding
// stops where the input ends, and an incomplete match is dropped. Output past
// `capacity` is dropped, so a corrupt stream never writes beyond the buffer.
std::uint32_t SfsLzssDecode(const std::uint8_t* input, std::uint32_t length, std::uint8_t* output,
                            std::uint32_t capacity = SfsFormat::BlockSize);
