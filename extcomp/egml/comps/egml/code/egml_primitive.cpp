#include "extcomp/egml/comps/egml/code/egml_primitive.h"

#include "extcomp/egml/comps/egml/code/detail/egml_report.h"
#include "extcomp/egml/comps/egml/code/detail/egml_scratch.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr char reportSource[] = "egml_primitive";

std::uint8_t AttributeSize(std::uint32_t flags) {
    switch (flags & (eGML_Primitive::VertexColour | eGML_Primitive::VertexTexture |
                     eGML_Primitive::VertexLarge)) {
    case 4:
        return 4;
    case 16:
        return 8;
    case 4 + 16:
        return 12;
    case 16 + 32:
    case 4 + 16 + 32:
        return 20;
    default:
        return 0;
    }
}

bool PerVertex(int type) {
    return type <= 3 || type == 6;
}

eGML_Fixed Mul(eGML_Fixed a, eGML_Fixed b) {
    return eGML_FixedMul(a, b);
}

} // namespace

eGML_Primitive::eGML_Primitive(eGML_Screen* newOwner, std::uint32_t flags, std::uint16_t vertices)
    : vertexFlags(flags), owner(newOwner), vertexCount(vertices), vertexCapacity(vertices) {
    const bool threeD = (flags & 3) == 3;
    const bool packed = (flags & VertexPacked) != 0;
    elementSize[Coordinates] =
        static_cast<std::uint8_t>(packed ? (threeD ? 6 : 4) : (threeD ? 12 : 8));
    elementSize[Attributes] = AttributeSize(flags);
    elementSize[Extra] = 12;
    elementSize[Transformed] = 12;
    elementSize[Indices] = 2;
    elementSize[ElementColours] = 4;
    elementSize[ExtraVertex] = 12;
    Replace(Coordinates, vertices);
    count[Coordinates] = vertices;
    if (elementSize[Attributes] != 0) {
        Replace(Attributes, vertices);
        count[Attributes] = vertices;
    }
    if (flags & VertexExtraArray) {
        Replace(Extra, vertices);
        count[Extra] = vertices;
    }
}

eGML_Primitive::~eGML_Primitive() {
    EGML_ASSERT(lockCount == 0, "locked buffer destroyed (lockcount=%d)",
                static_cast<int>(lockCount));
    if (source != nullptr)
        std::erase(source->sharers, this);
    for (int type = 0; type < ArrayTypes; ++type) {
        if (shared[type] == 0)
            std::free(arrays[type]);
        arrays[type] = nullptr;
    }
    // Dropping its shares never touches this primitive's list: the sharer only clears its
    // own fields.
    for (eGML_Primitive* sharer : sharers)
        sharer->DropShares(this);
    sharers.clear();
}

bool eGML_Primitive::ShareArray(int type, eGML_Primitive& from) {
    if (!CheckType(type) || &from == this || (source != nullptr && source != &from))
        return false;
    if (shared[type] == 0)
        std::free(arrays[type]);
    arrays[type] = from.arrays[type];
    capacity[type] = from.capacity[type];
    count[type] = from.count[type];
    elementSize[type] = from.elementSize[type];
    shared[type] = 1;
    if (source == nullptr) {
        source = &from;
        from.sharers.push_back(this);
    }
    return true;
}

void eGML_Primitive::DropShares(eGML_Primitive* from) {
    EGML_ASSERT(source == from, "Primitive recived DropShares from unknown source (%p)",
                static_cast<void*>(from));
    source = nullptr;
    for (int type = 0; type < ArrayTypes; ++type) {
        if (shared[type] == 0)
            continue;
        arrays[type] = nullptr;
        capacity[type] = 0;
        shared[type] = 0;
    }
    vertexCount = count[Coordinates];
}

bool eGML_Primitive::CheckType(int type) const {
    // An illegal type would index past the array tables: refused after the report.
    return EGML_ASSERT(type >= 0 && type < ArrayTypes, "Illegal type %d", type);
}

bool eGML_Primitive::Replace(int type, std::size_t entries) {
    // A shared array belongs to the source: a new one of this primitive's own replaces it.
    if (shared[type] == 0)
        std::free(arrays[type]);
    shared[type] = 0;
    arrays[type] = nullptr;
    capacity[type] = 0;
    const std::size_t bytes = entries * elementSize[type];
    if (bytes == 0)
        return entries == 0;
    arrays[type] = static_cast<std::uint8_t*>(std::calloc(entries, elementSize[type]));
    if (arrays[type] == nullptr)
        return false;
    capacity[type] = static_cast<std::uint32_t>(entries);
    return true;
}

const void* eGML_Primitive::GetCoordinates(std::uint32_t* stride) {
    if (state & (StateTransformed | StateTransformed3D)) {
        *stride = 12;
        return arrays[Transformed];
    }
    *stride = elementSize[Coordinates];
    return arrays[Coordinates];
}

bool eGML_Primitive::AllocateArray(int type, std::uint32_t n, std::uint32_t indexFlags) {
    if (!CheckType(type) || n > 0xFFFF)
        return false;
    if (type == Indices) {
        state |= indexFlags & 0x1E0;
        elementSize[Indices] = indexFlags & IndexTriangles ? 6 : indexFlags & IndexPairs ? 4 : 2;
        const bool strip = (indexFlags & (IndexStrip | IndexFan)) != 0;
        count[Indices] = 0;
        if (!Replace(Indices, std::size_t{n} + (strip ? 2 : 0)))
            return false;
        count[Indices] = static_cast<std::uint16_t>(n);
        return true;
    }
    if (type == ElementColours) {
        state |= StateElementColours;
        count[ElementColours] = 0;
        if (!Replace(ElementColours, n))
            return false;
        count[ElementColours] = static_cast<std::uint16_t>(n);
        return true;
    }
    if (elementSize[type] == 0)
        return false;
    if (arrays[type] == nullptr || n > capacity[type]) {
        count[type] = 0;
        if (!Replace(type, n))
            return false;
    }
    count[type] = static_cast<std::uint16_t>(n);
    vertexCount = static_cast<std::uint16_t>(n);
    if (PerVertex(type) && n > vertexCapacity)
        vertexCapacity = static_cast<std::uint16_t>(n);
    return true;
}

void* eGML_Primitive::Lock(int type, std::uint32_t mode) {
    if (!CheckType(type))
        return nullptr;
    ++lockCount;
    lockMode = mode;
    if (mode != 1 && type == Coordinates)
        state |= StateWriting;
    return arrays[type];
}

std::uint32_t eGML_Primitive::Unlock(int type) {
    if (!CheckType(type))
        return lockCount;
    if (lockMode != 1 && type == Coordinates)
        state = (state & ~std::uint32_t{0x1F}) | StateComplete;
    const std::uint32_t before = lockCount;
    if (lockCount > 0)
        --lockCount;
    return before;
}

void* eGML_Primitive::GetArray(int type, std::uint32_t requiredFlags) {
    if (!CheckType(type))
        return nullptr;
    if (requiredFlags == 0 || type != Attributes)
        return arrays[type];
    EGML_ASSERT((vertexFlags & requiredFlags) == requiredFlags, "Buffer not available");
    if ((requiredFlags & VertexTexture) && (vertexFlags & VertexColour) && arrays[type] != nullptr)
        return arrays[type] + 4;
    return arrays[type];
}

bool eGML_Primitive::HasArray(int type, std::uint32_t minimumCount,
                              std::uint32_t requiredFlags) const {
    if (!CheckType(type) || arrays[type] == nullptr || count[type] < minimumCount)
        return false;
    if (requiredFlags != 0)
        return ((type == Attributes ? vertexFlags : state) & requiredFlags) != 0;
    return true;
}

std::uint16_t eGML_Primitive::GetCount(int type) const {
    return CheckType(type) ? count[type] : 0;
}

bool eGML_Primitive::Is3D() const {
    if (state & (StateTransformed | StateTransformed3D))
        return (state & StateTransformed3D) != 0;
    return (vertexFlags & 2) != 0;
}

// ---------------------------------------------------------------------------
// Transforms.

eGML_Vector3* eGML_TransformArray(std::uint32_t n) {
    return eGML_Scratch().transform[0].Reserve(n);
}
eGML_Vector3* eGML_ProjectionArray(std::uint32_t n) {
    return eGML_Scratch().transform[1].Reserve(n);
}

namespace {

eGML_Vector3 ReadVertex(const eGML_Primitive& p, std::uint32_t i) {
    eGML_Vector3 v{0, 0, 0};
    const std::uint32_t size = p.elementSize[eGML_Primitive::Coordinates];
    std::memcpy(&v, p.arrays[eGML_Primitive::Coordinates] + std::size_t(i) * size,
                size >= 12 ? 12 : 8);
    return v;
}

} // namespace

eGML_Vector3* TransformVertices(eGML_Primitive& p, const eGML_Matrix3& m, const eGML_Vector3& t) {
    eGML_Vector3* out = eGML_TransformArray(p.vertexCount);
    if (out == nullptr || p.arrays[eGML_Primitive::Coordinates] == nullptr)
        return nullptr;
    const std::uint32_t n = std::min<std::uint32_t>(p.vertexCount, p.capacity[0]);
    for (std::uint32_t i = 0; i < n; ++i) {
        const eGML_Vector3 v = ReadVertex(p, i);
        out[i].x = Mul(m.m[0][0], v.x) + Mul(m.m[0][1], v.y) + Mul(m.m[0][2], v.z) + t.x;
        out[i].y = Mul(m.m[1][0], v.x) + Mul(m.m[1][1], v.y) + Mul(m.m[1][2], v.z) + t.y;
        out[i].z = Mul(m.m[2][0], v.x) + Mul(m.m[2][1], v.y) + Mul(m.m[2][2], v.z) + t.z;
    }
    return out;
}

eGML_Vector3* TransformVertices2D(eGML_Primitive& p, const eGML_Matrix2& nm,
                                  const eGML_Vector2& t) {
    eGML_Vector3* out = eGML_TransformArray(p.vertexCount);
    if (out == nullptr || p.arrays[eGML_Primitive::Coordinates] == nullptr)
        return nullptr;
    const std::uint32_t n = std::min<std::uint32_t>(p.vertexCount, p.capacity[0]);
    for (std::uint32_t i = 0; i < n; ++i) {
        const eGML_Vector3 v = ReadVertex(p, i);
        out[i].x = Mul(nm.m[0][0], v.x) + Mul(nm.m[0][1], v.y) + t.x;
        out[i].y = Mul(nm.m[1][0], v.x) + Mul(nm.m[1][1], v.y) + t.y;
    }
    return out;
}

eGML_Vector3* ProjectVertices(eGML_Primitive* primitive, const eGML_Matrix3& pm,
                              const eGML_Fixed* centre, eGML_Fixed nearZ, eGML_Fixed farZ,
                              const eGML_Vector3* input, eGML_Vector3* output, std::uint32_t n) {
    if (output == nullptr)
        output = eGML_ProjectionArray(n);
    if (output == nullptr)
        return nullptr;
    for (std::uint32_t i = 0; i < n; ++i) {
        const eGML_Vector3 v = input[i];
        if (v.z < nearZ || v.z > farZ) {
            output[i].z = 0;
            continue;
        }
        std::int64_t w = (std::int64_t{pm.m[2][2]} * v.z) >> 16;
        if (w == 0)
            w = 1;
        output[i].x = static_cast<eGML_Fixed>(
            ((std::int64_t{pm.m[0][0]} * ((std::int64_t{v.x} << 16) / w)) >> 16) + centre[0]);
        output[i].y = static_cast<eGML_Fixed>(
            ((std::int64_t{pm.m[1][1]} * ((std::int64_t{v.y} << 16) / w)) >> 16) + centre[1]);
        output[i].z = static_cast<eGML_Fixed>((std::int64_t{1} << 32) / w);
    }
    if (primitive != nullptr)
        primitive->state |= eGML_Primitive::StateProjected;
    return output;
}

std::int64_t SignedArea2(const eGML_Vector2& a, const eGML_Vector2& b, const eGML_Vector2& c) {
    const std::int64_t first =
        (((std::int64_t{c.y} - a.y) >> 8) * ((std::int64_t{b.x} - a.x) >> 8)) >> 16;
    const std::int64_t second =
        (((std::int64_t{b.y} - a.y) >> 8) * ((std::int64_t{c.x} - a.x) >> 8)) >> 16;
    return first - second;
}
