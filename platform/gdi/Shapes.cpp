// Polylines, polygons and ellipses: cairo draws them straight onto the pixels of the DC's
// bitmap, without anti-aliasing, so that every pixel is either the pen's or brush's colour
// or left as it was.

#include "platform/gdi/Gdi.h"

#include "platform/gdi/detail/DeviceContext.h"
#include "platform/gdi/detail/GdiBitmap.h"
#include "platform/gdi/detail/GdiBrush.h"
#include "platform/gdi/detail/GdiPen.h"
#include "platform/gdi/detail/GdiState.h"
#include "platform/gdi/detail/InvertedLines.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

using platform::gdi::DeviceContext;
using platform::gdi::FindObject;
using platform::gdi::GdiBitmap;
using platform::gdi::GdiBrush;
using platform::gdi::GdiPen;
using platform::gdi::GdiState;
using platform::gdi::PixelFormat;

namespace {

// What one shape needs of the DC, taken under the GDI lock; the drawing itself runs
// outside it on the objects held here.
struct Target {
    // Shared ownership keeps the bitmap, pen and brush alive after the lock is released, even if
    // another thread selects other objects into the DC in the meantime.
    std::shared_ptr<GdiBitmap> bitmap;
    std::shared_ptr<GdiPen> pen;
    std::shared_ptr<GdiBrush> brush;
    // Added to the DC's coordinates to reach the surface's; the rectangles in visible are already
    // surface coordinates and must not be shifted.
    POINT origin{0, 0};
    int drawMode = R2_COPYPEN;
    platform::gdi::ClipArea visible;
};

// Copies the DC's state under the lock and reports whether a shape can be drawn. Callers give up
// at once on false, since out may then be partly filled.
bool TakeTarget(HDC dc, Target& out) {
    std::lock_guard<std::mutex> lock(GdiState::Instance().Mutex());
    auto context = FindObject<DeviceContext>(dc);
    if (!context)
        return false;
    out.bitmap = context->bitmap;
    out.pen = context->pen;
    out.brush = context->brush;
    out.origin = context->origin;
    out.drawMode = context->drawMode;
    out.visible = context->visible;
    // Canvas maps just these three formats to cairo ones, so monochrome and 5-5-5 bitmaps are
    // refused here, before one is built.
    if (out.bitmap->Format() != PixelFormat::Rgb565 && out.bitmap->Format() != PixelFormat::Rgb24 &&
        out.bitmap->Format() != PixelFormat::Rgb32) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

// COLORREF channels run from 0 to 255 and cairo's from 0.0 to 1.0, so 255 becomes exactly 1.0.
void SetColour(cairo_t* cr, COLORREF colour) {
    cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0,
                         GetBValue(colour) / 255.0);
}

// A cairo context over the bitmap's pixels, with the top-left pixel at (0, 0). A bottom-up
// bitmap is drawn through a top-down copy of its rows, so that both row orders fill the
// same pixels.
class Canvas {
public:
    // Sets up the pixels, the clip and the shift in that order. The Canvas keeps a reference to
    // the bitmap, so the Target that owns it has to outlive the Canvas; the shape functions see to
    // this by declaring the Target first.
    Canvas(GdiBitmap& bitmap, POINT origin, const platform::gdi::ClipArea& visible)
        : bitmap_(bitmap) {
        const cairo_format_t format =
            bitmap.Format() == PixelFormat::Rgb565 ? CAIRO_FORMAT_RGB16_565 : CAIRO_FORMAT_RGB24;
        // The non-const Bits() counts one write on a bitmap that counts them. Cairo then stores
        // through the bare pointer, which the bitmap can't notice by itself.
        BYTE* pixels = bitmap.Bits();
        int stride = bitmap.Stride();
        if (bitmap.Format() == PixelFormat::Rgb24) {
            // cairo has no three-byte format: draw on 32-bit pixels and pack them back.
            stride = 4 * bitmap.Width();
            copy_.resize(std::size_t(stride) * bitmap.Height());
            for (int y = 0; y < bitmap.Height(); ++y)
                for (int x = 0; x < bitmap.Width(); ++x) {
                    // Get takes y = 0 as the top row whatever the row order in memory, so this one
                    // copy also serves bottom-up 24-bit bitmaps. The memcpy stores the value in
                    // native byte order, which is how cairo reads its 32-bit pixels.
                    const std::uint32_t raw = bitmap.Get(x, y);
                    std::memcpy(copy_.data() + std::size_t(y) * stride + 4 * std::size_t(x), &raw,
                                4);
                }
            pixels = copy_.data();
        } else if (!bitmap.IsTopDown()) {
            copy_.resize(bitmap.ByteSize());
            for (int y = 0; y < bitmap.Height(); ++y)
                std::memcpy(copy_.data() + std::size_t(y) * bitmap.Stride(), bitmap.Row(y),
                            bitmap.Stride());
            pixels = copy_.data();
        }
        // Cairo keeps the bare pointer and copies nothing, so copy_ must not be resized from here
        // until the surface is destroyed.
        surface_ = cairo_image_surface_create_for_data(pixels, format, bitmap.Width(),
                                                       bitmap.Height(), stride);
        cr_ = cairo_create(surface_);
        cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
        // The clip is set before the translation because the rectangles are in surface
        // coordinates. If the area is limited but has no rectangles, the path is empty and
        // cairo_clip shuts out all drawing, as a fully covered window needs.
        if (visible.limited) {
            for (const RECT& r : visible.rects)
                cairo_rectangle(cr_, r.left, r.top, r.right - r.left, r.bottom - r.top);
            cairo_clip(cr_);
        }
        // A window's DC draws at the window's place on the screen.
        cairo_translate(cr_, origin.x, origin.y);
    }
    // Finishes cairo's work first and then carries the copy, if there is one, back into the
    // bitmap. For 24-bit and bottom-up bitmaps the drawing becomes visible here and not at the
    // Fill or Stroke call.
    ~Canvas() {
        cairo_surface_flush(surface_);
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
        if (bitmap_.Format() == PixelFormat::Rgb24) {
            const std::size_t stride = 4 * std::size_t(bitmap_.Width());
            for (int y = 0; y < bitmap_.Height(); ++y)
                for (int x = 0; x < bitmap_.Width(); ++x) {
                    std::uint32_t raw;
                    std::memcpy(&raw, copy_.data() + std::size_t(y) * stride + 4 * std::size_t(x),
                                4);
                    // The top byte of a cairo RGB24 pixel is unused and may hold anything, so it
                    // is masked off before the value goes back.
                    bitmap_.Set(x, y, raw & 0xFFFFFFu);
                }
        } else if (!copy_.empty()) {
            // A filled copy_ at this point means a bottom-up bitmap; a top-down one was drawn in
            // place and has nothing to copy back.
            for (int y = 0; y < bitmap_.Height(); ++y)
                std::memcpy(bitmap_.Row(y), copy_.data() + std::size_t(y) * bitmap_.Stride(),
                            bitmap_.Stride());
        }
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Cairo records errors in the context instead of returning them, and a context made on a
    // failed surface starts out in error, so one check after construction covers both creations.
    bool Ok() const { return cairo_status(cr_) == CAIRO_STATUS_SUCCESS; }
    cairo_t* Get() const { return cr_; }

    // Pixel coordinates name the pixels' top-left corners; paths run through their centres.
    void Path(const POINT* points, int count, bool close) {
        cairo_new_path(cr_);
        // After cairo_new_path there is no current point, so the first cairo_line_to acts as a
        // move. The point (3, 2) becomes (3.5, 2.5), the centre of that pixel.
        for (int i = 0; i < count; ++i)
            cairo_line_to(cr_, points[i].x + 0.5, points[i].y + 0.5);
        if (close)
            cairo_close_path(cr_);
    }

    // Fills the current path and keeps it, so that a Stroke can follow on the same path. Where a
    // polygon crosses itself, the even-odd rule leaves the areas enclosed an even number of times
    // unfilled.
    void Fill(const GdiBrush* brush) {
        if (brush == nullptr || brush->hollow)
            return;
        SetColour(cr_, brush->colour);
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill_preserve(cr_);
    }

    void Stroke(const GdiPen* pen) {
        if (pen == nullptr || pen->null)
            return;
        SetColour(cr_, pen->colour);
        // A pen width of 0 still draws a line one pixel wide.
        cairo_set_line_width(cr_, pen->width < 1 ? 1.0 : pen->width);
        // A thin line's square caps reach half a pixel past the end points' centres and so cover
        // the end pixels; thicker pens get round ends.
        cairo_set_line_cap(cr_, pen->width <= 1 ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr_);
    }

private:
    GdiBitmap& bitmap_;
    std::vector<BYTE> copy_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

} // namespace

// Needs at least two points. The pen draws an open line and the brush plays no part.
BOOL Polyline(HDC dc, const POINT* points, int count) {
    Target target;
    if (points == nullptr || count < 2 || !TakeTarget(dc, target))
        return FALSE;
    // Inverting depends on the pixels already there, so it bypasses cairo and the pen and works on
    // the bitmap directly, with the same origin and visible area.
    if (target.drawMode == R2_NOT) {
        platform::gdi::InvertPolyline(*target.bitmap, target.origin, points, count, target.visible);
        return TRUE;
    }
    Canvas canvas(*target.bitmap, target.origin, target.visible);
    if (!canvas.Ok())
        return FALSE;
    canvas.Path(points, count, false);
    canvas.Stroke(target.pen.get());
    return TRUE;
}

// The path is closed back to the first point, so callers needn't repeat it. The fill comes before
// the stroke so that the outline lies on top of it.
BOOL Polygon(HDC dc, const POINT* points, int count) {
    Target target;
    if (points == nullptr || count < 2 || !TakeTarget(dc, target))
        return FALSE;
    Canvas canvas(*target.bitmap, target.origin, target.visible);
    if (!canvas.Ok())
        return FALSE;
    canvas.Path(points, count, true);
    canvas.Fill(target.brush.get());
    canvas.Stroke(target.pen.get());
    return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    Target target;
    if (!TakeTarget(dc, target))
        return FALSE;
    // An empty rectangle counts as success with nothing drawn, but the DC is checked first, so a
    // bad handle still fails.
    if (right <= left || bottom <= top)
        return TRUE;
    Canvas canvas(*target.bitmap, target.origin, target.visible);
    if (!canvas.Ok())
        return FALSE;
    cairo_t* cr = canvas.Get();
    const double width = right - left, height = bottom - top;
    cairo_new_path(cr);
    cairo_save(cr);
    // A unit circle is moved and scaled into the rectangle: for (0, 0, 10, 6) the centre is (5, 3)
    // and the radii are 5 and 3.
    cairo_translate(cr, left + width / 2.0, top + height / 2.0);
    cairo_scale(cr, width / 2.0, height / 2.0);
    cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, 6.283185307179586);
    // Restoring drops the scaling but keeps the path, which cairo doesn't store with the saved
    // state. Stroking under the scaling would stretch the pen's width differently in x and y.
    cairo_restore(cr);
    canvas.Fill(target.brush.get());
    canvas.Stroke(target.pen.get());
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    Target target;
    if (!TakeTarget(dc, target))
        return FALSE;
    if (right <= left || bottom <= top)
        return TRUE;
    Canvas canvas(*target.bitmap, target.origin, target.visible);
    if (!canvas.Ok())
        return FALSE;
    // The outline runs along the outermost pixels inside the rectangle.
    const POINT corners[] = {
        {left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
    // For (0, 0, 4, 3) the corners are (0, 0) to (3, 2), so the outline runs from 0.5 to 3.5
    // across and from 0.5 to 2.5 down, while the fill below covers the full 4 by 3 pixels.
    canvas.Path(corners, 4, true);
    cairo_t* cr = canvas.Get();
    if (target.brush && !target.brush->hollow) {
        // Fill the whole pixel area, not only the area inside the path through the centres.
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, left, top, right - left, bottom - top);
        SetColour(cr, target.brush->colour);
        cairo_fill(cr);
        cairo_restore(cr);
        // cairo_fill used up the rectangle's path and restoring the state doesn't bring one back,
        // so the outline is built again for the stroke.
        canvas.Path(corners, 4, true);
    }
    canvas.Stroke(target.pen.get());
    return TRUE;
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height) {
    Target target;
    if (!TakeTarget(dc, target))
        return FALSE;
    if (right <= left || bottom <= top)
        return TRUE;
    Canvas canvas(*target.bitmap, target.origin, target.visible);
    if (!canvas.Ok())
        return FALSE;
    cairo_t* cr = canvas.Get();
    // Like Rectangle, the outline runs through the centres of the outermost pixels; each
    // corner is a quarter of the width x height ellipse, no larger than the rectangle.
    const double x0 = left + 0.5, y0 = top + 0.5, x1 = right - 0.5, y1 = bottom - 0.5;
    // The radius is limited to half the outline's width: with left 0, right 10 and a corner width
    // of 20, it is min(10, 4.5) = 4.5. A negative corner size counts as 0 and gives square
    // corners.
    const double rx = std::min(std::max(width, 0) / 2.0, (x1 - x0) / 2.0);
    const double ry = std::min(std::max(height, 0) / 2.0, (y1 - y0) / 2.0);
    constexpr double quarter = 1.5707963267948966;
    auto corner = [&](double cx, double cy, double from) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // A scale of zero can't be inverted and would put the context into an error state, so a
        // zero radius becomes a tiny one that still yields the corner point.
        cairo_scale(cr, rx > 0 ? rx : 1e-9, ry > 0 ? ry : 1e-9);
        cairo_arc(cr, 0.0, 0.0, 1.0, from, from + quarter);
        cairo_restore(cr);
    };
    cairo_new_path(cr);
    // With y pointing down, the arcs run clockwise from the top right corner. cairo_arc joins each
    // arc to the end of the one before with a straight line, which makes the sides; closing the
    // path adds the top one.
    corner(x1 - rx, y0 + ry, -quarter);
    corner(x1 - rx, y1 - ry, 0.0);
    corner(x0 + rx, y1 - ry, quarter);
    corner(x0 + rx, y0 + ry, 2 * quarter);
    cairo_close_path(cr);
    canvas.Fill(target.brush.get());
    canvas.Stroke(target.pen.get());
    return TRUE;
}
