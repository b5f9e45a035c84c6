// Adds the bytes as an overlay map (".ovm" container) to a map engine whose base map, the
// fixture town, is open (written once), then queries the merged objects of the town, the
// nearest object, each overlay object and the overlay's names, and removes the overlay.
#include "fuzz/FuzzInputs.h"
#include "mapdata/overmap/OvermapEngine.h"
#include "tests/support/mapdata/AnyStyleSetFactory.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempDeviceRoot root;
    static AnyStyleSetFactory styles;
    static const OvermapEnginePtr engine = [] {
        const FixtureMapWriter base(fuzzinputs::Town());
        base.WriteFolder(root, L"\\Maps\\Bramwick");
        BlockCachePtr cache;
        CreateBlockCache(cache, 2048);
        OvermapEnginePtr made;
        CreateOvermapEngine(made, cache, &styles);
        if (!made.IsEmpty() &&
            !made->OpenMap((L"\\Maps\\Bramwick\\" + base.LevelFileName()).c_str(), 0))
            made = OvermapEnginePtr();
        return made;
    }();
    if (engine.IsEmpty())
        return 0;
    root.WriteHostFile(L"\\poi\\Fuzz\\Fuzz.ovm",
                       std::string_view(reinterpret_cast<const char*>(data), size));
    if (engine->AddOverlayMap(L"\\poi\\Fuzz\\Fuzz.ovm")) {
        const GeoRectF town{13.38f, 52.49f, 13.52f, 52.54f};
        IMapObjectIteratorPtr it;
        engine->GetRetrievalEngine(0.0f, nullptr)->QueryObjects(it, town, 0, 0);
        for (int n = 0; !it.IsEmpty() && it->IsValid() && n < 64; ++n) {
            MapObjectPtr object;
            it->Current(object);
            if (!object.IsEmpty()) {
                MapObjectPtr overlay;
                engine->CreateOverlayMapObject(overlay, object->GetId());
            }
            if (!it->Next())
                break;
        }
        engine->FindNearestObject(town, 1.0f, 0xFFFF);
        NameResultIteratorPtr names;
        engine->SearchNamesInRect(names, SearchScope(), &town, L"M");
        engine->RemoveAllOverlayMaps();
    }
    return 0;
}
