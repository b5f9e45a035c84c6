#include "maprender/SymbolBitmapBlock.h"

#include "extcomp/egml/comps/eimg/code/eimg.h"
#include "framework/storage/LittleEndian.h"
#include "maprender/BitmapBlockStream.h"
#include "maprender/StyleSurface.h"
#include "maprender/detail/MplStreamIo.h"

#include <cstring>

namespace {

constexpr std::uint32_t InfoHeaderSize = 40;

// The 16 colours of the 4-bit blocks, red, green, blue: the standard colours of 16-colour
// displays. The colour key (128, 128, 0) is one of them, so it stays exact.
constexpr std::uint8_t FourBitPalette[16][3] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};

void Expand565(std::uint16_t pixel, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
    const unsigned r5 = (pixel >> 11) & 0x1F, g6 = (pixel >> 5) & 0x3F, b5 = pixel & 0x1F;
    r = static_cast<std::uint8_t>((r5 << 3) | (r5 >> 2));
    g = static_cast<std::uint8_t>((g6 << 2) | (g6 >> 4));
    b = static_cast<std::uint8_t>((b5 << 3) | (b5 >> 2));
}

std::uint8_t NearestPaletteIndex(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 16; ++i) {
        const long dr = r - FourBitPalette[i][0], dg = g - FourBitPalette[i][1],
                   db = b - FourBitPalette[i][2];
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return static_cast<std::uint8_t>(best);
}

struct LockedBitmap {
    explicit LockedBitmap(eGML_Bitmap& b)
        : bitmap(b), pixels(static_cast<std::uint8_t*>(b.Lock())) {}
    ~LockedBitmap() { bitmap.Unlock(); }
    LockedBitmap(const LockedBitmap&) = delete;
    LockedBitmap& operator=(const LockedBitmap&) = delete;
    eGML_Bitmap& bitmap;
    std::uint8_t* pixels;
};

std::uint32_t BytesPerPixel(std::uint32_t format) {
    switch (format) {
    case eGML_FormatA8:
        return 1;
    case eGML_FormatRGB565:
        return 2;
    case eGML_FormatRGB32:
        return 4;
    default:
        return 0;
    }
}

StyleBitmapPtr Adopt(eGML_Bitmap* bitmap) {
    StyleBitmapPtr counted(bitmap);
    if (counted.IsEmpty() && bitmap != nullptr)
        bitmap->Release();
    return counted;
}

// Decodes one block into a new bitmap of the format; empty when the block is not a
// bitmap the decoder accepts or its rows do not decode.
StyleBitmapPtr DecodeBlock(BitmapBlockStream& block, eGML_Screen& screen, std::uint32_t format) {
    if (!block.Complete() || block.Length() == 0)
        return {};
    eimg_BmpDecoder decoder;
    if (!decoder.ReadHeader(block))
        return {};
    StyleBitmapPtr bitmap =
        Adopt(screen.CreateBitmap(format, decoder.GetWidth(), decoder.GetHeight(), false, nullptr));
    if (bitmap.IsEmpty())
        return {};
    if (!Dither_Img(block, screen, bitmap.get(), nullptr, 0, &decoder))
        return {};
    return bitmap;
}

} // namespace

std::vector<std::uint8_t> SymbolBitmapBlock::Pack(eGML_Bitmap& bitmap) {
    const std::uint32_t width = bitmap.width, height = bitmap.height;
    if (bitmap.format != eGML_FormatRGB565 || width == 0 || height == 0)
        return {};
    const std::uint32_t bits = height == FourBitHeight ? 4 : 24;
    const std::uint32_t paletteEntries = bits == 4 ? 16 : 0;
    const std::uint64_t rowBytes = ((std::uint64_t{width} * bits + 31) / 32) * 4;
    const std::uint64_t total = InfoHeaderSize + paletteEntries * 4 + rowBytes * height;
    if (total > 0x7FFFFFFF)
        return {};
    std::vector<std::uint8_t> packed(static_cast<std::size_t>(total), 0);
    std::uint8_t* h = packed.data();
    WriteLe32(h, InfoHeaderSize);
    WriteLe32(h + 4, width);
    WriteLe32(h + 8, height); // positive: rows bottom-up
    WriteLe16(h + 12, 1);
    WriteLe16(h + 14, static_cast<std::uint16_t>(bits));
    std::uint8_t* palette = h + InfoHeaderSize;
    for (std::uint32_t i = 0; i < paletteEntries; ++i) {
        palette[4 * i] = FourBitPalette[i][2];
        palette[4 * i + 1] = FourBitPalette[i][1];
        palette[4 * i + 2] = FourBitPalette[i][0];
    }
    std::uint8_t* rows = palette + paletteEntries * 4;
    LockedBitmap locked(bitmap);
    if (locked.pixels == nullptr)
        return {};
    for (std::uint32_t y = 0; y < height; ++y) {
        const auto* source =
            reinterpret_cast<const std::uint16_t*>(locked.pixels + std::size_t(y) * bitmap.pitch);
        std::uint8_t* row = rows + (height - 1 - y) * rowBytes;
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint8_t r, g, b;
            Expand565(source[x], r, g, b);
            if (bits == 24) {
                row[3 * x] = b;
                row[3 * x + 1] = g;
                row[3 * x + 2] = r;
            } else {
                const std::uint8_t index = NearestPaletteIndex(r, g, b);
                row[x / 2] |= static_cast<std::uint8_t>((x & 1) != 0 ? index : index << 4);
            }
        }
    }
    return packed;
}

bool SymbolBitmapBlock::Write(FileStream& stream, eGML_Bitmap* bitmap) {
    if (bitmap == nullptr)
        return mpl_io::WriteU32(stream, 0);
    const std::vector<std::uint8_t> packed = Pack(*bitmap);
    if (!mpl_io::WriteU32(stream, static_cast<std::uint32_t>(packed.size())) ||
        !mpl_io::WriteBytes(stream, packed.data(), static_cast<std::uint32_t>(packed.size())))
        return false;
    return packed.empty() || mpl_io::WriteU32(stream, 0);
}

void SymbolBitmapBlock::Read(FileStream& stream, eGML_Screen& screen, StyleBitmapPtr& image,
                             StyleBitmapPtr& mask) {
    image.release();
    mask.release();
    BitmapBlockStream imageBlock(stream);
    image = DecodeBlock(imageBlock, screen, eGML_FormatRGB565);
    imageBlock.SkipToEnd();
    if (!imageBlock.Complete() || imageBlock.Length() == 0)
        return;
    BitmapBlockStream maskBlock(stream);
    if (!image.IsEmpty()) {
        mask = DecodeBlock(maskBlock, screen, eGML_FormatA8);
        if (mask.IsEmpty())
            mask = MaskFromColourKey(screen, *image, StyleSurface::ColourKey());
    }
    maskBlock.SkipToEnd();
}

StyleBitmapPtr SymbolBitmapBlock::MaskFromColourKey(eGML_Screen& screen, eGML_Bitmap& image,
                                                    std::uint32_t colourKey) {
    const std::uint32_t bytes = BytesPerPixel(image.format);
    if (bytes == 0)
        return {};
    StyleBitmapPtr mask =
        Adopt(screen.CreateBitmap(eGML_FormatA8, image.width, image.height, false, nullptr));
    if (mask.IsEmpty())
        return {};
    LockedBitmap source(image), target(*mask);
    if (source.pixels == nullptr || target.pixels == nullptr)
        return {};
    // Row by row through each bitmap's own pitch, so padded rows are read as pixels of
    // their row.
    for (std::uint32_t y = 0; y < image.height; ++y) {
        const std::uint8_t* from = source.pixels + std::size_t(y) * image.pitch;
        std::uint8_t* to = target.pixels + std::size_t(y) * mask->pitch;
        for (std::uint32_t x = 0; x < image.width; ++x) {
            std::uint32_t value = 0;
            std::memcpy(&value, from + std::size_t(x) * bytes, bytes);
            to[x] = value == colourKey ? 0 : 255;
        }
    }
    return mask;
}
