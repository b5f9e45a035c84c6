#include "tools/maprender/MapFrame.h"

#include "maprender/IMapDrawer.h"
#include "maprender/LinearProjection.h"
#include "maprender/MapDrawTarget.h"
#include "maprender/PerspectiveProjection.h"
#include "navlib/geometry/CoordinateConversions.h"
#include "tools/png/Rgb565Png.h"

#include <cmath>
#include <vector>

namespace {

// The flat projection spans the whole world; the view only moves its centre.
constexpr GeoRect kWorld{-180000000, -90000000, 180000000, 90000000};

bool Inside(const GeoRectF& bounds, GeoPointF point) {
    GeoRectF box = bounds;
    box.Normalize();
    return box.x0 <= point.x && point.x <= box.x1 && box.y0 <= point.y && point.y <= box.y1;
}

} // namespace

MapFrame::MapFrame(int width, int height)
    : width_(width), height_(height), parameters_(new MapViewParameters()) {
    // An off-screen paint: drawn to its end whatever input arrives.
    parameters_->noAbortOnInput = 1;
    if (width > 0 && height > 0)
        CreateDibSurface(picture_, nullptr, width, height);
}

std::unique_ptr<MapProjection> MapFrame::MakeProjection(const View& view, int width, int height) {
    if (!(view.scale > 0.0) || !std::isfinite(view.scale) || width <= 0 || height <= 0)
        return nullptr;
    auto flat = std::make_unique<LinearProjection>(kWorld);
    flat->SetViewport(width, height);
    flat->SetCenter(DegreesToMicroDegrees(view.centre));
    flat->SetScale(view.scale);
    if (view.tilt == 0)
        return flat;
    auto tilted = std::make_unique<PerspectiveProjection>(std::move(flat));
    if (!tilted->SetTilt(view.tilt))
        return nullptr;
    return tilted;
}

MapFrame::Result MapFrame::Draw(IMapDrawer& drawer, const View& view, IMapDrawCallback* callback) {
    if (picture_.IsEmpty())
        return Result::NoPicture;
    GeoRectF bounds{0, 0, 0, 0};
    if (!drawer.IsMapLoaded() || !drawer.GetMapBounds(bounds))
        return Result::NoMap;
    if (!Inside(bounds, view.centre))
        return Result::OutsideMap;
    std::unique_ptr<MapProjection> projection = MakeProjection(view, width_, height_);
    if (projection == nullptr)
        return Result::BadView;
    const float scale = static_cast<float>(projection->GetScale());
    drawer.SetNightMode(scale, view.night);

    const RECT client{0, 0, width_, height_};
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    FillRect(picture_->GetMemoryDC(), &client, white);
    bool drawn = false;
    {
        // A full redraw: the names of the previous frame are dropped.
        std::unique_ptr<MapDrawTarget> target = CreateMapDrawTarget(
            parameters_, picture_->GetMemoryDC(), nullptr, client, *projection, nullptr, 1);
        if (target == nullptr)
            return Result::NoPicture;
        // Without a callback the frame takes part in nothing: every object is drawn.
        drawn = drawer.Draw(*target, scale, callback);
        // The target puts the frame, names included, onto the picture as it goes.
    }
    return drawn ? Result::Drawn : Result::NotDrawn;
}

std::uint16_t MapFrame::Pixel(int x, int y) const {
    if (picture_.IsEmpty() || x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    const auto* row = static_cast<const std::uint16_t*>(picture_->Bits()) +
                      static_cast<std::size_t>(y) * static_cast<std::size_t>(picture_->GetWidth());
    return row[x];
}

bool MapFrame::WritePng(const std::string& path, std::string& error) const {
    if (picture_.IsEmpty()) {
        error = "no picture";
        return false;
    }
    return WriteRgb565Png(
        path, width_, height_, [this](int x, int y) { return Pixel(x, y); }, error);
}

const char* MapFrame::ResultText(Result result) {
    switch (result) {
    case Result::Drawn:
        return "drawn";
    case Result::NoPicture:
        return "cannot make a picture of that size";
    case Result::NoMap:
        return "no map is open";
    case Result::OutsideMap:
        return "the position lies outside the map";
    case Result::BadView:
        return "the scale or the tilt cannot be shown";
    case Result::NotDrawn:
        return "the map has nothing to draw at that scale";
    }
    return "not drawn";
}
