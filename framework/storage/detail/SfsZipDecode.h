#pragma once
// Decoder of the deflate-family SFS block payloads: a 16-bit method word, then the data.

#include "framework/storage/SfsFormat.h"

#include <cstdint>

// Results of SFS_Zip_Decode besides the byte count.
constexpr std::int32_t SfsZipOutOfMemory = -1;
constexpr std::int32_t SfsZipBadData = -2;

// Method 0 copies the data, method 8 decodes it as raw deflate. Answers the number of
// bytes written to `output` (never more than `capacity`, at most one block), or -2 for
// another method and for data that is malformed, incomplete or decodes to more than
// `capacity` bytes. Safe to call from several threads at once.
std::int32_t SFS_Zip_Decode(const std::uint8_t* input, std::uint32_t length, std::uint8_t* output,
                            std::uint32_t capacity = SfsFormat::BlockSize);
