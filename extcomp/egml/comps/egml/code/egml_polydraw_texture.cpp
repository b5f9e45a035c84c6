// The textured polygon fill of RGB565 bitmaps: the plain fill's scan conversion with spans
// that take texels of the current texture, mapped affinely from a two-dimensional frame
// or perspective-correctly from a texture plane, replaced, blended, added or used as the
// weight of the drawing colour.

#include "extcomp/egml/comps/egml/code/detail/egml_pixel565.h"
#include "extcomp/egml/comps/egml/code/detail/egml_raster.h"
#include "extcomp/egml/comps/egml/code/detail/egml_report.h"
#include "extcomp/egml/comps/egml/code/egml_pocket/egml_pocket_bitmap565.h"
#include "extcomp/egml/comps/egml/code/egml_screen.h"
#include "extcomp/egml/comps/egml/code/egml_texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr char reportSource[] = "egml_polydraw";

enum class SpanKind { Replace, ReplaceAlpha, Additive, Colour, ColourAlpha };

struct TextureSpan {
    eGML_Bitmap565* bitmap;
    const eGML_Fixed* frame; // f0 .. f8
    bool perspective;
    SpanKind kind;
    const std::uint8_t* texels;
    std::uint32_t texelBytes;
    std::uint32_t widthShift, widthMask, heightMask;
    std::uint16_t colour;
    std::uint8_t alpha;
};

eGML_Fixed Mul(std::int64_t a, std::int64_t b) {
    return static_cast<eGML_Fixed>((a * b) >> 16);
}

void Write(const TextureSpan& t, std::uint16_t& d, std::int64_t u, std::int64_t v) {
    const std::uint32_t index =
        static_cast<std::uint32_t>((u >> 16) & t.widthMask) +
        (static_cast<std::uint32_t>((v >> 16) & t.heightMask) << t.widthShift);
    if (t.texelBytes == 2) {
        std::uint16_t texel;
        std::memcpy(&texel, t.texels + std::size_t(index) * 2, 2);
        switch (t.kind) {
        case SpanKind::Replace:
            d = texel;
            return;
        case SpanKind::ReplaceAlpha:
            d = eGML_Blend565(d, texel, t.alpha);
            return;
        case SpanKind::Additive: {
            const int r = std::min(((d >> 8) & 0xF8) + ((texel >> 8) & 0xF8), 255);
            const int g = std::min(((d >> 3) & 0xFC) + ((texel >> 3) & 0xFC), 255);
            const int b = std::min(((d << 3) & 0xF8) + ((texel << 3) & 0xF8), 255);
            d = static_cast<std::uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) |
                                           ((b & 0xF8) >> 3));
            return;
        }
        default:
            break;
        }
    }
    // Colour modes read the texture as bytes.
    const std::uint32_t texel = t.texels[index];
    const std::uint32_t weight = t.kind == SpanKind::ColourAlpha ? (texel * t.alpha) >> 8 : texel;
    if (weight != 0)
        d = eGML_Blend565(d, t.colour, weight);
}

// u and v exactly at column x of the row (perspective: u'/w', v'/w').
void Exact(const TextureSpan& t, std::int64_t x, std::int64_t row, std::int64_t* u,
           std::int64_t* v) {
    const eGML_Fixed* f = t.frame;
    const std::int64_t up = f[0] + std::int64_t{f[1]} * x + std::int64_t{f[2]} * row;
    const std::int64_t vp = f[3] + std::int64_t{f[4]} * x + std::int64_t{f[5]} * row;
    if (!t.perspective) {
        *u = up;
        *v = vp;
        return;
    }
    const std::int64_t wp = f[6] + std::int64_t{f[7]} * x + std::int64_t{f[8]} * row;
    const std::int64_t r = wp != 0 ? (std::int64_t{1} << 32) / wp : 0;
    *u = (up * r) >> 16;
    *v = (vp * r) >> 16;
}

void WriteTextureSpan(void* context, std::int32_t row, std::int32_t from, std::int32_t to) {
    const TextureSpan& t = *static_cast<const TextureSpan*>(context);
    std::uint16_t* line = t.bitmap->Row(row);
    if (!t.perspective) {
        std::int64_t u, v;
        Exact(t, from, row, &u, &v);
        for (std::int32_t x = from; x <= to; ++x, u += t.frame[1], v += t.frame[4])
            Write(t, line[x], u, v);
        return;
    }
    // One division per block of 8 pixels and one for the rest; linear in between.
    std::int64_t u, v;
    Exact(t, from, row, &u, &v);
    for (std::int32_t start = from; start <= to;) {
        const std::int32_t n = std::min<std::int32_t>(8, to - start + 1);
        std::int64_t uNext, vNext;
        Exact(t, start + n, row, &uNext, &vNext);
        const std::int64_t su = (uNext - u) / n, sv = (vNext - v) / n;
        for (std::int32_t k = 0; k < n; ++k)
            Write(t, line[start + k], u + k * su, v + k * sv);
        u = uNext;
        v = vNext;
        start += n;
    }
}

// Computes the frame block of the mapping mode; false for an unknown mode.
bool ComputeFrame(const eGML_Bitmap565& b, const eGML_StateValue* s, eGML_Fixed* f,
                  std::uint32_t width, std::uint32_t height) {
    auto st = [s](int i) { return static_cast<std::int64_t>(static_cast<std::int32_t>(s[i])); };
    switch (s[eGML_RenderStates::TextureMode]) {
    case 1: {
        const std::int64_t ox = st(10), oy = st(11), ux = st(13), uy = st(14), vx = st(16),
                           vy = st(17);
        const std::int64_t det = ((ux * vy) >> 16) - ((vx * uy) >> 16);
        std::int64_t su = 65536, sv = 65536;
        if (det == 0)
            eGML_DebugPrint(
                "ERROR: Illegal 2d textureframe. Check UAXIS and VAXIS renderstates.\n");
        else {
            su = (std::int64_t{width} << 32) / det;
            sv = (std::int64_t{height} << 32) / det;
        }
        f[1] = Mul(vy, su);
        f[2] = Mul(-vx, su);
        f[4] = Mul(-uy, sv);
        f[5] = Mul(ux, sv);
        f[0] = Mul(0x8000 - ox, f[1]) + Mul(0x8000 - oy, f[2]);
        f[3] = Mul(0x8000 - ox, f[4]) + Mul(0x8000 - oy, f[5]);
        f[6] = f[7] = f[8] = 0;
        return true;
    }
    case 5:
        f[0] = static_cast<eGML_Fixed>(st(10));
        f[1] = static_cast<eGML_Fixed>(st(13));
        f[2] = static_cast<eGML_Fixed>(st(14));
        f[3] = static_cast<eGML_Fixed>(st(11));
        f[4] = static_cast<eGML_Fixed>(st(16));
        f[5] = static_cast<eGML_Fixed>(st(17));
        f[6] = f[7] = f[8] = 0;
        return true;
    case 2: {
        const double k[3] = {b.projection.m[0][0] / 65536.0, b.projection.m[1][1] / 65536.0,
                             b.projection.m[2][2] / 65536.0};
        float o[3], u[3], v[3];
        for (int i = 0; i < 3; ++i) {
            o[i] = static_cast<float>(Mul(st(10 + i), b.projection.m[i][i]) / 65536.0);
            u[i] = static_cast<float>(Mul(st(13 + i), b.projection.m[i][i]) / 65536.0);
            v[i] = static_cast<float>(Mul(st(16 + i), b.projection.m[i][i]) / 65536.0);
        }
        const float cx = static_cast<float>(b.centre[0] / 65536.0);
        const float cy = static_cast<float>(b.centre[1] / 65536.0);
        const float denominator = static_cast<float>(k[0] * k[1] * k[2]) * cx * cy;
        const float g = denominator != 0 ? 1.0f / denominator : 0.0f;
        auto cross = [](const float* a, const float* c, float* out) {
            out[0] = a[1] * c[2] - a[2] * c[1];
            out[1] = a[2] * c[0] - a[0] * c[2];
            out[2] = a[0] * c[1] - a[1] * c[0];
        };
        float ov[3], ou[3], uv[3];
        cross(o, v, ov);
        cross(o, u, ou);
        cross(u, v, uv);
        // Each of u', v', w' is a . (x - cx, y - cy, 1) = a0 x + a1 y + (a2 - a0 cx - a1 cy).
        auto coefficients = [&](const float* a, float scale, eGML_Fixed* out) {
            const float a0 = a[0] * scale, a1 = a[1] * scale, a2 = a[2] * scale;
            out[0] = static_cast<eGML_Fixed>((a2 - a0 * cx - a1 * cy) * 65536.0f);
            out[1] = static_cast<eGML_Fixed>(a0 * 65536.0f);
            out[2] = static_cast<eGML_Fixed>(a1 * 65536.0f);
        };
        coefficients(ov, -static_cast<float>(width) * g, f);
        coefficients(ou, static_cast<float>(height) * g, f + 3);
        coefficients(uv, g, f + 6);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

void eGML_TexturedFill(eGML_Bitmap565& bitmap, const void* points, std::uint32_t count,
                       std::uint32_t stride) {
    eGML_RenderStates* states = bitmap.States();
    if (states == nullptr)
        return;
    const eGML_StateValue* s = states->value;
    auto* texture = reinterpret_cast<eGML_Texture*>(s[eGML_RenderStates::Texture]);
    if (texture == nullptr || texture->levels[0] == nullptr ||
        texture->levels[0]->pixels == nullptr)
        return;
    const eGML_Bitmap& level = *texture->levels[0];
    const eGML_StateValue blend = s[eGML_RenderStates::TextureBlend];
    if (blend == 3) {
        EGML_ASSERT(level.format == eGML_FormatA8,
                    "texture has to be alpha8 type for color blendmode");
    } else if (level.format != bitmap.format) {
        EGML_ERROR("texture format does not match destination format");
        return;
    }
    auto* frame = reinterpret_cast<eGML_Fixed*>(s[eGML_RenderStates::TextureData]);
    if (frame == nullptr)
        return;
    const eGML_StateValue mode = s[eGML_RenderStates::TextureMode];
    if (mode != 1 && mode != 2 && mode != 5)
        return;
    if ((s[eGML_RenderStates::TextureDataValid] & 0xFF) == 0) {
        if (!ComputeFrame(bitmap, s, frame, level.width, level.height))
            return;
        states->SetStateByte(eGML_RenderStates::TextureDataValid, 1);
    }
    const bool alphaOn = (s[eGML_RenderStates::AlphaBlend] & 0xFF) != 0;
    SpanKind kind;
    switch (blend) {
    case 0:
        kind = alphaOn ? SpanKind::ReplaceAlpha : SpanKind::Replace;
        break;
    case 2:
        kind = SpanKind::Additive;
        break;
    case 3:
        kind = alphaOn ? SpanKind::ColourAlpha : SpanKind::Colour;
        break;
    default:
        return;
    }
    TextureSpan span{&bitmap,
                     frame,
                     mode == 2,
                     kind,
                     level.pixels,
                     level.format == eGML_FormatRGB565 ? 2u : 1u,
                     texture->widthShift,
                     texture->widthMask,
                     texture->heightMask,
                     static_cast<std::uint16_t>(s[eGML_RenderStates::Colour]),
                     static_cast<std::uint8_t>(s[eGML_RenderStates::ConstantAlpha])};
    eGML_ScanFill(bitmap, points, count, stride, WriteTextureSpan, &span);
}
