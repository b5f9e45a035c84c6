#pragma once
// Writes hand-made deflate streams bit by bit (least significant bit first), for
// tests of the decoder's edge cases that zlib never produces.

#include <cstdint>
#include <vector>

class SfsBitWriter {
public:
    // Writes the low `count` bits of `value`, least significant first.
    void Bits(std::uint32_t value, unsigned count) {
        for (unsigned i = 0; i < count; ++i) {
            Bit((value >> i) & 1);
        }
    }

    // Writes a Huffman code, which deflate packs most significant bit first.
    void Code(std::uint32_t code, unsigned length) {
        for (unsigned i = length; i-- > 0;) {
            Bit((code >> i) & 1);
        }
    }

    // Pads to the next byte boundary with zero bits.
    void Align() {
        while (bitCount_ % 8 != 0) {
            Bit(0);
        }
    }

    void Byte(std::uint8_t value) {
        Align();
        bytes_.push_back(value);
        bitCount_ += 8;
    }

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    void Bit(std::uint32_t bit) {
        if (bitCount_ % 8 == 0) {
            bytes_.push_back(0);
        }
        bytes_.back() |= static_cast<std::uint8_t>(bit << (bitCount_ % 8));
        ++bitCount_;
    }

    std::vector<std::uint8_t> bytes_;
    std::size_t bitCount_ = 0;
};
