#include "maprender/MapViewState.h"

#include "framework/core/NullLock.h"
#include "maprender/AngleUnit.h"
#include "maprender/LinearProjection.h"
#include "maprender/PerspectiveProjection.h"
#include "maprender/detail/SaturatingMath.h"
#include "navlib/geometry/CoordinateConversions.h"

#include <algorithm>
#include <cmath>

using maprender_detail::SaturateToInt32;
using maprender_detail::TruncateToInt32;

namespace {

// The events of a view fire inside its operations, which the view transform already
// holds its lock around; the events themselves lock nothing.
template <class Arg> void Fire(vexo::Event<Arg>* event, const vexo::EventValue<Arg>& argument) {
    if (event != nullptr) {
        NullLock none;
        event->fire(&argument, none);
    }
}

// The middle of a rectangle: each difference halved by signed division.
GeoPoint Middle(const GeoRect& rect) {
    return GeoPoint{SaturateToInt32(rect.x0 + (std::int64_t{rect.x1} - rect.x0) / 2),
                    SaturateToInt32(rect.y0 + (std::int64_t{rect.y1} - rect.y0) / 2)};
}

std::uint32_t ScrollWord(double position, double page) {
    auto clamp16 = [](double value) {
        // Truncated toward zero, then held to what a signed 16-bit field can carry.
        return static_cast<std::uint32_t>(std::clamp(TruncateToInt32(value), 0, 32767));
    };
    return clamp16(position) | (clamp16(page) << 16);
}

} // namespace

MapViewState::MapViewState(const GeoRect& world) : world_(world) {
    vexo::Event<void>::create(viewChanged_);
    vexo::Event<MapProjection*>::create(projectionChanged_);
    vexo::Event<GeoPoint>::create(centerChanged_);
    vexo::Event<double>::create(scaleChanged_);
    vexo::Event<ScrollInfoWords>::create(scrollInfoChanged_);
    vexo::Event<double>::create(headingChanged_);
    auto projection = std::make_unique<LinearProjection>(world);
    // The stored world is the projection's, normalised.
    world_ = projection->GetWorldRect();
    SetProjection(std::move(projection));
}

MapViewState::~MapViewState() {
    projection_.reset();
    vexo::Event<double>::destroy(headingChanged_);
    vexo::Event<ScrollInfoWords>::destroy(scrollInfoChanged_);
    vexo::Event<double>::destroy(scaleChanged_);
    vexo::Event<GeoPoint>::destroy(centerChanged_);
    vexo::Event<MapProjection*>::destroy(projectionChanged_);
    vexo::Event<void>::destroy(viewChanged_);
}

PixelPoint MapViewState::GeoToPixel(const GeoPoint& point) {
    return DividePointBy100(projection_->GeoToScreen(point));
}

GeoPoint MapViewState::PixelToGeo(const PixelPoint& pixel) {
    return projection_->ScreenToGeo(PixelToScreen(pixel));
}

GeoRect MapViewState::GetWorldRect() {
    return projection_->GetWorldRect();
}

void MapViewState::SetScale(double metresPerPixel) {
    projection_->SetScale(metresPerPixel);
    FireUsualEvents();
    Fire(scaleChanged_, projection_->GetScale());
    FireScrollInfo();
}

double MapViewState::GetScale() {
    return projection_->GetScale();
}

void MapViewState::SetCenter(const GeoPoint& center) {
    projection_->SetCenter(center);
    FireUsualEvents();
    FireScrollInfo();
    Fire(centerChanged_, projection_->GetCenter());
}

GeoPoint MapViewState::GetCenter() {
    return projection_->GetCenter();
}

void MapViewState::SetHeading(double heading) {
    projection_->SetHeading(heading);
    FireUsualEvents();
    FireScrollInfo();
    Fire(headingChanged_, projection_->GetHeading());
}

double MapViewState::GetHeading() {
    return projection_->GetHeading();
}

void MapViewState::SetProjection(std::unique_ptr<MapProjection> projection) {
    if (projection == nullptr) {
        return;
    }
    if (projection.get() == projection_.get()) {
        // Already ours: keep the one ownership.
        (void)projection.release();
        return;
    }
    if (projection_ != nullptr) {
        projection->SetScale(projection_->GetScale());
        projection->SetCenter(projection_->GetCenter());
        projection->SetViewport(width_, height_);
        world_ = projection->GetWorldRect();
    } else {
        projection->SetScale(1.0);
        projection->SetCenter(GeoPoint{0, 0});
        projection->SetViewport(1, 1);
    }
    projection_ = std::move(projection);
    FireUsualEvents();
    FireScrollInfo();
}

void MapViewState::SetViewportSize(std::int32_t width, std::int32_t height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    projection_->SetViewport(width_, height_);
    FireUsualEvents();
    FireScrollInfo();
}

ViewportSize MapViewState::GetViewportSize() {
    return ViewportSize{width_, height_};
}

void MapViewState::ZoomIn() {
    projection_->SetScale(projection_->GetScale() * 0.5);
    FireUsualEvents();
    Fire(scaleChanged_, projection_->GetScale());
    FireScrollInfo();
}

void MapViewState::ZoomOut() {
    projection_->SetScale(projection_->GetScale() * 2.0);
    // The whole world fits with room to spare: show it in the middle.
    if (ClassifyCorners(world_) == Fit::Inside) {
        projection_->SetCenter(Middle(world_));
    }
    FireUsualEvents();
    Fire(scaleChanged_, projection_->GetScale());
    FireScrollInfo();
}

MapViewState::Fit MapViewState::ClassifyCorners(const GeoRect& rect) const {
    const ViewportSize viewport = projection_->GetViewport();
    const std::int64_t w = std::int64_t{viewport.width} * 100;
    const std::int64_t h = std::int64_t{viewport.height} * 100;
    const GeoPoint corners[4] = {
        {rect.x0, rect.y0}, {rect.x1, rect.y0}, {rect.x0, rect.y1}, {rect.x1, rect.y1}};
    Fit fit = Fit::Inside;
    for (const GeoPoint& corner : corners) {
        const ScreenPoint p = projection_->GeoToScreen(corner);
        if (p.x < 0 || p.y < 0 || p.x > w || p.y > h) {
            return Fit::Outside;
        }
        if (p.x == 0 || p.y == 0 || p.x == w || p.y == h) {
            fit = Fit::Edge;
        }
    }
    return fit;
}

void MapViewState::ZoomToRect(const GeoRect& rect) {
    projection_->SetCenter(Middle(rect));
    // Grow until all four corners are inside. A rectangle that never fits (a scale that no
    // longer changes, a degenerate projection) stops after a bounded number of doublings.
    for (int step = 0; step < kMaxGrowSteps && ClassifyCorners(rect) != Fit::Inside; ++step) {
        projection_->SetScale(projection_->GetScale() * 2.0);
    }
    // Narrow: halve towards the smallest scale at which the corners still fit, ending as
    // soon as a corner lies exactly on the border with none outside.
    double fitting = projection_->GetScale();
    double trial = fitting * 0.5;
    for (int step = 0; step < kMaxNarrowSteps && trial > 0.0; ++step) {
        projection_->SetScale(trial);
        const Fit fit = ClassifyCorners(rect);
        if (fit == Fit::Inside) {
            fitting = trial;
            trial *= 0.5;
        } else if (fit == Fit::Outside) {
            trial = (trial + fitting) * 0.5;
        } else {
            break;
        }
    }
    FireUsualEvents();
    Fire(scaleChanged_, projection_->GetScale());
    FireScrollInfo();
    Fire(centerChanged_, projection_->GetCenter());
}

GeoRect MapViewState::GetVisibleArea() {
    const ViewportSize viewport = projection_->GetViewport();
    const std::int32_t top =
        SaturateToInt32((std::int64_t{std::max(projection_->GetHorizonRow(), 0)} + 1) * 100);
    const std::int32_t right = SaturateToInt32(std::int64_t{viewport.width} * 100 - 100);
    const std::int32_t bottom = SaturateToInt32(std::int64_t{viewport.height} * 100 - 100);
    const ScreenPoint samples[4] = {{0, top}, {0, bottom}, {right, top}, {right, bottom}};
    GeoPoint first = projection_->ScreenToGeo(samples[0]);
    GeoRect box{first.x, first.y, first.x, first.y};
    for (const ScreenPoint& s : samples) {
        const GeoPoint g = projection_->ScreenToGeo(s);
        box.x0 = std::min(box.x0, g.x);
        box.y0 = std::min(box.y0, g.y);
        box.x1 = std::max(box.x1, g.x);
        box.y1 = std::max(box.y1, g.y);
    }
    return GeoRect{std::max(box.x0, world_.x0), std::max(box.y0, world_.y0),
                   std::min(box.x1, world_.x1), std::min(box.y1, world_.y1)};
}

ScrollInfoWords MapViewState::ComputeScrollInfo(const GeoRect& visible, const GeoRect& world) {
    const double worldWidth = static_cast<double>(world.x1) - world.x0;
    const double worldHeight = static_cast<double>(world.y1) - world.y0;
    std::uint32_t horizontal = ScrollWord(0.0, 32767.0);
    std::uint32_t vertical = horizontal;
    if (worldWidth > 0.0) {
        horizontal =
            ScrollWord((static_cast<double>(visible.x0) - world.x0) * 32768.0 / worldWidth,
                       (static_cast<double>(visible.x1) - visible.x0) * 32768.0 / worldWidth);
    }
    if (worldHeight > 0.0) {
        vertical =
            ScrollWord((static_cast<double>(world.y1) - visible.y1) * 32768.0 / worldHeight,
                       (static_cast<double>(visible.y1) - visible.y0) * 32768.0 / worldHeight);
    }
    return ScrollInfoWords{horizontal, vertical};
}

void MapViewState::ScrollAxis(bool longitude, std::int32_t amount, std::int32_t direction) {
    if (amount == 0) {
        return;
    }
    const ViewportSize viewport = projection_->GetViewport();
    const std::int32_t w = SaturateToInt32(std::int64_t{viewport.width} * 100);
    const std::int32_t h = SaturateToInt32(std::int64_t{viewport.height} * 100);
    const ScreenPoint corners[4] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    std::int32_t low = 0;
    std::int32_t high = 0;
    for (int i = 0; i < 4; ++i) {
        const GeoPoint g = projection_->ScreenToGeo(corners[i]);
        const std::int32_t v = longitude ? g.x : g.y;
        low = i == 0 ? v : std::min(low, v);
        high = i == 0 ? v : std::max(high, v);
    }
    const std::int32_t edgeLow = longitude ? world_.x0 : world_.y0;
    const std::int32_t edgeHigh = longitude ? world_.x1 : world_.y1;
    if (!((direction < 0 && low > edgeLow) || (direction > 0 && high < edgeHigh))) {
        return;
    }
    // The span times the amount passes 32 bits for world-wide views: 64-bit arithmetic.
    const std::int64_t delta = (std::int64_t{high} - low) * amount / 100;
    GeoPoint center = projection_->GetCenter();
    std::int32_t& moved = longitude ? center.x : center.y;
    moved = SaturateToInt32(direction > 0 ? moved + delta : moved - delta);
    projection_->SetCenter(center);
}

void MapViewState::ScrollX(std::int32_t amount, std::int32_t direction) {
    ScrollAxis(true, amount, direction);
}

void MapViewState::ScrollY(std::int32_t amount, std::int32_t direction) {
    ScrollAxis(false, amount, direction);
}

void MapViewState::ScrollAlongHeadingX(std::int32_t amount, std::int32_t direction) {
    const double h = AngleToRadians(projection_->GetHeading());
    ScrollX(TruncateToInt32(amount * std::cos(h)), direction);
    ScrollY(TruncateToInt32(amount * std::sin(h)), direction);
    FireUsualEvents();
    Fire(centerChanged_, projection_->GetCenter());
    FireScrollInfo();
}

void MapViewState::ScrollAlongHeadingY(std::int32_t amount, std::int32_t direction) {
    const double h = AngleToRadians(projection_->GetHeading());
    ScrollY(TruncateToInt32(amount * std::cos(h)), direction);
    ScrollX(TruncateToInt32(amount * std::sin(h)), -direction);
    FireUsualEvents();
    Fire(centerChanged_, projection_->GetCenter());
    FireScrollInfo();
}

void MapViewState::SetProjectionType(std::int32_t code) {
    if (code == projection_->GetType() || code != 0) {
        return;
    }
    std::unique_ptr<MapProjection> projection = std::make_unique<LinearProjection>(world_);
    if (perspective_.enabled != 0) {
        auto tilted = std::make_unique<PerspectiveProjection>(std::move(projection));
        tilted->ApplySettings(perspective_);
        projection = std::move(tilted);
    }
    SetProjection(std::move(projection));
}

std::int32_t MapViewState::GetProjectionType() {
    return projection_->GetType();
}

void MapViewState::SetPerspectiveSettings(const PerspectiveSettings& settings) {
    const bool wasEnabled = perspective_.enabled != 0;
    const bool enabled = settings.enabled != 0;
    if (settings == perspective_ || (!wasEnabled && !enabled)) {
        return;
    }
    perspective_ = settings;
    auto* tilted = dynamic_cast<PerspectiveProjection*>(projection_.get());
    if (enabled && tilted != nullptr) {
        // Already tilted (on before and after, or a tilted projection installed directly):
        // the settings apply to it; a second wrapping would tilt the map twice.
        tilted->ApplySettings(perspective_);
        FireUsualEvents();
        FireScrollInfo();
    } else if (enabled) {
        auto created = std::make_unique<PerspectiveProjection>(projection_->Clone());
        created->ApplySettings(perspective_);
        SetProjection(std::move(created));
    } else if (projection_->GetType() == 0) {
        // Back to flat: a new projection, so the heading starts again at 0.
        SetProjection(std::make_unique<LinearProjection>(world_));
    }
}

PerspectiveSettings MapViewState::GetPerspectiveSettings() {
    return perspective_;
}

bool MapViewState::TiltUp() {
    const bool changed = projection_->TiltUp();
    perspective_.tilt = projection_->GetTilt();
    FireProjectionChanged();
    Fire(viewChanged_, vexo::NoArgument{});
    return changed;
}

bool MapViewState::TiltDown() {
    const bool changed = projection_->TiltDown();
    perspective_.tilt = projection_->GetTilt();
    FireProjectionChanged();
    Fire(viewChanged_, vexo::NoArgument{});
    return changed;
}

ScreenPoint MapViewState::PixelToScreen(const PixelPoint& pixel) {
    return ScreenPoint{SaturateToInt32(std::int64_t{pixel.x} * 100),
                       SaturateToInt32(std::int64_t{pixel.y} * 100)};
}

void MapViewState::FireUsualEvents() {
    FireProjectionChanged();
    Fire(viewChanged_, vexo::NoArgument{});
}

void MapViewState::FireProjectionChanged() {
    MapProjection* projection = projection_.get();
    Fire(projectionChanged_, projection);
}

void MapViewState::FireScrollInfo() {
    Fire(scrollInfoChanged_, ComputeScrollInfo(GetVisibleArea(), world_));
}
