#pragma once
// eimg, the image part of eGML: the input stream the decoders read, the decoder of
// device-independent bitmaps without file header (4, 8 and 24 bits, uncompressed) and
// Dither_Img, which decodes an image into the caller's RGB565 and A8 bitmaps.

#include <cstddef>
#include <cstdint>
#include <vector>

class eGML_Bitmap;
class eGML_Screen;

// The stream an image is read from. Multi-byte values are little-endian.
class eimg_Stream {
public:
    virtual ~eimg_Stream() = default;
    // Each answers the number of bytes (or values) read, short at the end of the stream.
    virtual std::size_t Read(void* buffer, std::size_t bytes) = 0;
    virtual std::size_t Read16(std::uint16_t* buffer, std::size_t count);
    virtual std::size_t Read32(std::uint32_t* buffer, std::size_t count);
    // Origin 0 is the start of the stream; false when the position lies outside it.
    virtual bool Seek(std::int64_t position, int origin) = 0;
    virtual bool Rewind();
    virtual std::uint64_t Size() = 0;
    virtual std::uint64_t Remaining();
    virtual std::uint64_t Tell() = 0;

    bool IsOpen() const { return source != 0; }

    std::uintptr_t source = 0;
    std::uint32_t word = 0;
    std::uint8_t error = 0;
};

// A stream over bytes in memory (kept by the caller while the stream is used).
class eimg_MemoryStream : public eimg_Stream {
public:
    eimg_MemoryStream(const void* data, std::size_t size);
    std::size_t Read(void* buffer, std::size_t bytes) override;
    bool Seek(std::int64_t position, int origin) override;
    std::uint64_t Size() override;
    std::uint64_t Tell() override;

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// The header fields of a DIB, in file order.
struct eimg_BmpHeader {
    std::uint32_t size;
    std::int32_t width;
    std::int32_t height; // positive: rows bottom-up; negative: top-down
    std::uint16_t planes;
    std::uint16_t bitCount;
    std::uint32_t compression;
    std::uint32_t imageSize;
    std::int32_t xPelsPerMeter;
    std::int32_t yPelsPerMeter;
    std::uint32_t coloursUsed;
    std::uint32_t coloursImportant;
};

class eimg_Decoder {
public:
    virtual ~eimg_Decoder() = default;
    virtual bool ReadHeader(eimg_Stream& stream) = 0;
    virtual std::uint32_t GetWidth() const = 0;
    virtual std::uint32_t GetHeight() const = 0;
    virtual bool HasAlpha() const = 0;
    // Writes the pixels into an RGB32 bitmap of the header's size.
    virtual bool Decode(eGML_Bitmap& bitmap) = 0;
};

class eimg_BmpDecoder : public eimg_Decoder {
public:
    // True when the image can be decoded: uncompressed, one plane, 4, 8 or 24 bits, a
    // header of at least 40 bytes, and a width, height, palette and pixel rows that the
    // stream holds.
    bool ReadHeader(eimg_Stream& stream) override;
    std::uint32_t GetWidth() const override;
    std::uint32_t GetHeight() const override;
    bool HasAlpha() const override { return false; }
    bool Decode(eGML_Bitmap& bitmap) override;

    const eimg_BmpHeader& Header() const { return header_; }
    // Bytes of all padded rows, and the position of the first pixel row.
    std::uint64_t ImageSize() const { return imageSize_; }
    std::uint64_t DataOffset() const { return dataOffset_; }

private:
    eimg_Stream* stream_ = nullptr;
    eimg_BmpHeader header_{};
    bool valid_ = false;
    std::uint64_t imageSize_ = 0;
    std::uint64_t dataOffset_ = 0;
    std::uint32_t paletteEntries_ = 0;
};

// Flags of Dither_Img.
constexpr std::uint32_t eimg_Dither = 1;

// Decodes the image of the stream into a temporary RGB32 bitmap (through decoder, or the
// first decoder of the library's table that accepts the stream), dithers it with flag 1,
// and copies or stretches it into the colour target and its alpha into the alpha target.
// Either target may be null. False when no decoder accepts the stream, decoding fails, or
// an alpha target is asked of an image without alpha.
bool Dither_Img(eimg_Stream& stream, eGML_Screen& screen, eGML_Bitmap* colourTarget,
                eGML_Bitmap* alphaTarget, std::uint32_t flags, eimg_Decoder* decoder);

// The ordered 2 x 2 dither of an RGB32 bitmap: 32 levels per channel, top byte 0.
void eimg_DitherRGB32(eGML_Bitmap& bitmap);
