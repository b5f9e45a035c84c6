#include "maprender/BrushCache.h"

GdiObjectCache<SolidBrushTraits>& BrushCache::Instance() {
    static GdiObjectCache<SolidBrushTraits> cache(Capacity);
    return cache;
}
