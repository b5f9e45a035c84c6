// ExtTextOutW and GetTextExtentExPointW. Text is laid out unturned into a mask of its
// cell; every target pixel inside the turned cell then looks its pixel centre up in the
// mask, so turned text has no holes.

#include "platform/gdi/Gdi.h"

#include "platform/gdi/detail/DeviceContext.h"
#include "platform/gdi/detail/GdiFont.h"
#include "platform/gdi/detail/GdiState.h"
#include "platform/gdi/detail/TextTarget.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using platform::gdi::DeviceContext;
using platform::gdi::FindObject;
using platform::gdi::GdiBitmap;
using platform::gdi::GdiFont;
using platform::gdi::GdiState;
using platform::gdi::TakeTextTarget;
using platform::gdi::TextTarget;

namespace {

// The unturned cell of a text: a mask of width x height, true where a glyph sets a pixel.
struct TextMask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bits;
    // Positions outside the cell read as unset, and the bits are stored row by row.
    bool At(int u, int v) const {
        return u >= 0 && v >= 0 && u < width && v < height &&
               bits[std::size_t(v) * std::size_t(width) + std::size_t(u)] != 0;
    }
};

// Draws the glyphs side by side into a fresh mask, without turning or colour. If dx is given, it
// must hold count entries, which replace the font's own advances.
TextMask Layout(const GdiFont& font, LPCWSTR text, UINT count, const int* dx) {
    TextMask mask;
    const platform::gdi::FontMetrics metrics = font.Metrics();
    std::vector<int> advances(count);
    for (UINT i = 0; i < count; ++i)
        advances[i] = dx != nullptr ? dx[i] : font.Advance(text[i]);
    int width = 0;
    for (int a : advances)
        width += std::max(a, 0);
    mask.width = width;
    mask.height = metrics.Height();
    mask.bits.assign(std::size_t(std::max(mask.width, 0)) * std::size_t(mask.height), 0);
    int x = 0;
    for (UINT i = 0; i < count; ++i) {
        font.DrawGlyph(text[i], x, metrics.ascent, [&](int px, int py) {
            // Glyphs may reach beyond the cell, above all with a narrow dx; those pixels are
            // dropped so that writes stay within the mask.
            if (px >= 0 && py >= 0 && px < mask.width && py < mask.height)
                mask.bits[std::size_t(py) * std::size_t(mask.width) + std::size_t(px)] = 1;
        });
        x += advances[i];
    }
    return mask;
}

} // namespace

// Fills the rectangle if asked to, then lays the text out and paints its cell, turned by the
// font's escapement, with the cell's top-left corner at (x, y).
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const int* dx) {
    TextTarget target;
    if (!TakeTextTarget(dc, target) || !target.bitmap)
        return FALSE;
    // A null text is accepted when count is 0, which lets a caller use the function just to fill a
    // rectangle.
    if (text == nullptr && count > 0)
        return FALSE;
    GdiBitmap& bitmap = *target.bitmap;
    const std::uint32_t ink = bitmap.FromColor(target.textColour);
    const std::uint32_t paper = bitmap.FromColor(target.backgroundColour);
    const bool clipped = rect != nullptr && (options & ETO_CLIPPED) != 0;
    // Both the rectangle fill and the text go through here. It takes the DC's coordinates, tests
    // them against the rectangle for ETO_CLIPPED, and adds the origin for the bitmap and visible
    // area.
    auto plot = [&](int px, int py, std::uint32_t raw) {
        if (clipped &&
            (px < rect->left || px >= rect->right || py < rect->top || py >= rect->bottom))
            return;
        if (bitmap.Contains(px + target.origin.x, py + target.origin.y) &&
            target.visible.Contains(px + target.origin.x, py + target.origin.y))
            bitmap.Set(px + target.origin.x, py + target.origin.y, raw);
    };
    if (rect != nullptr && (options & ETO_OPAQUE) != 0)
        for (int py = rect->top; py < rect->bottom; ++py)
            for (int px = rect->left; px < rect->right; ++px)
                plot(px, py, paper);
    // This return has to follow the fill above, or a call without text would paint nothing.
    if (count == 0)
        return TRUE;

    const TextMask mask = Layout(*target.font, text, count, dx);
    const bool opaque = target.backgroundMode == OPAQUE;
    // lfEscapement counts tenths of a degree, anticlockwise: 900 gives a quarter turn, and the
    // text runs up the screen.
    const double radians = target.font->logFont.lfEscapement * (3.141592653589793 / 1800.0);
    const double c = std::cos(radians), s = std::sin(radians);
    // The turned cell's corners relative to (x, y), screen y pointing down: a point (u, v)
    // of the cell lands at (u c + v s, -u s + v c).
    const double us[4] = {0.0, double(mask.width), double(mask.width), 0.0};
    const double vs[4] = {0.0, 0.0, double(mask.height), double(mask.height)};
    // The box can start from zero because the cell's first corner is always (0, 0). For a 30 by 10
    // cell at 900 the corners give left 0, right 10, top -30 and bottom 0.
    double left = 0, right = 0, top = 0, bottom = 0;
    for (int i = 0; i < 4; ++i) {
        const double px = us[i] * c + vs[i] * s, py = -us[i] * s + vs[i] * c;
        left = std::min(left, px);
        right = std::max(right, px);
        top = std::min(top, py);
        bottom = std::max(bottom, py);
    }
    for (int py = static_cast<int>(std::floor(top)); py < static_cast<int>(std::ceil(bottom)); ++py)
        for (int px = static_cast<int>(std::floor(left)); px < static_cast<int>(std::ceil(right));
             ++px) {
            // Back into the cell through the pixel's centre.
            const double cx = px + 0.5, cy = py + 0.5;
            // This is the inverse of the turn above. At 900, pixel (0, -1) has its centre at (0.5,
            // -0.5) and maps to u = 0.5, v = 0.5, the cell's first pixel.
            const double u = cx * c - cy * s, v = cx * s + cy * c;
            // The box of a slanted cell also holds pixels outside the cell, which must be left
            // alone even in OPAQUE mode. Past this test u and v aren't negative, so the casts
            // round down.
            if (u < 0 || v < 0 || u >= mask.width || v >= mask.height)
                continue;
            const int iu = static_cast<int>(u), iv = static_cast<int>(v);
            if (mask.At(iu, iv))
                plot(x + px, y + py, ink);
            else if (opaque)
                plot(x + px, y + py, paper);
        }
    return TRUE;
}

// With advances of 5 each, three characters and a maxExtent of 12, dx becomes 5, 10, 15, fit
// becomes 2 and the size is 15 wide: maxExtent limits fit but not the size or dx.
BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, int* fit, int* dx,
                           LPSIZE size) {
    TextTarget target;
    if (text == nullptr || size == nullptr || count < 0 || !TakeTextTarget(dc, target) ||
        !target.bitmap)
        return FALSE;
    int extent = 0, fitting = 0;
    for (int i = 0; i < count; ++i) {
        extent += target.font->Advance(text[i]);
        // These are running totals from the start of the text, unlike the dx of ExtTextOutW, which
        // holds one advance for each character.
        if (dx != nullptr)
            dx[i] = extent;
        if (extent <= maxExtent)
            fitting = i + 1;
    }
    if (fit != nullptr)
        *fit = fitting;
    *size = SIZE{extent, target.font->Metrics().Height()};
    return TRUE;
}
