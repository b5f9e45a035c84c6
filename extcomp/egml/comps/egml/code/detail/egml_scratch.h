#pragma once
// Grow-only scratch arrays shared by the whole library, so that drawing allocates nothing
// once the arrays are large enough. Growing drops the old contents.

#include "extcomp/egml/comps/egml/code/detail/egml_raster.h"
#include "extcomp/egml/comps/egml/code/egml.h"

#include <cstddef>
#include <memory>
#include <new>

template <class T> class eGML_ScratchArray {
public:
    // Room for at least count entries (contents not kept when it grows); null when the
    // memory cannot be had.
    T* Reserve(std::size_t count) {
        if (count > capacity_ || !data_) {
            std::size_t room = capacity_ == 0 ? 16 : capacity_;
            while (room < count)
                room *= 2;
            data_.reset();
            capacity_ = 0;
            data_.reset(new (std::nothrow) T[room]);
            if (!data_)
                return nullptr;
            capacity_ = room;
        }
        return data_.get();
    }
    void Free() {
        data_.reset();
        capacity_ = 0;
    }
    std::size_t Capacity() const { return capacity_; }

private:
    std::unique_ptr<T[]> data_;
    std::size_t capacity_ = 0;
};

// The scratch arrays of the library: the two vertex transform arrays of the primitive
// pipeline, the two point lists of the polygon clipper, the copy an outline grows in and
// the edge arrays of the polygon fills.
struct eGML_LibraryScratch {
    eGML_ScratchArray<eGML_Vector3> transform[2];
    eGML_ScratchArray<eGML_Vector2> clipPoints[2];
    eGML_ScratchArray<eGML_Vector2> grownPoints;
    eGML_ScratchArray<eGML_PlainEdge> plainEdges;
    eGML_ScratchArray<eGML_ChainStart> chainStarts;
    eGML_ScratchArray<eGML_ActiveNode> activeNodes;
    eGML_ScratchArray<eGML_AAEdge> aaEdges;
    eGML_ScratchArray<eGML_AAEdge*> aaBuckets;
    // The primitive pipeline's gathered corners (flat and 3D) and depth-clipped points.
    eGML_ScratchArray<eGML_Vector2> flatPoints;
    eGML_ScratchArray<eGML_Vector3> gathered;
    eGML_ScratchArray<eGML_Vector3> depthClipped;

    bool Create();
    void Free();
};

// The library's scratch arrays (created and freed with the instance).
eGML_LibraryScratch& eGML_Scratch();
