// The primitive pipeline of every bitmap: points, segments and polygons of a primitive,
// optionally transformed, clipped to the depth range, projected, scaled with depth and
// culled by winding, drawn with the bitmap's DrawDot, DrawLine and DrawPolygonEx.

#include "extcomp/egml/comps/egml/code/detail/egml_report.h"
#include "extcomp/egml/comps/egml/code/detail/egml_scratch.h"
#include "extcomp/egml/comps/egml/code/egml_bitmap.h"
#include "extcomp/egml/comps/egml/code/egml_polydraw.h"
#include "extcomp/egml/comps/egml/code/egml_primitive.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char reportSource[] = "egml_bitmap";

constexpr std::uint32_t DrawPoints = 1;
constexpr std::uint32_t DrawLines = 2;
constexpr std::uint32_t DrawTriangles = 4;
constexpr std::uint32_t DrawClosed = 8;
constexpr std::uint32_t DrawLineCaps = 16;
constexpr std::uint32_t PassThrough = 0x30380;
constexpr std::uint32_t LinePassThrough = 0x7F000000;
constexpr std::uint32_t DepthScaled = 0x800000;

enum class Source { Transform3D, Transform2D, Screen };

struct Coordinates {
    const std::uint8_t* data = nullptr;
    std::uint32_t stride = 0;
    std::uint32_t count = 0;

    eGML_Vector3 At(std::uint32_t i) const {
        eGML_Vector3 v{0, 0, 0};
        std::memcpy(&v, data + std::size_t(i) * stride, stride >= 12 ? 12 : 8);
        return v;
    }
};

struct Colours {
    const std::uint8_t* data = nullptr;
    std::uint32_t stride = 0;
    std::uint32_t count = 0;

    std::uint32_t At(std::uint32_t k, std::uint32_t fallback) const {
        if (data == nullptr || k >= count)
            return fallback;
        std::uint32_t c;
        std::memcpy(&c, data + std::size_t(k) * stride, 4);
        return c;
    }
};

eGML_StateValue State(const eGML_Bitmap& b, int state) {
    const eGML_RenderStates* s = b.States();
    return s != nullptr ? s->value[state] : 0;
}

std::uint16_t Index(const eGML_Primitive& p, std::uint32_t i) {
    std::uint16_t v = 0;
    if (p.arrays[eGML_Primitive::Indices] != nullptr &&
        i * 2 + 2 <= std::size_t{p.capacity[eGML_Primitive::Indices]} *
                         p.elementSize[eGML_Primitive::Indices])
        std::memcpy(&v, p.arrays[eGML_Primitive::Indices] + std::size_t(i) * 2, 2);
    return v;
}

void RunPipeline(eGML_Bitmap& target, eGML_Primitive* p, Source source, const eGML_Matrix3* m,
                 const eGML_Vector3* t3, const eGML_Matrix2* n, const eGML_Vector2* t2,
                 std::uint32_t flags) {
    if (p == nullptr)
        return;
    const std::uint32_t colour =
        static_cast<std::uint32_t>(State(target, eGML_RenderStates::Colour));
    const std::int64_t scaleX =
        static_cast<std::int32_t>(State(target, eGML_RenderStates::ProjectionScaleX));
    const bool threeD = (p->vertexFlags & 2) != 0;
    if (source == Source::Transform2D && threeD) {
        EGML_ERROR("eGML: 3D-Coords and 2D-rotation/rranslation is not supported");
        return;
    }
    const bool perspective = source == Source::Transform3D || (source == Source::Screen && threeD);
    if (p->vertexFlags & eGML_Primitive::VertexPacked) {
        EGML_ERROR("eGML: packed16 coords not supported");
        return;
    }
    // Vertices a draw may read: no more than the coordinate array holds.
    const std::uint32_t vertices =
        std::min<std::uint32_t>(p->vertexCount, p->capacity[eGML_Primitive::Coordinates]);
    const std::uint32_t indexFormat = p->IndexFormat();
    const bool indexed = indexFormat != 0 && p->arrays[eGML_Primitive::Indices] != nullptr;

    Colours colours;
    if (indexed && (p->state & eGML_Primitive::StateElementColours)) {
        if (p->count[eGML_Primitive::ElementColours] == 0 ||
            p->arrays[eGML_Primitive::ElementColours] == nullptr)
            EGML_ERROR("eGML: No index colors available");
        else
            colours = {p->arrays[eGML_Primitive::ElementColours], 4,
                       p->count[eGML_Primitive::ElementColours]};
    } else if ((p->vertexFlags & eGML_Primitive::VertexColour) &&
               p->arrays[eGML_Primitive::Attributes] != nullptr) {
        colours = {
            p->arrays[eGML_Primitive::Attributes], p->elementSize[eGML_Primitive::Attributes],
            std::min<std::uint32_t>(p->vertexCount, p->capacity[eGML_Primitive::Attributes])};
    }

    const std::uint32_t kind = flags & DrawTriangles ? DrawTriangles
                               : flags & DrawLines   ? DrawLines
                               : flags & DrawPoints  ? DrawPoints
                                                     : 0;
    if (kind == 0)
        return;
    if (kind == DrawTriangles && (State(target, eGML_RenderStates::Texturing) & 0xFF) != 0) {
        const eGML_StateValue mode = State(target, eGML_RenderStates::TextureMode);
        EGML_ASSERT(mode == 1 || mode == 2 || mode == 5, "eGML: Texturemode not supported %d",
                    static_cast<int>(mode));
        EGML_ASSERT(State(target, eGML_RenderStates::Texture) != 0, "eGML: No Texture");
    }
    const std::uint32_t elements = kind == DrawPoints ? vertices
                                   : indexed          ? p->count[eGML_Primitive::Indices]
                                                      : vertices;

    const std::int32_t culling =
        static_cast<std::int32_t>(State(target, eGML_RenderStates::Culling));
    const eGML_Fixed width = static_cast<eGML_Fixed>(State(target, eGML_RenderStates::LineWidth));
    const eGML_Fixed size = static_cast<eGML_Fixed>(State(target, eGML_RenderStates::PointSize));
    std::uint32_t lineFlags = (flags & LinePassThrough) | (flags & PassThrough);
    if (State(target, eGML_RenderStates::LineFlag) & 0xFF)
        lineFlags |= 0x8000000;
    if (flags & DrawLineCaps)
        lineFlags |= 3;
    const bool depthScaled = perspective && (flags & DepthScaled) != 0 && kind != DrawTriangles;
    const std::int64_t sizeScale =
        depthScaled ? ((((std::int64_t{target.projection.m[2][2]} * scaleX) >> 16)) *
                       (kind == DrawLines ? width : size)) >>
                          16
                    : 0;

    // Coordinates.
    Coordinates coords;
    coords.count = vertices;
    if (source == Source::Screen) {
        if (p->arrays[eGML_Primitive::Transformed] != nullptr) {
            coords.data = p->arrays[eGML_Primitive::Transformed];
            coords.stride = 12;
            coords.count =
                std::min<std::uint32_t>(vertices, p->capacity[eGML_Primitive::Transformed]);
        } else if (p->arrays[eGML_Primitive::Coordinates] == nullptr) {
            EGML_ERROR("eGML: BT_TRANSFORMED=0");
        } else {
            coords.data = p->arrays[eGML_Primitive::Coordinates];
            coords.stride = p->VertexSize();
        }
    } else if ((source == Source::Transform3D && m != nullptr) ||
               (source == Source::Transform2D && n != nullptr)) {
        eGML_Vector3* out = source == Source::Transform3D
                                ? TransformVertices(*p, *m, t3 != nullptr ? *t3 : eGML_ZeroVec3)
                                : TransformVertices2D(*p, *n, t2 != nullptr ? *t2 : eGML_ZeroVec2);
        coords.data = reinterpret_cast<const std::uint8_t*>(out);
        coords.stride = 12;
    } else if (p->arrays[eGML_Primitive::Coordinates] == nullptr) {
        EGML_ERROR("eGML: BT_COORD=0");
    } else {
        coords.data = p->arrays[eGML_Primitive::Coordinates];
        coords.stride = p->VertexSize();
    }
    if (coords.data == nullptr)
        return;

    eGML_LibraryScratch& scratch = eGML_Scratch();
    if (perspective) {
        if (eGML_ProjectionArray(2 * std::max<std::uint32_t>(coords.count, 4)) == nullptr)
            return;
        eGML_Clip::SetDepthRange(target.nearZ + 6, target.farZ - 6, 6);
    }
    auto vertexAt = [&](std::uint32_t i) -> eGML_Vector3 {
        return i < coords.count ? coords.At(i) : eGML_Vector3{0, 0, 0};
    };

    // Points.
    if (kind == DrawPoints) {
        for (std::uint32_t k = 0; k < elements; ++k) {
            const eGML_Vector3 v = vertexAt(k);
            const std::uint32_t c = colours.At(k, colour);
            if (!perspective) {
                target.DrawDot(v.x, v.y, size, c, flags & PassThrough);
                continue;
            }
            eGML_Vector2 projected;
            eGML_Fixed scale;
            if (!eGML_Bitmap::ProjectPoint(&target, v, &projected, &scale))
                continue;
            const eGML_Fixed s =
                depthScaled ? static_cast<eGML_Fixed>((sizeScale * scale) >> 16) : size;
            target.DrawDot(projected.x, projected.y, s, c, flags & PassThrough);
        }
        return;
    }

    // Segments.
    auto segment = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        eGML_Vector3 v0 = vertexAt(a), v1 = vertexAt(b);
        if (!perspective) {
            target.DrawLine({v0.x, v0.y}, {v1.x, v1.y}, c, lineFlags, width, width);
            return;
        }
        if (eGML_Clip::ClipLineDepth(v0, v1) == 0)
            return;
        eGML_Vector2 p0, p1;
        eGML_Fixed s0, s1;
        if (!eGML_Bitmap::ProjectPoint(&target, v0, &p0, &s0) ||
            !eGML_Bitmap::ProjectPoint(&target, v1, &p1, &s1))
            return;
        const eGML_Fixed w0 = depthScaled ? static_cast<eGML_Fixed>((sizeScale * s0) >> 16) : width;
        const eGML_Fixed w1 = depthScaled ? static_cast<eGML_Fixed>((sizeScale * s1) >> 16) : width;
        target.DrawLine(p0, p1, c, lineFlags, w0, w1);
    };
    // The vertex numbers of triangle k of the index array, and whether its winding flips.
    auto triangle = [&](std::uint32_t k, std::uint32_t v[3]) {
        if (indexFormat & eGML_Primitive::IndexTriangles) {
            for (int i = 0; i < 3; ++i)
                v[i] = Index(*p, k * 3 + i);
            return false;
        }
        if (indexFormat & eGML_Primitive::IndexStrip) {
            for (int i = 0; i < 3; ++i)
                v[i] = Index(*p, k + i);
            return (k & 1) != 0;
        }
        v[0] = Index(*p, 0);
        v[1] = Index(*p, k + 1);
        v[2] = Index(*p, k + 2);
        return false;
    };
    if (kind == DrawLines) {
        if (!indexed) {
            if (elements < 2)
                return;
            if (flags & DrawClosed)
                segment(elements - 1, 0, colour);
            for (std::uint32_t k = 0; k + 1 < elements; ++k)
                segment(k, k + 1, colour);
        } else if (indexFormat & eGML_Primitive::IndexPairs) {
            for (std::uint32_t k = 0; k < elements; ++k)
                segment(Index(*p, 2 * k), Index(*p, 2 * k + 1), colours.At(k, colour));
        } else {
            for (std::uint32_t k = 0; k < elements; ++k) {
                std::uint32_t v[3];
                triangle(k, v);
                const std::uint32_t c = colours.At(k, colour);
                segment(v[0], v[1], c);
                segment(v[1], v[2], c);
                segment(v[2], v[0], c);
            }
        }
        return;
    }

    // Triangles and the polygon.
    const std::uint32_t polyFlags = (flags & PassThrough) | 1;
    auto fill = [&](const eGML_Vector3* points, std::uint32_t count, bool flipped, bool whole,
                    std::uint32_t c) {
        if (!perspective) {
            eGML_Vector2* flat = scratch.flatPoints.Reserve(count);
            if (flat == nullptr)
                return;
            for (std::uint32_t i = 0; i < count; ++i)
                flat[i] = {points[i].x, points[i].y};
            target.DrawPolygonEx(flat, count, 8, polyFlags, c);
            return;
        }
        std::uint16_t clippedCount =
            static_cast<std::uint16_t>(std::min<std::uint32_t>(count, 0x7FFF));
        eGML_Vector3* clipped = scratch.depthClipped.Reserve(2 * std::size_t{clippedCount} + 2);
        if (clipped == nullptr)
            return;
        if (eGML_Clip::ClipPolygonDepth(points, clipped, &clippedCount, true) == 0)
            return;
        eGML_Vector3* projected = ProjectVertices(p, target.projection, target.centre, target.nearZ,
                                                  target.farZ, clipped, nullptr, clippedCount);
        if (projected == nullptr || clippedCount < 3)
            return;
        if (culling != 0) {
            bool keep;
            if (whole) {
                const int orientation = eGML_Orientation(projected, clippedCount, 12);
                keep = culling == 1 ? orientation == 1 : orientation == 0;
            } else {
                std::int64_t area =
                    SignedArea2({projected[0].x, projected[0].y}, {projected[1].x, projected[1].y},
                                {projected[2].x, projected[2].y});
                if (flipped)
                    area = -area;
                keep = culling == 1 ? area > 0 : area <= 0;
            }
            if (!keep)
                return;
        }
        target.DrawPolygonEx(projected, clippedCount, 12, polyFlags, c);
    };
    // Corners and polygon points are gathered into an array of their own: the transformed
    // coordinates, the clipper and the projection each keep theirs.
    if (!indexed) {
        eGML_Vector3* gathered = scratch.gathered.Reserve(std::max<std::uint32_t>(elements, 3));
        if (gathered == nullptr)
            return;
        for (std::uint32_t i = 0; i < elements; ++i)
            gathered[i] = vertexAt(i);
        fill(gathered, elements, false, true, colour);
        return;
    }
    if (indexFormat & eGML_Primitive::IndexPairs)
        return;
    for (std::uint32_t k = 0; k < elements; ++k) {
        std::uint32_t v[3];
        const bool flipped = triangle(k, v);
        const eGML_Vector3 corners[3] = {vertexAt(v[0]), vertexAt(v[1]), vertexAt(v[2])};
        fill(corners, 3, flipped, false, colours.At(k, colour));
    }
}

} // namespace

void eGML_Bitmap::DrawPrimitive(eGML_Primitive* primitive, const eGML_Matrix3* m,
                                const eGML_Vector3* t, std::uint32_t flags) {
    RunPipeline(*this, primitive, Source::Transform3D, m, t, nullptr, nullptr, flags);
}

void eGML_Bitmap::DrawPrimitive2D(eGML_Primitive* primitive, const eGML_Matrix2* n,
                                  const eGML_Vector2* t, std::uint32_t flags) {
    RunPipeline(*this, primitive, Source::Transform2D, nullptr, nullptr, n, t, flags);
}

void eGML_Bitmap::DrawPrimitiveScreen(eGML_Primitive* primitive, std::uint32_t flags) {
    RunPipeline(*this, primitive, Source::Screen, nullptr, nullptr, nullptr, nullptr, flags);
}
