#include "framework/storage/SfsNameHash.h"

#include <array>

namespace {

using HashTable = std::array<std::uint32_t, 256>;

// Each table is linear over exclusive-or: entry i is the exclusive-or of the basis
// values of the bits set in i.
constexpr HashTable MakeTable(const std::array<std::uint32_t, 8>& basis) {
    HashTable table{};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint32_t value = 0;
        for (unsigned bit = 0; bit < 8; ++bit) {
            if (i & (1u << bit)) {
                value ^= basis[bit];
            }
        }
        table[i] = value;
    }
    return table;
}

constexpr HashTable T1 = MakeTable({0x23788D5E, 0x46F11ABC, 0x0DE23578, 0x38BCE7AE, 0x7179CF5C,
                                    0x62F39EB8, 0x669FB02E, 0x6E47ED02});
constexpr HashTable T2 = MakeTable({0x1434182E, 0x3C5C2872, 0x6C8C48CA, 0x4D2C89BA, 0x1A591374,
                                    0x20863EC6, 0x553865A2, 0x3E44D36A});

} // namespace

void SfsNameHashBytes(const std::uint8_t* bytes, std::int32_t length, std::uint32_t& word1,
                      std::uint32_t& word2) {
    if (bytes == nullptr || length < 1) {
        return;
    }
    std::uint32_t w1 = word1;
    std::uint32_t w2 = word2;
    for (std::int32_t i = 0; i < length; ++i) {
        const std::uint32_t c = bytes[i];
        w1 = T1[w1 >> 24] ^ ((w1 << 8) | c);
        w2 = T2[w2 >> 24] ^ ((w2 << 8) | c);
    }
    word1 = w1;
    word2 = w2;
}

void SfsNameHash(const char* name, std::uint32_t& word1, std::uint32_t& word2) {
    word1 = 0;
    word2 = 0;
    if (name == nullptr) {
        return;
    }
    std::int32_t length = 0;
    while (name[length] != '\0') {
        ++length;
    }
    SfsNameHashBytes(reinterpret_cast<const std::uint8_t*>(name), length, word1, word2);
}
