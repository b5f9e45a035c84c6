#pragma once
// SHA-256 (FIPS 180-4) of a byte stream, for the digest the build writes beside the
// program file that the updater copies.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class Sha256 {
public:
    Sha256();
    void Update(const void* data, std::size_t size);
    // The digest of everything given; the object starts over afterwards.
    std::array<std::uint8_t, 32> Finish();
    // The digest as 64 lowercase hex digits.
    std::string FinishHex();

private:
    void Block(const std::uint8_t* block);

    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> buffer_{};
    std::size_t buffered_ = 0;
    std::uint64_t length_ = 0; // bytes
};
