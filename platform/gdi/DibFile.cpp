// SHLoadDIBitmap: BMP files into DIB sections, every length and offset checked first.

#include "platform/gdi/Imaging.h"

#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The 54 bytes of the two headers are the least a file may have, and kMaxDimension holds each side
// to 32768 pixels, so a row of 32-bit pixels never passes 131072 bytes.
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::uint16_t kBmpMagic = 0x4D42; // "BM"
constexpr std::int64_t kMaxDimension = 1 << 15;

// Assembled byte by byte because the info header starts at offset 14, where its 4-byte fields are
// not aligned. Each byte is widened first, so the shift by 24 cannot reach a sign bit.
std::uint32_t Read32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

std::uint16_t Read16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

} // namespace

HBITMAP platform::LoadDIBitmapFromMemory(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // The size test runs before the first read and covers every fixed header field read below.
    if (bytes == nullptr || size < kFileHeaderSize + kInfoHeaderSize || Read16(bytes) != kBmpMagic)
        return nullptr;
    const std::uint8_t* info = bytes + kFileHeaderSize;
    const std::uint32_t headerSize = Read32(info);
    const auto width = static_cast<std::int32_t>(Read32(info + 4));
    const auto height = static_cast<std::int32_t>(Read32(info + 8));
    const std::uint16_t planes = Read16(info + 12);
    const std::uint16_t bits = Read16(info + 14);
    const std::uint32_t compression = Read32(info + 16);
    std::uint32_t colours = Read32(info + 32);
    // A negative height marks top-down rows. It is widened before the sign is dropped, because the
    // lowest 32-bit value has no positive 32-bit counterpart.
    const std::int64_t rows = std::llabs(static_cast<long long>(height));
    // The header length is compared with size minus 14, which cannot wrap after the first size
    // test.
    if (headerSize < kInfoHeaderSize || headerSize > size - kFileHeaderSize || planes != 1 ||
        width <= 0 || width > kMaxDimension || rows == 0 || rows > kMaxDimension)
        return nullptr;
    const bool bitfields = compression == BI_BITFIELDS && (bits == 16 || bits == 32);
    if (compression != BI_RGB && !bitfields)
        return nullptr;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return nullptr;
    // Zero means a full table: 2 entries at 1 bit, 16 at 4 bits, 256 at 8 bits.
    if (bits <= 8 && colours == 0)
        colours = 1u << bits;
    if (bits > 8)
        colours = 0;
    // Bounds the count before it is multiplied by 4, so a table takes at most 1024 bytes.
    if (colours > 256)
        return nullptr;
    const std::size_t tableOffset = kFileHeaderSize + headerSize;
    // The three masks take table space only behind a 40-byte header. A longer header already
    // contains them, and with colours at 0 its table size is 0.
    const std::size_t tableBytes = bitfields && headerSize == kInfoHeaderSize ? 12 : 4 * colours;
    if (tableOffset + tableBytes > size)
        return nullptr;
    // Pixels may not overlap the headers or table, so a smaller offset is moved up. An 8-bit file
    // with a 40-byte header and 256 colours has its pixels at 14 + 40 + 1024 = 1078 or later.
    std::uint32_t pixelOffset = Read32(bytes + 10);
    if (pixelOffset < tableOffset + tableBytes)
        pixelOffset = static_cast<std::uint32_t>(tableOffset + tableBytes);
    // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, so (120 + 31) / 32 * 4 = 16
    // bytes.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
    // The offset is tested first, since size - pixelOffset would wrap if it were larger.
    if (pixelOffset > size || rowBytes * static_cast<std::size_t>(rows) > size - pixelOffset)
        return nullptr;

    BITMAPINFO out{};
    out.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    out.bmiHeader.biWidth = width;
    // The sign is kept, so the section has the file's row order and rows can be copied without
    // flipping.
    out.bmiHeader.biHeight = height;
    out.bmiHeader.biPlanes = 1;
    out.bmiHeader.biBitCount = bits <= 8 ? 24 : bits;
    out.bmiHeader.biCompression = bitfields ? BI_BITFIELDS : BI_RGB;
    if (bitfields) {
        // The masks follow a 40-byte header, or sit inside a longer one.
        const std::uint8_t* masks = headerSize == kInfoHeaderSize ? bytes + tableOffset : info + 40;
        // Masks inside the header occupy its bytes 40 to 51, so it must be at least 52 bytes long.
        if (headerSize != kInfoHeaderSize && headerSize < 52)
            return nullptr;
        std::memcpy(out.bmiColors, masks, 12);
    }
    void* pixels = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &out, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (bitmap == nullptr || pixels == nullptr)
        return bitmap;
    const std::uint8_t* source = bytes + pixelOffset;
    if (bits > 8) {
        // One copy is enough because the section has the same depth and the same 4-byte row
        // padding as the file.
        std::memcpy(pixels, source, rowBytes * static_cast<std::size_t>(rows));
        return bitmap;
    }
    // Palette images become 24-bit rows, in the file's row order.
    const std::uint8_t* table = bytes + tableOffset;
    const std::size_t outRow = (static_cast<std::size_t>(width) * 24 + 31) / 32 * 4;
    auto* target = static_cast<std::uint8_t*>(pixels);
    for (std::int64_t r = 0; r < rows; ++r) {
        const std::uint8_t* in = source + static_cast<std::size_t>(r) * rowBytes;
        std::uint8_t* row = target + static_cast<std::size_t>(r) * outRow;
        for (std::int32_t c = 0; c < width; ++c) {
            const std::size_t bit = static_cast<std::size_t>(c) * bits;
            // The leftmost pixel sits in the highest bits. At 4 bits, c = 3 gives bit 12: byte 1,
            // shifted by 8 - 4 - 4 = 0, which is its low half.
            const unsigned index = (in[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1u);
            // An index past the table leaves the pixel black, as the section starts zero-filled.
            // Only three bytes of an entry are copied: blue, green and red, the order of a 24-bit
            // pixel.
            if (index < colours)
                std::memcpy(row + 3 * static_cast<std::size_t>(c), table + 4 * index, 3);
        }
    }
    return bitmap;
}

HBITMAP SHLoadDIBitmap(LPCWSTR fileName) {
    if (fileName == nullptr)
        return nullptr;
    std::ifstream file(platform::ResolveDevicePath(fileName), std::ios::binary);
    if (!file) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    // The extra parentheses keep this from being parsed as a function declaration. An empty file
    // gives size 0 and ends as ERROR_INVALID_DATA.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    HBITMAP bitmap = platform::LoadDIBitmapFromMemory(bytes.data(), bytes.size());
    if (bitmap == nullptr)
        SetLastError(ERROR_INVALID_DATA);
    return bitmap;
}
