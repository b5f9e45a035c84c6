#pragma once
// The SFS name hash: the 64-bit key (two 32-bit registers) by which a container's
// directory is sorted and searched. Names of up to three bytes hash to their own bytes.

#include <cstdint>

// Hashes the bytes of a NUL-terminated name; both words are 0 for a null name.
void SfsNameHash(const char* name, std::uint32_t& word1, std::uint32_t& word2);

// Continues the hash in word1/word2 over `length` bytes; leaves the words unchanged when
// the pointer is null or the length is below 1.
void SfsNameHashBytes(const std::uint8_t* bytes, std::int32_t length, std::uint32_t& word1,
                      std::uint32_t& word2);
