#include "platform/gdi/detail/RasterOps.h"

#include <algorithm>
#include <cstring>
#include <optional>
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

    bool Same() const { return same_; }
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

// The raster operation with a fixed pattern, as a function of source and destination
// bits: the union of the four source/destination minterms, each masked by the pattern
// bits for which the operation sets it.
struct SourceDestOp {
    std::uint32_t both, sourceOnly, destOnly, neither;

    SourceDestOp(DWORD rop, std::uint32_t pattern) {
        const BYTE code = Rop3Code(rop);
        auto minterm = [&](int s, int d) {
            const int i = s << 1 | d;
            return ((code >> (4 | i)) & 1 ? pattern : 0u) | ((code >> i) & 1 ? ~pattern : 0u);
        };
        both = minterm(1, 1);
        sourceOnly = minterm(1, 0);
        destOnly = minterm(0, 1);
        neither = minterm(0, 0);
    }
    template <typename Pixel> Pixel operator()(Pixel s, Pixel d) const {
        return static_cast<Pixel>((s & d & both) | (s & ~d & sourceOnly) | (~s & d & destOnly) |
                                  (~s & ~d & neither));
    }
};

// Source rows converted to raw destination pixels.
template <typename Pixel> class RowConverter {
public:
    // pixels: how many the blit converts; a large one makes a table of every byte's
    // pixels, a small one of every nibble's.
    RowConverter(const GdiBitmap& from, const SourceConverter& convert, long long pixels)
        : from_(from), convert_(&convert) {
        if (from.Format() == PixelFormat::Mono)
            MakeTable(static_cast<Pixel>(convert(0)), static_cast<Pixel>(convert(1)), pixels);
    }
    // Monochrome rows whose 0 and 1 bits become the two values.
    RowConverter(const GdiBitmap& mono, Pixel zero, Pixel one, long long pixels) : from_(mono) {
        MakeTable(zero, one, pixels);
    }

    // count pixels of the row from column x.
    void Convert(const BYTE* row, int x, int count, Pixel* out) const;
    // For a monochrome source: dest = op(source, dest) over count pixels of the row from
    // column x, without making the source's pixels first.
    template <typename Op>
    void Apply(const BYTE* row, int x, int count, Pixel* __restrict dest, Op op) const {
        int i = 0;
        for (; i < count && ((x + i) & 7) != 0; ++i)
            dest[i] = op(MonoPixel(row, x + i), dest[i]);
        const BYTE* bits = row + ((x + i) >> 3);
        for (; i + 8 <= count; i += 8, ++bits) {
            Pixel s[8];
            if (!bytes_.empty()) {
                std::memcpy(s, &bytes_[8 * *bits], sizeof s);
            } else {
                std::memcpy(s, nibbles_[*bits >> 4], sizeof nibbles_[0]);
                std::memcpy(s + 4, nibbles_[*bits & 15], sizeof nibbles_[0]);
            }
            for (int k = 0; k < 8; ++k)
                dest[i + k] = op(s[k], dest[i + k]);
        }
        for (; i < count; ++i)
            dest[i] = op(MonoPixel(row, x + i), dest[i]);
    }
    // For a mask of all-ones and zero pixels: dest = mask ? chosen : dest, over count
    // pixels of the row from column x.
    void Select(const BYTE* row, int x, int count, const Pixel* __restrict chosen,
                Pixel* __restrict dest) const;

private:
    void MakeTable(Pixel zero, Pixel one, long long pixels) {
        zero_ = zero;
        one_ = one;
        for (int n = 0; n < 16; ++n) {
            for (int b = 0; b < 4; ++b)
                nibbles_[n][b] = (n >> (3 - b)) & 1 ? one_ : zero_;
        }
        if (pixels >= kByteTablePixels) {
            bytes_.resize(256 * 8);
            for (int n = 0; n < 256; ++n) {
                std::memcpy(&bytes_[8 * n], nibbles_[n >> 4], sizeof nibbles_[0]);
                std::memcpy(&bytes_[8 * n + 4], nibbles_[n & 15], sizeof nibbles_[0]);
            }
        }
    }

    // From this many pixels on, making the byte table costs less than it saves.
    static constexpr long long kByteTablePixels = 16384;

    Pixel MonoPixel(const BYTE* row, int x) const {
        return (row[x >> 3] >> (7 - (x & 7))) & 1 ? one_ : zero_;
    }

    const GdiBitmap& from_;
    const SourceConverter* convert_ = nullptr;
    Pixel zero_ = 0;
    Pixel one_ = 0;
    Pixel nibbles_[16][4] = {};
    std::vector<Pixel> bytes_;
};

template <typename Pixel>
void RowConverter<Pixel>::Convert(const BYTE* row, int x, int count, Pixel* out) const {
    if (from_.Format() == PixelFormat::Mono) {
        // Eight pixels at a time from the table of every nibble's four pixels.
        int i = 0;
        for (; i < count && ((x + i) & 7) != 0; ++i)
            out[i] = MonoPixel(row, x + i);
        const BYTE* bits = row + ((x + i) >> 3);
        if (!bytes_.empty()) {
            for (; i + 8 <= count; i += 8, ++bits)
                std::memcpy(out + i, &bytes_[8 * *bits], 8 * sizeof(Pixel));
        }
        for (; i + 8 <= count; i += 8, ++bits) {
            Pixel eight[8];
            std::memcpy(eight, nibbles_[*bits >> 4], sizeof nibbles_[0]);
            std::memcpy(eight + 4, nibbles_[*bits & 15], sizeof nibbles_[0]);
            std::memcpy(out + i, eight, sizeof eight);
        }
        for (; i < count; ++i)
            out[i] = MonoPixel(row, x + i);
        return;
    }
    if (BitsPerPixel(from_.Format()) == 8 * sizeof(Pixel) && convert_->Same()) {
        std::memcpy(out, row + static_cast<size_t>(x) * sizeof(Pixel), count * sizeof(Pixel));
        return;
    }
    const size_t pixelBytes = static_cast<size_t>(BitsPerPixel(from_.Format()) / 8);
    for (int i = 0; i < count; ++i) {
        std::uint32_t raw = 0;
        std::memcpy(&raw, row + static_cast<size_t>(x + i) * pixelBytes, pixelBytes);
        out[i] = static_cast<Pixel>((*convert_)(raw));
    }
}

template <typename Pixel>
void RowConverter<Pixel>::Select(const BYTE* row, int x, int count, const Pixel* __restrict chosen,
                                 Pixel* __restrict dest) const {
    int i = 0;
    for (; i < count && ((x + i) & 7) != 0; ++i) {
        const Pixel m = MonoPixel(row, x + i);
        dest[i] = static_cast<Pixel>(dest[i] ^ ((dest[i] ^ chosen[i]) & m));
    }
    const BYTE* bits = row + ((x + i) >> 3);
    for (; i + 8 <= count; i += 8, ++bits) {
        Pixel m[8];
        if (!bytes_.empty()) {
            std::memcpy(m, &bytes_[8 * *bits], sizeof m);
        } else {
            std::memcpy(m, nibbles_[*bits >> 4], sizeof nibbles_[0]);
            std::memcpy(m + 4, nibbles_[*bits & 15], sizeof nibbles_[0]);
        }
        for (int k = 0; k < 8; ++k)
            dest[i + k] = static_cast<Pixel>(dest[i + k] ^ ((dest[i + k] ^ chosen[i + k]) & m[k]));
    }
    for (; i < count; ++i) {
        const Pixel m = MonoPixel(row, x + i);
        dest[i] = static_cast<Pixel>(dest[i] ^ ((dest[i] ^ chosen[i]) & m));
    }
}

// The operation over count pixels of a row: in blocks of a fixed size that the compiler
// turns into vector instructions, then the rest one by one.
template <typename Pixel, typename Op>
void ApplyRow(const Pixel* __restrict source, Pixel* __restrict dest, int count, Op op) {
    int c = 0;
    for (; c + 32 <= count; c += 32) {
        for (int k = 0; k < 32; ++k)
            dest[c + k] = op(source[c + k], dest[c + k]);
    }
    for (; c + 8 <= count; c += 8) {
        for (int k = 0; k < 8; ++k)
            dest[c + k] = op(source[c + k], dest[c + k]);
    }
    for (; c < count; ++c)
        dest[c] = op(source[c], dest[c]);
}

template <typename Pixel, typename Op>
void BlitRowsOf(GdiBitmap& dest, const GdiBitmap& from, const SourceConverter& convert, Op op,
                long long left, long long right, long long top, long long bottom, long long dx,
                long long dy) {
    const int count = static_cast<int>(right - left);
    // A source of the destination's format in another bitmap is read where it is.
    const bool direct = &dest != &from && from.Format() == dest.Format();
    std::vector<Pixel> source(direct ? 0 : static_cast<size_t>(count));
    const RowConverter<Pixel> rows(from, convert, (right - left) * (bottom - top));
    // Within one bitmap a blit downwards walks the rows from the bottom; each source row
    // is read whole before its destination row is written.
    const bool upwards = &dest == &from && dy < 0;
    for (long long i = 0; i < bottom - top; ++i) {
        const long long row = upwards ? bottom - 1 - i : top + i;
        const BYTE* sourceRow = from.Row(static_cast<int>(row + dy));
        Pixel* out = reinterpret_cast<Pixel*>(dest.Row(static_cast<int>(row))) + left;
        if (from.Format() == PixelFormat::Mono && &from != &dest) {
            rows.Apply(sourceRow, static_cast<int>(left + dx), count, out, op);
            continue;
        }
        const Pixel* pixels = reinterpret_cast<const Pixel*>(sourceRow) + (left + dx);
        if (!direct) {
            rows.Convert(sourceRow, static_cast<int>(left + dx), count, source.data());
            pixels = source.data();
        }
        ApplyRow(pixels, out, count, op);
    }
}

// The operations the controls' masked drawing uses as plain expressions, the others
// through their truth table.
template <typename Pixel, typename Run>
void DispatchRop(DWORD rop, std::uint32_t pattern, Pixel mask, Run run) {
    switch (Rop3Code(rop)) {
    case 0xEE: // SRCPAINT
        return run([mask](Pixel s, Pixel d) { return static_cast<Pixel>((s | d) & mask); });
    case 0x88: // SRCAND
        return run([mask](Pixel s, Pixel d) { return static_cast<Pixel>(s & d & mask); });
    case 0x66: // SRCINVERT
        return run([mask](Pixel s, Pixel d) { return static_cast<Pixel>((s ^ d) & mask); });
    case 0x22: // destination and not source
        return run([mask](Pixel s, Pixel d) { return static_cast<Pixel>(~s & d & mask); });
    case 0x33: // NOTSRCCOPY
        return run([mask](Pixel s, Pixel) { return static_cast<Pixel>(~s & mask); });
    case 0xCC: // SRCCOPY
        return run([mask](Pixel s, Pixel) { return static_cast<Pixel>(s & mask); });
    default: {
        const SourceDestOp op(rop, pattern);
        return run([op, mask](Pixel s, Pixel d) { return static_cast<Pixel>(op(s, d) & mask); });
    }
    }
}

// An unscaled, unmirrored blit onto a colour bitmap from a bitmap of any format: row by
// row, the source row converted at once, then the operation over the row. Answers false
// when the operation is not one.
bool BlitRows(const RasterTarget& target, const RasterSource& source, int x, int y, int width,
              int height, int sourceX, int sourceY, std::uint32_t pattern, DWORD rop,
              std::uint32_t mask) {
    GdiBitmap& dest = *target.bitmap;
    const GdiBitmap& from = *source.bitmap;
    // Rows of 16- and 32-bit pixels only; the others go pixel by pixel.
    if (dest.Format() == PixelFormat::Mono || dest.Format() == PixelFormat::Rgb24)
        return false;
    long long left = std::max<long long>({0, x, static_cast<long long>(x) - sourceX});
    long long top = std::max<long long>({0, y, static_cast<long long>(y) - sourceY});
    long long right = std::min<long long>({static_cast<long long>(x) + width, dest.Width(),
                                           static_cast<long long>(x) - sourceX + from.Width()});
    long long bottom = std::min<long long>({static_cast<long long>(y) + height, dest.Height(),
                                            static_cast<long long>(y) - sourceY + from.Height()});
    if (left >= right || top >= bottom)
        return true;
    const SourceConverter convert(target, source);
    const long long dx = static_cast<long long>(sourceX) - x;
    const long long dy = static_cast<long long>(sourceY) - y;
    if (dest.Format() == PixelFormat::Rgb32) {
        DispatchRop<std::uint32_t>(rop, pattern, mask, [&](auto op) {
            BlitRowsOf<std::uint32_t>(dest, from, convert, op, left, right, top, bottom, dx, dy);
        });
    } else {
        DispatchRop<std::uint16_t>(rop, pattern, static_cast<std::uint16_t>(mask), [&](auto op) {
            BlitRowsOf<std::uint16_t>(dest, from, convert, op, left, right, top, bottom, dx, dy);
        });
    }
    return true;
}

// Rows of a masked blit onto a colour bitmap: the foreground operation where the mask is
// 1, the background one where it is 0, each destination row written once.
template <typename Pixel>
void MaskRowsOf(const RasterTarget& target, const RasterSource* source, const GdiBitmap& mask,
                std::uint32_t pattern, DWORD foreground, DWORD background, Pixel colourMask,
                long long left, long long right, long long top, long long bottom, long long sdx,
                long long sdy, long long mdx, long long mdy) {
    GdiBitmap& dest = *target.bitmap;
    const int count = static_cast<int>(right - left);
    std::vector<Pixel> sourceRow(static_cast<size_t>(count));
    std::vector<Pixel> fore(static_cast<size_t>(count));
    std::optional<SourceConverter> convert;
    std::optional<RowConverter<Pixel>> sourceRows;
    if (source != nullptr) {
        convert.emplace(target, *source);
        sourceRows.emplace(*source->bitmap, *convert, (right - left) * (bottom - top));
    }
    const RowConverter<Pixel> maskRows(mask, Pixel{0}, static_cast<Pixel>(~Pixel{0}),
                                       (right - left) * (bottom - top));
    const bool keepsBackground = Rop3Code(background) == 0xAA;
    const bool upwards = source != nullptr && source->bitmap.get() == &dest && sdy < 0;
    // A source of the destination's format in another bitmap is read where it is; a
    // foreground copy of it is the source itself.
    const bool direct = source != nullptr && source->bitmap.get() != &dest &&
                        source->bitmap->Format() == dest.Format();
    const bool copies = direct && Rop3Code(foreground) == 0xCC && colourMask == Pixel(~Pixel{0});
    for (long long i = 0; i < bottom - top; ++i) {
        const long long row = upwards ? bottom - 1 - i : top + i;
        const Pixel* pixels = sourceRow.data();
        if (direct) {
            pixels =
                reinterpret_cast<const Pixel*>(source->bitmap->Row(static_cast<int>(row + sdy))) +
                (left + sdx);
        } else if (sourceRows) {
            sourceRows->Convert(source->bitmap->Row(static_cast<int>(row + sdy)),
                                static_cast<int>(left + sdx), count, sourceRow.data());
        }
        Pixel* out = reinterpret_cast<Pixel*>(dest.Row(static_cast<int>(row))) + left;
        const Pixel* chosen = pixels;
        if (!copies) {
            std::memcpy(fore.data(), out, static_cast<size_t>(count) * sizeof(Pixel));
            DispatchRop<Pixel>(foreground, pattern, colourMask,
                               [&](auto op) { ApplyRow(pixels, fore.data(), count, op); });
            chosen = fore.data();
        }
        if (!keepsBackground)
            DispatchRop<Pixel>(background, pattern, colourMask,
                               [&](auto op) { ApplyRow(pixels, out, count, op); });
        maskRows.Select(mask.Row(static_cast<int>(row + mdy)), static_cast<int>(left + mdx), count,
                        chosen, out);
    }
}

// A scaled blit onto a colour bitmap from another bitmap whose sampled columns and rows
// all lie inside it: each source row converted once, its sampled pixels gathered, then the
// operation over the row. Answers false when the blit is not one.
bool StretchRows(const RasterTarget& target, const RasterSource& source,
                 const SourceConverter& convert, int left, int top, const std::vector<int>& columns,
                 const std::vector<int>& rows, std::uint32_t pattern, DWORD rop,
                 std::uint32_t mask) {
    GdiBitmap& dest = *target.bitmap;
    const GdiBitmap& from = *source.bitmap;
    if (dest.Format() == PixelFormat::Mono || dest.Format() == PixelFormat::Rgb24 ||
        &dest == &from || columns.empty() || rows.empty())
        return false;
    // The maps are monotonic: their ends bound them.
    // (Plain variables, not a structured binding: the lambdas below capture them.)
    const int firstColumn = std::min(columns.front(), columns.back());
    const int lastColumn = std::max(columns.front(), columns.back());
    const int firstRow = std::min(rows.front(), rows.back());
    const int lastRow = std::max(rows.front(), rows.back());
    if (firstColumn < 0 || lastColumn >= from.Width() || firstRow < 0 || lastRow >= from.Height())
        return false;
    auto run = [&](auto pixel) {
        using Pixel = decltype(pixel);
        const RowConverter<Pixel> converter(
            from, convert, static_cast<long long>(lastColumn - firstColumn + 1) * rows.size());
        std::vector<Pixel> line(static_cast<size_t>(lastColumn - firstColumn + 1));
        std::vector<Pixel> sampled(columns.size());
        const int count = static_cast<int>(columns.size());
        DispatchRop<Pixel>(rop, pattern, static_cast<Pixel>(mask), [&](auto op) {
            for (size_t r = 0; r < rows.size(); ++r) {
                // Rows sampled twice are converted and gathered once.
                if (r == 0 || rows[r] != rows[r - 1]) {
                    converter.Convert(from.Row(rows[r]), firstColumn, static_cast<int>(line.size()),
                                      line.data());
                    for (int c = 0; c < count; ++c)
                        sampled[c] = line[columns[c] - firstColumn];
                }
                ApplyRow(sampled.data(),
                         reinterpret_cast<Pixel*>(dest.Row(top + static_cast<int>(r))) + left,
                         count, op);
            }
        });
    };
    if (dest.Format() == PixelFormat::Rgb32)
        run(std::uint32_t{0});
    else
        run(std::uint16_t{0});
    return true;
}

// A scaled copy between two monochrome bitmaps (stretching a mask) whose sampled columns and
// rows all lie inside the source: the sampled bits gathered row by row, rows sampled twice
// copied whole. Answers false when the blit is not one.
bool StretchMonoCopy(GdiBitmap& dest, const GdiBitmap& from, int left, int top,
                     const std::vector<int>& columns, const std::vector<int>& rows, DWORD rop) {
    if (rop != SRCCOPY || dest.Format() != PixelFormat::Mono ||
        from.Format() != PixelFormat::Mono || &dest == &from || columns.empty() || rows.empty())
        return false;
    const int firstColumn = std::min(columns.front(), columns.back());
    const int lastColumn = std::max(columns.front(), columns.back());
    const int firstRow = std::min(rows.front(), rows.back());
    const int lastRow = std::max(rows.front(), rows.back());
    if (firstColumn < 0 || lastColumn >= from.Width() || firstRow < 0 || lastRow >= from.Height())
        return false;
    std::vector<BYTE> bits(columns.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        if (r == 0 || rows[r] != rows[r - 1]) {
            const BYTE* row = from.Row(rows[r]);
            for (size_t c = 0; c < columns.size(); ++c)
                bits[c] = static_cast<BYTE>((row[columns[c] >> 3] >> (7 - (columns[c] & 7))) & 1u);
        }
        BYTE* out = dest.Row(top + static_cast<int>(r));
        for (size_t c = 0; c < columns.size(); ++c) {
            const int x = left + static_cast<int>(c);
            const BYTE bit = static_cast<BYTE>(0x80u >> (x & 7));
            out[x >> 3] = bits[c] != 0 ? static_cast<BYTE>(out[x >> 3] | bit)
                                       : static_cast<BYTE>(out[x >> 3] & ~bit);
        }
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
                   int sourceHeight, std::uint32_t pattern, DWORD rop, const RECT* clip) {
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
    if (clip != nullptr) {
        col0 = std::max(col0, static_cast<int>(clip->left) - x);
        col1 = std::min(col1, static_cast<int>(clip->right) - x);
        row0 = std::max(row0, static_cast<int>(clip->top) - y);
        row1 = std::min(row1, static_cast<int>(clip->bottom) - y);
    }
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
    const bool whole = clip == nullptr; // the row loops below draw the whole rectangle
    if (whole && rop == SRCCOPY && width == sourceWidth && height == sourceHeight && !mirrorX &&
        !mirrorY && CopyRows(dest, x, y, width, height, from, sourceX, sourceY))
        return;
    if (whole && width == sourceWidth && height == sourceHeight && !mirrorX && !mirrorY &&
        BlitRows(target, *source, x, y, width, height, sourceX, sourceY, pattern, rop, mask))
        return;
    const SourceConverter convert(target, *source);
    const std::vector<int> columns = SampleMap(col0, col1, width, sourceX, sourceWidth, mirrorX);
    const std::vector<int> rows = SampleMap(row0, row1, height, sourceY, sourceHeight, mirrorY);
    if (StretchMonoCopy(dest, from, x + col0, y + row0, columns, rows, rop) ||
        StretchRows(target, *source, convert, x + col0, y + row0, columns, rows, pattern, rop,
                    mask))
        return;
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

void MaskRaster(const RasterTarget& target, int x, int y, int width, int height,
                const RasterSource* source, int sourceX, int sourceY, const GdiBitmap& mask,
                int maskX, int maskY, std::uint32_t pattern, DWORD foreground, DWORD background) {
    GdiBitmap& dest = *target.bitmap;
    // The rectangle within the destination, the source and the mask.
    long long left = std::max<long long>({0, x, static_cast<long long>(x) - maskX});
    long long top = std::max<long long>({0, y, static_cast<long long>(y) - maskY});
    long long right = std::min<long long>({static_cast<long long>(x) + width, dest.Width(),
                                           static_cast<long long>(x) - maskX + mask.Width()});
    long long bottom = std::min<long long>({static_cast<long long>(y) + height, dest.Height(),
                                            static_cast<long long>(y) - maskY + mask.Height()});
    if (source != nullptr) {
        left = std::max<long long>(left, static_cast<long long>(x) - sourceX);
        top = std::max<long long>(top, static_cast<long long>(y) - sourceY);
        right = std::min<long long>(right,
                                    static_cast<long long>(x) - sourceX + source->bitmap->Width());
        bottom = std::min<long long>(bottom, static_cast<long long>(y) - sourceY +
                                                 source->bitmap->Height());
    }
    if (left >= right || top >= bottom)
        return;
    const long long sdx = static_cast<long long>(sourceX) - x;
    const long long sdy = static_cast<long long>(sourceY) - y;
    const long long mdx = static_cast<long long>(maskX) - x;
    const long long mdy = static_cast<long long>(maskY) - y;
    switch (dest.Format()) {
    case PixelFormat::Rgb32:
        MaskRowsOf<std::uint32_t>(target, source, mask, pattern, foreground, background,
                                  0xFFFFFFFFu, left, right, top, bottom, sdx, sdy, mdx, mdy);
        return;
    case PixelFormat::Rgb555:
    case PixelFormat::Rgb565:
        MaskRowsOf<std::uint16_t>(target, source, mask, pattern, foreground, background,
                                  static_cast<std::uint16_t>(dest.ColorMask()), left, right, top,
                                  bottom, sdx, sdy, mdx, mdy);
        return;
    case PixelFormat::Rgb24:
    case PixelFormat::Mono:
        break;
    }
    // A 24-bit or monochrome destination, pixel by pixel; the source read before anything
    // is written.
    const std::uint32_t valueMask = dest.Format() == PixelFormat::Mono ? 1u : 0xFFFFFFu;
    std::optional<SourceConverter> convert;
    if (source != nullptr)
        convert.emplace(target, *source);
    std::vector<std::uint32_t> block;
    for (long long row = top; row < bottom; ++row) {
        for (long long col = left; col < right; ++col)
            block.push_back(source != nullptr
                                ? (*convert)(source->bitmap->Get(static_cast<int>(col + sdx),
                                                                 static_cast<int>(row + sdy)))
                                : 0u);
    }
    size_t at = 0;
    for (long long row = top; row < bottom; ++row) {
        for (long long col = left; col < right; ++col) {
            const int cx = static_cast<int>(col), cy = static_cast<int>(row);
            const DWORD rop = mask.Get(static_cast<int>(col + mdx), static_cast<int>(row + mdy))
                                  ? foreground
                                  : background;
            dest.Set(cx, cy, ApplyRop3(rop, pattern, block[at++], dest.Get(cx, cy)) & valueMask);
        }
    }
}

} // namespace platform::gdi
