#include "extcomp/egml/comps/eimg/code/eimg.h"

#include "extcomp/egml/comps/egml/code/detail/egml_report.h"
#include "extcomp/egml/comps/egml/code/egml_bitmap.h"
#include "extcomp/egml/comps/egml/code/egml_screen.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

namespace {

constexpr char reportSource[] = "eimg";
constexpr std::uint32_t InfoHeaderSize = 40;

// The decoders Dither_Img tries without one of its own; this system registers none.
eimg_Decoder* decoderTable[5] = {};

struct BitmapDeleter {
    void operator()(eGML_Bitmap* b) const { b->Release(); }
};
using BitmapPtr = std::unique_ptr<eGML_Bitmap, BitmapDeleter>;

} // namespace

// ---------------------------------------------------------------------------
// Streams.

std::size_t eimg_Stream::Read16(std::uint16_t* buffer, std::size_t count) {
    std::size_t n = 0;
    for (; n < count; ++n) {
        std::uint8_t b[2];
        if (Read(b, 2) != 2)
            break;
        buffer[n] = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    }
    return n;
}

std::size_t eimg_Stream::Read32(std::uint32_t* buffer, std::size_t count) {
    std::size_t n = 0;
    for (; n < count; ++n) {
        std::uint8_t b[4];
        if (Read(b, 4) != 4)
            break;
        buffer[n] = std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) | (std::uint32_t{b[2]} << 16) |
                    (std::uint32_t{b[3]} << 24);
    }
    return n;
}

bool eimg_Stream::Rewind() {
    if (!IsOpen()) {
        error = 1;
        return false;
    }
    return Seek(0, 0);
}

std::uint64_t eimg_Stream::Remaining() {
    if (!IsOpen()) {
        error = 1;
        return 0;
    }
    const std::uint64_t size = Size(), position = Tell();
    return position < size ? size - position : 0;
}

eimg_MemoryStream::eimg_MemoryStream(const void* data, std::size_t size)
    : data_(static_cast<const std::uint8_t*>(data)), size_(data != nullptr ? size : 0) {
    source = 1;
}

std::size_t eimg_MemoryStream::Read(void* buffer, std::size_t bytes) {
    const std::size_t n = std::min(bytes, size_ - position_);
    if (n > 0)
        std::memcpy(buffer, data_ + position_, n);
    position_ += n;
    return n;
}

bool eimg_MemoryStream::Seek(std::int64_t position, int origin) {
    const std::int64_t base = origin == 0   ? 0
                              : origin == 1 ? static_cast<std::int64_t>(position_)
                                            : static_cast<std::int64_t>(size_);
    const std::int64_t target = base + position;
    if (target < 0 || target > static_cast<std::int64_t>(size_))
        return false;
    position_ = static_cast<std::size_t>(target);
    return true;
}

std::uint64_t eimg_MemoryStream::Size() {
    return size_;
}
std::uint64_t eimg_MemoryStream::Tell() {
    return position_;
}

// ---------------------------------------------------------------------------
// BMP decoder.

std::uint32_t eimg_BmpDecoder::GetWidth() const {
    return valid_ ? static_cast<std::uint32_t>(header_.width) : 0;
}

std::uint32_t eimg_BmpDecoder::GetHeight() const {
    return valid_ ? static_cast<std::uint32_t>(header_.height < 0 ? -std::int64_t{header_.height}
                                                                  : header_.height)
                  : 0;
}

bool eimg_BmpDecoder::ReadHeader(eimg_Stream& stream) {
    valid_ = false;
    stream_ = nullptr;
    const std::uint64_t size = stream.Size();
    if (size == 0)
        return false;
    stream_ = &stream;
    if (!stream.Rewind())
        return false;
    std::uint32_t words[3];
    std::uint16_t halves[2];
    std::uint32_t rest[6];
    if (stream.Read32(words, 3) != 3 || stream.Read16(halves, 2) != 2 ||
        stream.Read32(rest, 6) != 6)
        return false;
    header_ = {words[0],
               static_cast<std::int32_t>(words[1]),
               static_cast<std::int32_t>(words[2]),
               halves[0],
               halves[1],
               rest[0],
               rest[1],
               static_cast<std::int32_t>(rest[2]),
               static_cast<std::int32_t>(rest[3]),
               rest[4],
               rest[5]};
    const eimg_BmpHeader& h = header_;
    if (h.compression != 0 || h.planes != 1 ||
        (h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 24))
        return false;
    // Everything below is checked against the stream, so that decoding never reads past
    // it and the bitmap it needs stays within what the file can describe.
    if (h.size < InfoHeaderSize || h.size > size)
        return false;
    if (h.width <= 0 || h.height == 0 || h.height == std::numeric_limits<std::int32_t>::min())
        return false;
    const std::uint64_t width = static_cast<std::uint32_t>(h.width);
    const std::uint64_t height = h.height < 0 ? -std::int64_t{h.height} : h.height;
    const std::uint64_t rowBytes = ((h.bitCount * width + 31) >> 5) * 4;
    imageSize_ = rowBytes * height;
    // The palette holds the colours used, or 2^bits when that is 0. A count beyond 2^bits
    // is read no further than 2^bits; the pixel rows start after the header and all the
    // entries the header announces.
    const std::uint64_t declared =
        h.bitCount <= 8 ? (h.coloursUsed != 0 ? h.coloursUsed : (1u << h.bitCount)) : 0;
    paletteEntries_ = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(declared, 1u << std::min<int>(h.bitCount, 8)));
    if (h.bitCount > 8)
        paletteEntries_ = 0;
    dataOffset_ = h.size + declared * 4;
    if (dataOffset_ > size || imageSize_ > size - dataOffset_)
        return false;
    valid_ = true;
    return true;
}

bool eimg_BmpDecoder::Decode(eGML_Bitmap& bitmap) {
    if (!valid_ || stream_ == nullptr || bitmap.format != eGML_FormatRGB32)
        return false;
    const std::uint32_t width = GetWidth(), height = GetHeight();
    if (bitmap.width < width || bitmap.height < height)
        return false;
    std::uint8_t* pixels = static_cast<std::uint8_t*>(bitmap.Lock());
    if (pixels == nullptr) {
        bitmap.Unlock();
        return false;
    }
    eimg_Stream& s = *stream_;
    const bool bottomUp = header_.height > 0;
    auto row = [&](std::uint32_t y) {
        const std::uint32_t target = bottomUp ? height - 1 - y : y;
        return reinterpret_cast<std::uint32_t*>(pixels + std::size_t(target) * bitmap.pitch);
    };
    bool ok = true;
    if (header_.bitCount == 24) {
        ok = s.Seek(static_cast<std::int64_t>(dataOffset_), 0);
        std::vector<std::uint8_t> line(std::size_t(width) * 3 + 3);
        const std::size_t padded = ((std::size_t(width) * 3) + 3) & ~std::size_t{3};
        for (std::uint32_t y = 0; ok && y < height; ++y) {
            if (s.Read(line.data(), padded) != padded) {
                ok = false;
                break;
            }
            std::uint32_t* out = row(y);
            for (std::uint32_t x = 0; x < width; ++x)
                out[x] = bitmap.MakeColor(line[x * 3 + 2], line[x * 3 + 1], line[x * 3]);
        }
    } else {
        // 2^bits entries, zero where the file has none: every index reads an entry.
        const std::uint32_t entries = 1u << header_.bitCount;
        std::vector<std::uint32_t> palette(entries, 0);
        ok = s.Seek(header_.size, 0);
        for (std::uint32_t i = 0; ok && i < paletteEntries_; ++i) {
            std::uint8_t e[4];
            if (s.Read(e, 4) != 4)
                ok = false;
            else
                palette[i] = bitmap.MakeColor(e[2], e[1], e[0]);
        }
        ok = ok && s.Seek(static_cast<std::int64_t>(dataOffset_), 0);
        const std::uint32_t bits = header_.bitCount;
        const std::size_t rowBytes = (std::size_t(bits) * width + 7) >> 3;
        const std::size_t padded = (rowBytes + 3) & ~std::size_t{3};
        const std::uint32_t perByte = 8 / bits, mask = entries - 1;
        std::vector<std::uint8_t> line(padded);
        for (std::uint32_t y = 0; ok && y < height; ++y) {
            if (s.Read(line.data(), padded) != padded) {
                ok = false;
                break;
            }
            std::uint32_t* out = row(y);
            std::uint32_t x = 0;
            for (std::size_t b = 0; b < rowBytes && x < width; ++b)
                for (int k = static_cast<int>(perByte) - 1; k >= 0 && x < width; --k)
                    out[x++] = palette[(line[b] >> (bits * k)) & mask];
        }
    }
    bitmap.Unlock();
    return ok;
}

// ---------------------------------------------------------------------------
// Dither_Img.

void eimg_DitherRGB32(eGML_Bitmap& bitmap) {
    EGML_ASSERT(bitmap.format == eGML_FormatRGB32,
                "Dither_Img does not support bitmap formats other than RGB32");
    if (bitmap.format != eGML_FormatRGB32)
        return;
    std::uint8_t* pixels = static_cast<std::uint8_t*>(bitmap.Lock());
    if (pixels != nullptr) {
        static constexpr int offsets[4] = {4, -1, -4, 1};
        for (std::uint32_t y = 0; y < bitmap.height; ++y) {
            auto* line = reinterpret_cast<std::uint32_t*>(pixels + std::size_t(y) * bitmap.pitch);
            for (std::uint32_t x = 0; x < bitmap.width; ++x) {
                const int d = offsets[(x & 1) + 2 * (y & 1)];
                std::uint32_t out = 0;
                for (int shift : {16, 8, 0}) {
                    const int c = static_cast<int>((line[x] >> shift) & 0xFF);
                    const int v = std::clamp((c + d) & ~7, 0, 255);
                    out |= static_cast<std::uint32_t>(v) << shift;
                }
                line[x] = out;
            }
        }
    }
    bitmap.Unlock();
}

bool Dither_Img(eimg_Stream& stream, eGML_Screen& screen, eGML_Bitmap* colourTarget,
                eGML_Bitmap* alphaTarget, std::uint32_t flags, eimg_Decoder* decoder) {
    if (decoder == nullptr) {
        for (eimg_Decoder* candidate : decoderTable) {
            if (candidate == nullptr)
                continue;
            stream.Rewind();
            if (candidate->ReadHeader(stream)) {
                decoder = candidate;
                break;
            }
        }
        if (decoder == nullptr)
            return false;
    }
    const std::uint32_t width = decoder->GetWidth(), height = decoder->GetHeight();
    if (width == 0 || height == 0)
        return false;
    BitmapPtr image(screen.CreateBitmap(eGML_FormatRGB32, width, height, false, nullptr));
    if (!image || !decoder->Decode(*image))
        return false;
    const std::uint32_t stretchFlags = (flags & 0xFFFF0000u) | eGML_BlitClipped;
    if (alphaTarget != nullptr && !decoder->HasAlpha())
        return false;
    if (flags & eimg_Dither)
        eimg_DitherRGB32(*image);
    const auto w = static_cast<std::int32_t>(width), h = static_cast<std::int32_t>(height);
    // Each target takes a plain copy when it has the image's size, else a stretch.
    auto copy = [&](eGML_Bitmap& from, eGML_Bitmap& to) {
        const bool sameSize = to.width == width && to.height == height;
        to.Lock();
        if (sameSize)
            to.Blit(&from, w, h, 0, 0, 0, 0, eGML_BlitClipped, 255);
        else
            to.Stretchblit(&from, w, h, 0, 0, static_cast<std::int32_t>(to.width),
                           static_cast<std::int32_t>(to.height), 0, 0, stretchFlags, 255);
        to.Unlock();
    };
    if (alphaTarget != nullptr) {
        BitmapPtr alpha(screen.CreateBitmap(eGML_FormatA8, width, height, false, nullptr));
        if (!alpha)
            return false;
        for (std::uint32_t y = 0; y < height; ++y) {
            auto* line =
                reinterpret_cast<std::uint32_t*>(image->pixels + std::size_t(y) * image->pitch);
            for (std::uint32_t x = 0; x < width; ++x) {
                alpha->pixels[std::size_t(y) * alpha->pitch + x] =
                    static_cast<std::uint8_t>(line[x] >> 24);
                line[x] &= 0x00FFFFFF;
            }
        }
        copy(*alpha, *alphaTarget);
    } else if (decoder->HasAlpha()) {
        for (std::uint32_t y = 0; y < height; ++y) {
            auto* line =
                reinterpret_cast<std::uint32_t*>(image->pixels + std::size_t(y) * image->pitch);
            for (std::uint32_t x = 0; x < width; ++x)
                line[x] &= 0x00FFFFFF;
        }
    }
    if (colourTarget != nullptr)
        copy(*image, *colourTarget);
    return true;
}
