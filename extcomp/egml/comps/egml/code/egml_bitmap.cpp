#include "extcomp/egml/comps/egml/code/egml_bitmap.h"

#include "extcomp/egml/comps/egml/code/detail/egml_font.h"
#include "extcomp/egml/comps/egml/code/detail/egml_report.h"
#include "extcomp/egml/comps/egml/code/egml_screen.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr char reportSource[] = "egml_bitmap";

void ClearTextureDataValid(eGML_RenderStates* block, int, const eGML_StateValue*) {
    block->value[eGML_RenderStates::TextureDataValid] &= ~eGML_StateValue{0xFF};
}

// State 30 holds the 16.16 reciprocal of state 23. A value of 0 has none: the reciprocal
// keeps its last value instead of dividing by zero.
void UpdateReciprocal(eGML_RenderStates* block, int, const eGML_StateValue* value) {
    std::int32_t v = static_cast<std::int32_t>(*value);
    if (v == 0)
        return;
    block->value[eGML_RenderStates::Reciprocal] =
        static_cast<eGML_StateValue>(static_cast<std::uint32_t>((std::int64_t{1} << 32) / v));
}

std::int32_t ToInt32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// tan of half a 16.16 angle in degrees, in 16.16, with the library's degree factor.
eGML_Fixed HalfAngleTangent(eGML_Fixed fovDegrees) {
    std::int32_t half = fovDegrees / 2;
    std::int64_t radians = (static_cast<std::int64_t>(half) * eGML_DegreeToRadian) >> 16;
    float t = std::tan(static_cast<float>(radians) / 65536.0f);
    double fixed = static_cast<double>(t) * 65536.0;
    if (!(std::fabs(fixed) < 2147483647.0))
        fixed = fixed < 0 ? -2147483647.0 : 2147483647.0;
    return static_cast<eGML_Fixed>(fixed);
}

} // namespace

// ---------------------------------------------------------------------------
// Render states.

eGML_RenderStates::eGML_RenderStates(eGML_Screen* owner) : screen(owner) {
    for (int i = 0; i < Count; ++i) {
        value[i] = 0;
        callback[i] = nullptr;
    }
    for (int i = TextureMode; i <= TextureFrameLast; ++i)
        callback[i] = ClearTextureDataValid;
    callback[ReciprocalSource] = UpdateReciprocal;
    SetState(Reciprocal, 2048);
}

void eGML_RenderStates::SetState(int state, eGML_StateValue newValue) {
    if (state < 0 || state >= Count || value[state] == newValue)
        return;
    value[state] = newValue;
    if (callback[state] != nullptr)
        callback[state](this, state, &value[state]);
}

void eGML_RenderStates::SetStateByte(int state, std::uint8_t newValue) {
    if (state < 0 || state >= Count || (value[state] & 0xFF) == newValue)
        return;
    value[state] = (value[state] & ~eGML_StateValue{0xFF}) | newValue;
    if (callback[state] != nullptr)
        callback[state](this, state, &value[state]);
}

eGML_StateValue* eGML_RenderStates::StatePointer(const eGML_Bitmap* bitmap, int state) {
    eGML_RenderStates* states = bitmap != nullptr ? bitmap->States() : nullptr;
    if (states == nullptr || state < 0 || state >= Count)
        return nullptr;
    return &states->value[state];
}

// ---------------------------------------------------------------------------
// Bitmap base.

eGML_Bitmap::eGML_Bitmap(eGML_Screen* newOwner, std::uint32_t w, std::uint32_t h, bool ext)
    : width(w), height(h), external(ext ? 1 : 0) {
    clip = {0, 0, static_cast<std::int32_t>(w) - 1, static_cast<std::int32_t>(h) - 1};
    if (w != 0 && h != 0) {
        const eGML_Fixed one[2] = {eGML_FixedOne, eGML_FixedOne};
        const eGML_Fixed zero[2] = {0, 0};
        SetProjection(eGML_FixedOne, one, zero, eGML_FixedOne, 5000 * eGML_FixedOne,
                      90 * eGML_FixedOne);
    }
    owner = newOwner;
}

eGML_Bitmap::~eGML_Bitmap() = default;

void eGML_Bitmap::Release() {
    delete this;
}

eGML_RenderStates* eGML_Bitmap::States() const {
    return owner != nullptr ? &owner->renderStates : nullptr;
}

void eGML_Bitmap::Blit(eGML_Bitmap*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                       std::int32_t, std::int32_t, std::uint32_t, std::uint8_t) {
    EGML_ERROR(" Blit not implemented");
}

void eGML_Bitmap::BlitAlpha(eGML_Bitmap*, eGML_Bitmap*, std::int32_t, std::int32_t, std::int32_t,
                            std::int32_t, std::int32_t, std::int32_t, std::uint32_t, std::uint8_t) {
    EGML_ERROR(" BlitAlpha not implemented");
}

void eGML_Bitmap::BlitColor(eGML_Bitmap*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                            std::int32_t, std::int32_t, std::uint32_t, std::uint32_t,
                            std::uint8_t) {
    EGML_ERROR(" BlitColor not implemented");
}

void eGML_Bitmap::Stretchblit(eGML_Bitmap*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                              std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::uint32_t,
                              std::uint8_t) {
    EGML_ERROR(" Stretchblit not implemented");
}

void eGML_Bitmap::StretchblitAlpha(eGML_Bitmap*, eGML_Bitmap*, std::int32_t, std::int32_t,
                                   std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                   std::int32_t, std::int32_t, std::uint32_t, std::uint8_t) {
    EGML_ERROR(" StretchblitAlpha not implemented");
}

void eGML_Bitmap::StretchblitColor(eGML_Bitmap*, std::int32_t, std::int32_t, std::int32_t,
                                   std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                   std::int32_t, std::uint32_t, std::uint32_t, std::uint8_t) {
    EGML_ERROR(" StretchblitColor not implemented");
}

void eGML_Bitmap::DrawDot(eGML_Fixed, eGML_Fixed, eGML_Fixed, std::uint32_t, std::uint32_t) {
    EGML_ERROR("DrawDot not implemented");
}

void eGML_Bitmap::SetClipRect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    // Unsigned comparisons: a negative value counts as very large.
    std::int32_t cx1 =
        static_cast<std::uint32_t>(x1) < width ? x1 : static_cast<std::int32_t>(width) - 1;
    std::int32_t cy1 =
        static_cast<std::uint32_t>(y1) < height ? y1 : static_cast<std::int32_t>(height) - 1;
    std::int32_t cx0 = static_cast<std::uint32_t>(x0) < static_cast<std::uint32_t>(cx1) ? x0 : cx1;
    std::int32_t cy0 = static_cast<std::uint32_t>(y0) < static_cast<std::uint32_t>(cy1) ? y0 : cy1;
    clip = {cx0, cy0, cx1, cy1};
}

void eGML_Bitmap::SetHint(std::uint32_t, std::uint32_t) {}

std::uint32_t eGML_Bitmap::QueryHint(std::uint32_t) {
    return 0;
}

std::uint32_t eGML_Bitmap::ColorFromRGB(std::uint32_t rgb) {
    return MakeColor(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                     static_cast<std::uint8_t>(rgb));
}

std::uint32_t eGML_Bitmap::MakeColor(std::uint8_t, std::uint8_t, std::uint8_t) {
    return 0;
}

void eGML_Bitmap::UpdateProjection(eGML_Fixed tanX, eGML_Fixed tanY) {
    auto reciprocal = [this](eGML_Fixed t) {
        std::int64_t denominator = (static_cast<std::int64_t>(nearZ) * t) >> 16;
        // A zero field of view has no finite projection: the scale saturates.
        if (denominator == 0)
            denominator = 1;
        return (std::int64_t{1} << 32) / denominator;
    };
    std::int64_t halfWidth = static_cast<std::int64_t>(width) << 15;
    std::int64_t halfHeight = static_cast<std::int64_t>(height) << 15;
    std::int64_t kx = (halfWidth * reciprocal(tanX)) >> 16;
    std::int64_t ky = (halfHeight * reciprocal(tanY)) >> 16;
    projection = eGML_Zero3x3;
    projection.m[0][0] = ToInt32((static_cast<std::int64_t>(scale[0]) * kx) >> 16);
    std::int64_t scaleY = (static_cast<std::int64_t>(scale[1]) * aspect) >> 16;
    projection.m[1][1] = ToInt32((scaleY * ky) >> 16);
    projection.m[2][2] = static_cast<eGML_Fixed>((std::int64_t{1} << 32) / nearZ);
    if (eGML_RenderStates* states = States()) {
        states->SetState(eGML_RenderStates::ProjectionScaleX,
                         static_cast<std::uint32_t>(projection.m[0][0]));
        states->SetStateByte(eGML_RenderStates::TextureDataValid, 0);
    }
}

void eGML_Bitmap::SetProjection(eGML_Fixed newAspect, const eGML_Fixed* newScale,
                                const eGML_Fixed* newOffset, eGML_Fixed newNear, eGML_Fixed newFar,
                                eGML_Fixed newFov) {
    nearZ = std::max(newNear, 2 * eGML_FixedOne);
    eGML_Fixed t = HalfAngleTangent(newFov);
    aspect = newAspect;
    scale[0] = newScale[0];
    scale[1] = newScale[1];
    offset[0] = newOffset[0];
    offset[1] = newOffset[1];
    farZ = newFar;
    fov = newFov;
    centre[0] = ToInt32(offset[0] + (static_cast<std::int64_t>(width) << 15));
    centre[1] = ToInt32(offset[1] + (static_cast<std::int64_t>(height) << 15));
    UpdateProjection(t, t);
}

void eGML_Bitmap::SetViewport(std::uint32_t viewWidth, std::uint32_t viewHeight, eGML_Fixed newNear,
                              eGML_Fixed newFar, eGML_Fixed fovX, eGML_Fixed fovY) {
    // The viewport sizes the projection. The pixel memory stays as it is, so the bitmap
    // keeps its own size and the clip rectangle never reaches beyond it.
    nearZ = std::max(newNear, 2 * eGML_FixedOne);
    farZ = newFar;
    fov = fovX;
    std::int32_t clipRight = static_cast<std::int32_t>(std::min(viewWidth, width)) - 1;
    std::int32_t clipBottom = static_cast<std::int32_t>(std::min(viewHeight, height)) - 1;
    clip = {0, 0, clipRight, clipBottom};
    std::uint32_t ownWidth = width, ownHeight = height;
    width = viewWidth;
    height = viewHeight;
    centre[0] = ToInt32(offset[0] + (static_cast<std::int64_t>(width) << 15));
    centre[1] = ToInt32(offset[1] + (static_cast<std::int64_t>(height) << 15));
    UpdateProjection(HalfAngleTangent(fovX), HalfAngleTangent(fovY));
    width = ownWidth;
    height = ownHeight;
}

bool eGML_Bitmap::ProjectPoint(const eGML_Bitmap* bitmap, const eGML_Vector3& point,
                               eGML_Vector2* result, eGML_Fixed* scaleOut) {
    if (point.z < bitmap->nearZ) {
        if (scaleOut != nullptr)
            *scaleOut = eGML_FixedOne;
        return false;
    }
    if (point.z > bitmap->farZ) {
        if (scaleOut != nullptr)
            *scaleOut = 0;
        return false;
    }
    std::int64_t w = (static_cast<std::int64_t>(bitmap->projection.m[2][2]) * point.z) >> 16;
    if (w == 0)
        w = 1;
    if (scaleOut != nullptr) {
        std::int64_t quarter = w >> 2;
        *scaleOut = quarter != 0 ? ToInt32((std::int64_t{1} << 30) / quarter)
                                 : std::numeric_limits<std::int32_t>::max();
    }
    std::int64_t fx = (static_cast<std::int64_t>(bitmap->projection.m[0][0]) << 16) / w;
    std::int64_t fy = (static_cast<std::int64_t>(bitmap->projection.m[1][1]) << 16) / w;
    result->x = ToInt32(((fx * point.x) >> 16) + bitmap->centre[0]);
    result->y = ToInt32(((fy * point.y) >> 16) + bitmap->centre[1]);
    return true;
}

void eGML_Bitmap::DrawText(const char* text, std::int32_t x, std::int32_t y, std::uint32_t colour) {
    if (text == nullptr)
        return;
    const std::uint32_t c = ColorFromRGB(colour);
    const std::int32_t startX = x;
    for (const char* p = text; *p != '\0'; ++p) {
        const signed char ch = static_cast<signed char>(*p);
        if (ch == ' ')
            x += 4;
        else if (ch == 13)
            continue;
        else if (ch == 9)
            x = (x & ~63) + 64;
        else if (ch == 10) {
            x = startX;
            y += eGML_Font::GlyphHeight + 2;
        } else
            x += DrawGlyph(ch, x, y, c) + 1;
    }
}

void eGML_Bitmap::MeasureText(const char* text, std::int32_t startX, std::int32_t,
                              std::int32_t* widthOut, std::int32_t* heightOut) {
    std::int32_t w = 0;
    std::int32_t h = eGML_Font::GlyphHeight + 1;
    std::int32_t x = startX;
    for (const char* p = text; p != nullptr && *p != '\0'; ++p) {
        const signed char ch = static_cast<signed char>(*p);
        if (ch == ' ')
            x += 4;
        else if (ch == 13)
            continue;
        else if (ch == 9)
            x = (x & ~63) + 64;
        else if (ch == 10) {
            w = std::max(w, x - startX);
            h += eGML_Font::GlyphHeight + 2;
            x = startX;
        } else {
            const std::uint8_t* glyph;
            int glyphWidth, glyphHeight;
            if (eGML_LibraryFont().GetGlyph(ch, &glyph, &glyphWidth, &glyphHeight))
                x += glyphWidth + 1;
        }
    }
    w = std::max(w, x - startX);
    if (widthOut != nullptr)
        *widthOut = w;
    if (heightOut != nullptr)
        *heightOut = h;
}

eGML_Screen* eGML_Bitmap::GetScreen() {
    return owner;
}

std::int32_t eGML_Bitmap::DrawGlyph(int, std::int32_t, std::int32_t, std::uint32_t) {
    return 0;
}

void eGML_Bitmap::DrawPolygonEx(const void*, std::uint32_t, std::uint32_t, std::uint32_t,
                                std::uint32_t) {}

bool eGML_Bitmap::ClipRect(const eGML_Bitmap* bitmap, std::int32_t* w, std::int32_t* h,
                           std::int32_t* x, std::int32_t* y) {
    const Clip& c = bitmap->clip;
    std::int64_t width64 = *w, height64 = *h, x64 = *x, y64 = *y;
    if (width64 <= 0 || height64 <= 0)
        return false;
    if (x64 > c.x1 || y64 > c.y1)
        return false;
    if (x64 + width64 - 1 < c.x0 || y64 + height64 - 1 < c.y0)
        return false;
    if (x64 + width64 - 1 > c.x1)
        width64 = c.x1 - x64 + 1;
    if (y64 + height64 - 1 > c.y1)
        height64 = c.y1 - y64 + 1;
    if (x64 < c.x0) {
        width64 -= c.x0 - x64;
        x64 = c.x0;
    }
    if (y64 < c.y0) {
        height64 -= c.y0 - y64;
        y64 = c.y0;
    }
    *w = static_cast<std::int32_t>(width64);
    *h = static_cast<std::int32_t>(height64);
    *x = static_cast<std::int32_t>(x64);
    *y = static_cast<std::int32_t>(y64);
    return true;
}

bool eGML_Bitmap::ClipBlit(const eGML_Bitmap* dest, const eGML_Bitmap* source, std::int32_t* w,
                           std::int32_t* h, std::int32_t* sx, std::int32_t* sy, std::int32_t* dx,
                           std::int32_t* dy) {
    const Clip& c = dest->clip;
    std::int64_t width64 = *w, height64 = *h, sx64 = *sx, sy64 = *sy, dx64 = *dx, dy64 = *dy;
    auto reject = [&] {
        *w = 0;
        *h = 0;
        return false;
    };
    // Source coordinates before the source's first pixel move the rectangle right and
    // down, as a destination before the clip rectangle does.
    if (sx64 < 0) {
        dx64 -= sx64;
        width64 += sx64;
        sx64 = 0;
    }
    if (sy64 < 0) {
        dy64 -= sy64;
        height64 += sy64;
        sy64 = 0;
    }
    if (sx64 >= source->width || sy64 >= source->height)
        return reject();
    if (dx64 > c.x1 + 1 || dy64 > c.y1 + 1 || dx64 + width64 < c.x0 || dy64 + height64 < c.y0)
        return reject();
    if (dx64 < c.x0) {
        sx64 += c.x0 - dx64;
        width64 -= c.x0 - dx64;
        dx64 = c.x0;
    }
    if (dy64 < c.y0) {
        sy64 += c.y0 - dy64;
        height64 -= c.y0 - dy64;
        dy64 = c.y0;
    }
    width64 = std::min<std::int64_t>(width64, c.x1 + 1 - dx64);
    height64 = std::min<std::int64_t>(height64, c.y1 + 1 - dy64);
    // The source rectangle ends at the source's last row and column.
    width64 = std::min<std::int64_t>(width64, static_cast<std::int64_t>(source->width) - sx64);
    height64 = std::min<std::int64_t>(height64, static_cast<std::int64_t>(source->height) - sy64);
    if (width64 <= 0 || height64 <= 0)
        return reject();
    *w = static_cast<std::int32_t>(width64);
    *h = static_cast<std::int32_t>(height64);
    *sx = static_cast<std::int32_t>(sx64);
    *sy = static_cast<std::int32_t>(sy64);
    *dx = static_cast<std::int32_t>(dx64);
    *dy = static_cast<std::int32_t>(dy64);
    return true;
}
