#pragma once
// The counted link from the objects a dataset made back to the dataset. The dataset
// clears it when it is destroyed and counts a new generation at every open and close, so
// an object made before answers empty instead of reading another map's data or freed
// memory. Read and changed under the map-data lock.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"

#include <cstdint>

class MapDataset;

struct DatasetLink {
    MapDataset* dataset = nullptr;
    std::uint32_t generation = 0;
    // The count record of the dataset's counted pointer (CreateDatasets sets it), through
    // which an object takes a reference for the length of a lookup.
    vexo::RefCntRep<MapDataset, vexo::MTModel>* counted = nullptr;
};

using DatasetLinkPtr = vexo::RefCntPtr<DatasetLink, vexo::MTModel>;
