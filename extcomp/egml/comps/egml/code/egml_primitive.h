#pragma once
// A drawable batch of vertices: coordinates and optional per-vertex attributes,
// transformed coordinates, indices and element colours, with the vertex format and how
// far the arrays are valid. Filled between Lock and Unlock, drawn with a bitmap's
// DrawPrimitive, DrawPrimitive2D or DrawPrimitiveScreen.

#include "extcomp/egml/comps/egml/code/egml.h"

#include <cstdint>
#include <vector>

class eGML_Screen;

class eGML_Primitive {
public:
    static constexpr int ArrayTypes = 7;
    enum : int {
        Coordinates = 0,
        Attributes = 1,
        Extra = 2,
        Transformed = 3,
        Indices = 4,
        ElementColours = 5,
        ExtraVertex = 6,
    };
    // Vertex flags.
    enum : std::uint32_t {
        Vertex2D = 1,
        Vertex3D = 3,
        VertexColour = 4,
        VertexExtraArray = 8,
        VertexTexture = 16,
        VertexLarge = 32,
        VertexPacked = 64,
    };
    // Index formats.
    enum : std::uint32_t {
        IndexTriangles = 32,
        IndexPairs = 64,
        IndexStrip = 128,
        IndexFan = 256,
    };
    // State bits.
    enum : std::uint32_t {
        StateComplete = 1,
        StateWriting = 2,
        StateTransformed = 4,
        StateTransformed3D = 8,
        StateProjected = 16,
        StateElementColours = 0x200,
    };

    eGML_Primitive(eGML_Screen* owner, std::uint32_t vertexFlags, std::uint16_t vertexCount);
    virtual ~eGML_Primitive();
    eGML_Primitive(const eGML_Primitive&) = delete;
    eGML_Primitive& operator=(const eGML_Primitive&) = delete;

    // The coordinates to draw: the transformed array (stride 12) when state bits 2 or 3 say
    // it holds them, else the coordinate array (stride: the vertex size).
    virtual const void* GetCoordinates(std::uint32_t* stride);
    void Release() { delete this; }

    // False for a type outside 0..6 (reported), a type this primitive has no element size
    // for, a count beyond 65535, or memory that cannot be had. Every array keeps its own
    // capacity, so growing one never leaves another too small.
    bool AllocateArray(int type, std::uint32_t count, std::uint32_t indexFlags = 0);
    // Mode 1 reads; any other mode on the coordinates marks them as being written.
    void* Lock(int type, std::uint32_t mode);
    // Answers the lock count before the call; unlocking written coordinates leaves only
    // the complete bit.
    std::uint32_t Unlock(int type);
    void* GetArray(int type, std::uint32_t requiredFlags = 0);
    bool HasArray(int type, std::uint32_t minimumCount, std::uint32_t requiredFlags = 0) const;
    std::uint16_t GetCount(int type) const;
    bool Is3D() const;

    // This primitive's array of the type becomes the one of `from`, which keeps owning it;
    // the array drops out (DropShares) when `from` is destroyed. A primitive shares from one
    // source only: false for another source, the primitive itself or an illegal type.
    bool ShareArray(int type, eGML_Primitive& from);
    // Called by the source when it is destroyed: every shared array is dropped and the
    // vertex count falls back to the coordinate count. A call from a primitive that is not
    // the source is reported; the shares are dropped all the same.
    void DropShares(eGML_Primitive* from);

    std::uint32_t VertexSize() const { return elementSize[Coordinates]; }
    // The index format flag of the index array (32, 64, 128 or 256), 0 without one.
    std::uint32_t IndexFormat() const { return state & 0x1E0; }

    std::uint32_t vertexFlags;
    eGML_Screen* owner;
    std::uint32_t state = 0;
    std::uint32_t lockMode = 0;
    std::uint32_t lockCount = 0;
    std::uint8_t* arrays[ArrayTypes] = {};
    std::uint8_t elementSize[ArrayTypes] = {};
    std::uint16_t count[ArrayTypes] = {};
    std::uint32_t capacity[ArrayTypes] = {};
    std::uint8_t shared[ArrayTypes] = {}; // 1: the array belongs to `source`
    std::uint16_t vertexCount;
    std::uint16_t vertexCapacity;
    eGML_Primitive* source = nullptr;
    std::vector<eGML_Primitive*> sharers;

private:
    bool CheckType(int type) const;
    bool Replace(int type, std::size_t entries);
};

// The library-wide arrays the pipeline transforms and projects into (entries of three
// 16.16 values, stride 12). Null when memory runs out.
eGML_Vector3* eGML_TransformArray(std::uint32_t count);
eGML_Vector3* eGML_ProjectionArray(std::uint32_t count);

// out[i] = M v[i] + t; 2D vertices count as z = 0. Answers the transform array.
eGML_Vector3* TransformVertices(eGML_Primitive& primitive, const eGML_Matrix3& m,
                                const eGML_Vector3& t);
// out[i] = N v[i] + t (x and y; z is not written). Answers the transform array.
eGML_Vector3* TransformVertices2D(eGML_Primitive& primitive, const eGML_Matrix2& n,
                                  const eGML_Vector2& t);
// Perspective projection of count points; points outside near..far get z' = 0 and keep
// their x and y. output null: the projection array. Answers the output.
eGML_Vector3* ProjectVertices(eGML_Primitive* primitive, const eGML_Matrix3& p,
                              const eGML_Fixed* centre, eGML_Fixed nearZ, eGML_Fixed farZ,
                              const eGML_Vector3* input, eGML_Vector3* output, std::uint32_t count);
// Twice the signed area of a triangle, each difference shifted by 8 before its product.
std::int64_t SignedArea2(const eGML_Vector2& a, const eGML_Vector2& b, const eGML_Vector2& c);
