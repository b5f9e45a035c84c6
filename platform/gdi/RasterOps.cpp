#include "platform/gdi/detail/RasterOps.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::gdi {

namespace {

BYTE Rop3Code(DWORD rop) {
    return static_cast<BYTE>(rop >> 16);
}

// Turns raw source pixels into raw destination pixels.
class SourceConverter {
public:
    SourceConverter(const RasterTarget& target, const RasterSource& source)
        : from_(*source.bitmap), to_(*target.bitmap) {
        same_ = from_.Format() == to_.Format();
        colourMask_ = from_.ColorMask();
        sourceBackground_ = from_.FromColor(source.backgroundColour) & colourMask_;
        targetText_ = to_.FromColor(target.textColour);
        targetBackground_ = to_.FromColor(target.backgroundColour);
    }

    std::uint32_t operator()(std::uint32_t raw) const {
        if (same_)
            return raw;
        if (to_.Format() == PixelFormat::Mono)
            return (raw & colourMask_) == sourceBackground_ ? 1u : 0u;
        if (from_.Format() == PixelFormat::Mono)
            return (raw & 1u) ? targetBackground_ : targetText_;
        return to_.FromColor(from_.ToColor(raw));
    }

private:
    const GdiBitmap& from_;
    const GdiBitmap& to_;
    bool same_;
    std::uint32_t colourMask_;
    std::uint32_t sourceBackground_;
    std::uint32_t targetText_;
    std::uint32_t targetBackground_;
};

// Index into a source extent for the destination pixels [first, last) of an extent:
// nearest pixel by the centres, mirrored when the two extents have different signs.
std::vector<int> SampleMap(int first, int last, int destExtent, int sourceStart, int sourceExtent,
                           bool mirror) {
    std::vector<int> map;
    map.reserve(static_cast<size_t>(last - first));
    for (int i = first; i < last; ++i) {
        long long j = (2LL * i + 1) * sourceExtent / (2LL * destExtent);
        if (mirror)
            j = sourceExtent - 1 - j;
        map.push_back(sourceStart + static_cast<int>(j));
    }
    return map;
}

// The part [first, last) of an extent [start, start + extent) that lies in [0, limit).
void Visible(int start, int extent, int limit, int& first, int& last) {
    first = start < 0
                ? static_cast<int>(std::min<long long>(-static_cast<long long>(start), extent))
                : 0;
    last = static_cast<int>(std::max<long long>(
        first, std::min<long long>(extent, static_cast<long long>(limit) - start)));
}

// Makes an extent positive, moving the start to its lower edge; answers whether it was
// negative.
bool Normalize(int& start, int& extent) {
    if (extent >= 0)
        return false;
    start += extent;
    extent = -extent;
    return true;
}

// A plain copy between bitmaps of one colour format, without scaling: whole rows are
// moved. Answers false when the operation is not one.
bool CopyRows(GdiBitmap& dest, int x, int y, int width, int height, const GdiBitmap& from,
              int sourceX, int sourceY) {
    if (dest.Format() != from.Format() || dest.Format() == PixelFormat::Mono)
        return false;
    // Clip against both bitmaps; the pixels outside the source stay as they are.
    long long left = std::max<long long>({0, x, static_cast<long long>(x) - sourceX});
    long long top = std::max<long long>({0, y, static_cast<long long>(y) - sourceY});
    long long right = std::min<long long>({static_cast<long long>(x) + width, dest.Width(),
                                           static_cast<long long>(x) - sourceX + from.Width()});
    long long bottom = std::min<long long>({static_cast<long long>(y) + height, dest.Height(),
                                            static_cast<long long>(y) - sourceY + from.Height()});
    if (left >= right || top >= bottom)
        return true;
    const size_t pixelBytes = static_cast<size_t>(BitsPerPixel(dest.Format()) / 8);
    const size_t bytes = static_cast<size_t>(right - left) * pixelBytes;
    const long long dx = static_cast<long long>(sourceX) - x;
    const long long dy = static_cast<long long>(sourceY) - y;
    // Within one bitmap a copy downwards walks the rows from the bottom.
    const bool upwards = &dest == &from && dy < 0;
    for (long long i = 0; i < bottom - top; ++i) {
        const long long row = upwards ? bottom - 1 - i : top + i;
        std::memmove(dest.Row(static_cast<int>(row)) + static_cast<size_t>(left) * pixelBytes,
                     from.Row(static_cast<int>(row + dy)) +
                         static_cast<size_t>(left + dx) * pixelBytes,
                     bytes);
    }
    return true;
}

bool RopUsesDest(DWORD rop) {
    const BYTE code = Rop3Code(rop);
    return ((code >> 1) ^ code) & 0x55;
}

// Columns [left, right) of rows [top, bottom), all inside the bitmap, set to one raw value.
void FillRows(GdiBitmap& dest, int left, int right, int top, int bottom, std::uint32_t value) {
    for (int row = top; row < bottom; ++row) {
        BYTE* bytes = dest.Row(row);
        switch (dest.Format()) {
        case PixelFormat::Rgb555:
        case PixelFormat::Rgb565: {
            const auto pixel = static_cast<std::uint16_t>(value);
            for (int col = left; col < right; ++col)
                std::memcpy(bytes + 2 * static_cast<size_t>(col), &pixel, sizeof pixel);
            break;
        }
        case PixelFormat::Rgb32:
            for (int col = left; col < right; ++col)
                std::memcpy(bytes + 4 * static_cast<size_t>(col), &value, sizeof value);
            break;
        case PixelFormat::Rgb24:
        case PixelFormat::Mono:
            for (int col = left; col < right; ++col)
                dest.Set(col, row, value);
            break;
        }
    }
}

} // namespace

bool RopUsesSource(DWORD rop) {
    const BYTE code = Rop3Code(rop);
    return ((code >> 2) ^ code) & 0x33;
}

bool RopUsesPattern(DWORD rop) {
    const BYTE code = Rop3Code(rop);
    return ((code >> 4) ^ code) & 0x0F;
}

std::uint32_t ApplyRop3(DWORD rop, std::uint32_t pattern, std::uint32_t source,
                        std::uint32_t dest) {
    // Bit i of the code is the result for pattern = bit 2, source = bit 1, dest = bit 0
    // of i: the result is the union of the minterms whose bit is set.
    const BYTE code = Rop3Code(rop);
    std::uint32_t result = 0;
    for (int i = 0; i < 8; ++i) {
        if (!((code >> i) & 1))
            continue;
        result |= ((i & 4) ? pattern : ~pattern) & ((i & 2) ? source : ~source) &
                  ((i & 1) ? dest : ~dest);
    }
    return result;
}

void StretchRaster(const RasterTarget& target, int x, int y, int width, int height,
                   const RasterSource* source, int sourceX, int sourceY, int sourceWidth,
                   int sourceHeight, std::uint32_t pattern, DWORD rop) {
    GdiBitmap& dest = *target.bitmap;
    const bool mirrorX = Normalize(x, width) != Normalize(sourceX, sourceWidth);
    const bool mirrorY = Normalize(y, height) != Normalize(sourceY, sourceHeight);
    if (width == 0 || height == 0 || (source != nullptr && (sourceWidth == 0 || sourceHeight == 0)))
        return;
    // The spare byte of 32-bit pixels takes part in the operation like the colour bits.
    const std::uint32_t mask = dest.Format() == PixelFormat::Rgb32 ? 0xFFFFFFFFu : dest.ColorMask();

    // Only the part of the destination rectangle inside the bitmap is drawn.
    int col0, col1, row0, row1;
    Visible(x, width, dest.Width(), col0, col1);
    Visible(y, height, dest.Height(), row0, row1);
    if (col0 >= col1 || row0 >= row1)
        return;

    if (source == nullptr && !RopUsesDest(rop)) {
        // Every pixel gets the same value (a solid fill): whole rows at a time.
        FillRows(dest, x + col0, x + col1, y + row0, y + row1,
                 ApplyRop3(rop, pattern, 0, 0) & mask);
        return;
    }
    if (source == nullptr) {
        for (int row = row0; row < row1; ++row) {
            for (int col = col0; col < col1; ++col)
                dest.Set(x + col, y + row,
                         ApplyRop3(rop, pattern, 0, dest.Get(x + col, y + row)) & mask);
        }
        return;
    }

    const GdiBitmap& from = *source->bitmap;
    if (rop == SRCCOPY && width == sourceWidth && height == sourceHeight && !mirrorX && !mirrorY &&
        CopyRows(dest, x, y, width, height, from, sourceX, sourceY))
        return;
    const SourceConverter convert(target, *source);
    const std::vector<int> columns = SampleMap(col0, col1, width, sourceX, sourceWidth, mirrorX);
    const std::vector<int> rows = SampleMap(row0, row1, height, sourceY, sourceHeight, mirrorY);
    const size_t blockWidth = static_cast<size_t>(col1 - col0);

    // Converted source pixels of the whole block, read before anything is written so that
    // a blit within one bitmap sees the original pixels. Pixels outside the source are
    // marked and leave the destination as it is.
    constexpr std::uint64_t kOutside = ~0ULL;
    std::vector<std::uint64_t> block(blockWidth * rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < blockWidth; ++c) {
            const int sx = columns[c];
            const int sy = rows[r];
            block[r * blockWidth + c] =
                from.Contains(sx, sy) ? convert(from.Get(sx, sy)) : kOutside;
        }
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        const int dy = y + row0 + static_cast<int>(r);
        for (size_t c = 0; c < blockWidth; ++c) {
            const std::uint64_t s = block[r * blockWidth + c];
            if (s == kOutside)
                continue;
            const int dx = x + col0 + static_cast<int>(c);
            dest.Set(dx, dy,
                     ApplyRop3(rop, pattern, static_cast<std::uint32_t>(s), dest.Get(dx, dy)) &
                         mask);
        }
    }
}

} // namespace platform::gdi
