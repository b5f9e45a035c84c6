// Background layers: an iso level file loaded as the map set loads it, then every cell
// of its extent drawn into a small bitmap as the map drawing does at small scales.
#include "mapdata/mapset/IsoLevelList.h"
#include "maprender/DrawBackgroundLayer.h"
#include "maprender/LinearProjection.h"
#include "navlib/geometry/CoordinateConversions.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempDeviceRoot root;
    static BlockCachePtr cache = [] {
        BlockCachePtr c;
        CreateBlockCache(c, 1024);
        return c;
    }();
    root.WriteHostFile(L"\\m\\x.iso", std::string_view(reinterpret_cast<const char*>(data), size));
    IsoLevelList list(cache);
    if (!list.Add(L"\\m\\x.iso", 1))
        return 0;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 64, -64, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib);
    // The whole extent in view.
    const GeoRectF& bounds = list.Levels().front().layer->Bounds();
    LinearProjection projection(GeoRect{-180000000, -90000000, 180000000, 90000000});
    projection.SetViewport(64, 64);
    projection.SetCenter(DegreesToMicroDegrees(bounds.Center()));
    const double span = std::max<double>(bounds.x1 - bounds.x0, bounds.y1 - bounds.y0);
    projection.SetScale(std::clamp(span * 111143.0 / 64.0, 1.0, 100000.0));
    DrawBackgroundLayer(list, dc, RECT{0, 0, 63, 63}, 2.0f, projection);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(dib);
    return 0;
}
