/*
 * Builds the map view on a ProgramBed whose core hands out one FlatMapControl, so tests can set
 * what the map answers and read what it was asked. The control turns pixels into degrees and back
 * with a linear formula, without drawing. The constructor passes the control in through the
 * factory, and the destructor tears the program down while the control is still held.
 */
#include "tests/support/ui/views/MapViewBed.h"

#include "navlib/RouteManagerImpl.h"
#include "navlib/TargetImpl.h"
#include "platform/modules/Commod02Library.h"
#include "tests/support/navlib/RecordingNavLibCore.h"

#include <cmath>

namespace test_support {

namespace {

std::string Flag(bool on) {
    return on ? "(1)" : "(0)";
}

} // namespace

// The recording facade with a real route manager for the document.
class MapViewCore : public RecordingNavLibCore {
public:
    bool mapOpen = false;
    bool isMapOpen() override { return mapOpen; }
    vexo::IntfPtr<RouteManagerImpl>&
    RouteManagerFactory(vexo::IntfPtr<RouteManagerImpl>& out) override {
        out = vexo::IntfPtr<RouteManagerImpl>(RouteManagerImplPtr(new RouteManagerImpl(nullptr)));
        return out;
    }
};

void FlatMapControl::setFollowPosition(bool on) {
    follow = on;
    calls.push_back("setFollowPosition" + Flag(on));
}
void FlatMapControl::setCentered(bool on) {
    centered = on;
    calls.push_back("setCentered" + Flag(on));
}
void FlatMapControl::setNorthUpBrowsing(bool on) {
    calls.push_back("setNorthUpBrowsing" + Flag(on));
}
void FlatMapControl::setNorthUpNavigating(bool on) {
    calls.push_back("setNorthUpNavigating" + Flag(on));
}
void FlatMapControl::set3DView(bool on) {
    view3D = on;
    calls.push_back("set3DView" + Flag(on));
}
void FlatMapControl::setAutoZoom(bool in2D, bool in3D) {
    // Only the 2D flag is kept for getAutoZoom; the log shows both, as in "setAutoZoom(1)(0)".
    autoZoom = in2D;
    calls.push_back("setAutoZoom" + Flag(in2D) + Flag(in3D));
}
void FlatMapControl::setInterpolation(bool on) {
    calls.push_back("setInterpolation" + Flag(on));
}
void FlatMapControl::setPositionAnchor(std::int32_t x, std::int32_t y) {
    calls.push_back("setPositionAnchor(" + std::to_string(x) + "," + std::to_string(y) + ")");
}
void FlatMapControl::setScale(double value) {
    scale = value;
    calls.push_back("setScale");
}

TargetHandle FlatMapControl::createTargetAtScreenPoint(const POINT& point) {
    calls.push_back("createTargetAtScreenPoint(" + std::to_string(point.x) + "," +
                    std::to_string(point.y) + ")");
    // The caller gets its own clone, or an empty handle when the test has set no target.
    return targetAtPoint ? targetAtPoint->clone() : TargetHandle();
}

GeoPointF FlatMapControl::screenToGeo(const POINT& point) {
    // Screen y grows downwards while latitude falls: with the defaults, pixel (10, 20) is 13.001,
    // 51.998.
    return GeoPointF{static_cast<float>(west + point.x * step),
                     static_cast<float>(north - point.y * step)};
}

POINT FlatMapControl::geoToScreen(const GeoPointF& point) {
    // floor, not a plain cast, which rounds towards zero: half a pixel left of west must give -1,
    // not 0.
    return POINT{static_cast<LONG>(std::floor((point.x - west) / step)),
                 static_cast<LONG>(std::floor((north - point.y) / step))};
}

bool FlatMapControl::isPointVisible(const GeoPointF& point) {
    const POINT p = geoToScreen(point);
    return p.x >= visible.left && p.x < visible.right && p.y >= visible.top && p.y < visible.bottom;
}

GeoPointF FlatMapControl::At(int x, int y) const {
    // Half a pixel in from the edge, so rounding to float cannot move the point into a neighbour:
    // near 52 floats lie about 0.000004 apart, against a margin of 0.00005.
    return GeoPointF{static_cast<float>(west + (x + 0.5) * step),
                     static_cast<float>(north - (y + 0.5) * step)};
}

MapViewBed::MapViewBed(bool withCompanion) : map_(new FlatMapControl), mapHandle_(map_) {
    vexo::RefCntPtr<MapControlImpl, vexo::MTModel> map = mapHandle_;
    bed_ = std::make_unique<ProgramBed>(
        "",
        [map](NavLibCorePtr& out, const std::uint32_t*) {
            auto* core = new MapViewCore;
            core->mapControl = map;
            out = NavLibCorePtr(core);
        },
        [withCompanion](TempDeviceRoot& root) {
            if (withCompanion)
                root.WriteHostFile(Commod02::kLibraryPath, "simulated");
        });
    view_ = dynamic_cast<CMapView*>(bed_->Frame()->GetMapView());
    // Drops the calls recorded while the program was being built, so tests see only their own.
    map_->calls.clear();
}

MapViewBed::~MapViewBed() {
    // The program goes first, so nothing the view does while closing can leave the global scroll
    // mode set for the next test.
    bed_.reset();
    g_scrollMode = 0;
}

void MapViewBed::SetMapOpen(bool open) {
    // Without a core of this kind the call does nothing.
    if (auto* core = dynamic_cast<MapViewCore*>(Document().GetNavLibCore().get()))
        core->mapOpen = open;
}

void MapViewBed::AddRouteTarget(const GeoPointF& point) {
    TargetHandle target = TargetImpl::Make(nullptr);
    target->setCoordinates(point);
    Document().GetRouteManager()->addTarget(target);
}

} // namespace test_support
