#pragma once
// What the map window shows: the current projection, the viewport size, the world
// rectangle of the map, the perspective settings, and the operations that move the view
// (zoom, zoom to a rectangle, scroll, rotate, tilt). Every change is announced through
// the events below, which the map window, its scroll bars and the map control listen to.
//
// The view state takes no lock; MapViewTransform wraps each operation in its lock and is
// what other code reaches. Events fire on the thread that made the change, inside the
// operation.

#include "framework/core/Event.h"
#include "framework/geo/GeoPoint.h"
#include "framework/geo/GeoRect.h"
#include "maprender/MapProjection.h"
#include "maprender/PerspectiveSettings.h"
#include "navlib/geometry/ScreenPoint.h"

#include <cstdint>
#include <memory>
#include <utility>

// Scroll information: the position in the low 16 bits and the page size in the high 16
// bits, both on a scale of 0 to 32767 of the world's extent; horizontal, then vertical.
using ScrollInfoWords = std::pair<std::uint32_t, std::uint32_t>;

class MapViewState {
public:
    // The world rectangle in micro-degrees, in any corner order. A linear projection on it
    // is installed with scale 1.0, centre (0, 0) and viewport 1 x 1; the owner then sets
    // the real viewport, centre and scale.
    explicit MapViewState(const GeoRect& world);
    virtual ~MapViewState();
    MapViewState(const MapViewState&) = delete;
    MapViewState& operator=(const MapViewState&) = delete;

    // The projection's GeoToScreen, then DividePointBy100.
    virtual PixelPoint GeoToPixel(const GeoPoint& point);
    // Both coordinates times 100, then the projection's ScreenToGeo.
    virtual GeoPoint PixelToGeo(const PixelPoint& pixel);
    virtual GeoRect GetWorldRect();
    // Metres per pixel.
    virtual void SetScale(double metresPerPixel);
    virtual double GetScale();
    virtual void SetCenter(const GeoPoint& center);
    virtual GeoPoint GetCenter();
    // Degrees; a positive heading turns the map clockwise.
    virtual void SetHeading(double heading);
    virtual double GetHeading();

    // Installs p (ownership passes to the view); a null p, or the current one, is ignored.
    // p takes over the scale, the centre and the viewport (not the heading) of the
    // projection it replaces, which is deleted.
    virtual void SetProjection(std::unique_ptr<MapProjection> projection);
    // Each side raised to 1 when below 1.
    virtual void SetViewportSize(std::int32_t width, std::int32_t height);
    virtual ViewportSize GetViewportSize();
    virtual void ZoomIn();
    // Recentres on the world when the whole world then fits with room to spare.
    virtual void ZoomOut();
    // Shows the rectangle as large as the viewport allows.
    virtual void ZoomToRect(const GeoRect& rect);
    // The rectangle covered by the viewport (below the horizon), clipped to the world.
    virtual GeoRect GetVisibleArea();
    // Move the centre east/west (north/south) by amount percent of the visible span,
    // refused at the world's edge in that direction. They fire no events.
    virtual void ScrollX(std::int32_t amount, std::int32_t direction);
    virtual void ScrollY(std::int32_t amount, std::int32_t direction);
    // Scroll across (X) or along (Y) the screen's axes of a rotated map.
    virtual void ScrollAlongHeadingX(std::int32_t amount, std::int32_t direction);
    virtual void ScrollAlongHeadingY(std::int32_t amount, std::int32_t direction);
    // Code 0 makes a new linear projection (tilted when the perspective is on); other
    // codes leave the view unchanged.
    virtual void SetProjectionType(std::int32_t code);
    virtual std::int32_t GetProjectionType();
    // Switches between the flat and the tilted view (see the source for the steps).
    virtual void SetPerspectiveSettings(const PerspectiveSettings& settings);
    virtual PerspectiveSettings GetPerspectiveSettings();
    // One tilt step of the projection; the new tilt is copied into the perspective settings.
    virtual bool TiltUp();
    virtual bool TiltDown();

    // A pixel point times 100 in both coordinates.
    static ScreenPoint PixelToScreen(const PixelPoint& pixel);

    // The current projection; owned by the view.
    MapProjection* Projection() const { return projection_.get(); }

    // Event sources, in this order: ViewChanged after every change of the view;
    // ProjectionChanged (the current projection) first after every change; CenterChanged,
    // ScaleChanged (metres per pixel), ScrollInfoChanged, HeadingChanged.
    vexo::Event<void>* ViewChanged() const { return viewChanged_; }
    vexo::Event<MapProjection*>* ProjectionChanged() const { return projectionChanged_; }
    vexo::Event<GeoPoint>* CenterChanged() const { return centerChanged_; }
    vexo::Event<double>* ScaleChanged() const { return scaleChanged_; }
    vexo::Event<ScrollInfoWords>* ScrollInfoChanged() const { return scrollInfoChanged_; }
    vexo::Event<double>* HeadingChanged() const { return headingChanged_; }

    // The scroll words of a visible area within a world rectangle. Values are clamped to
    // 0..32767, so a page showing the whole world (32768) still fits a signed 16-bit field;
    // a world without width or height counts as wholly visible.
    static ScrollInfoWords ComputeScrollInfo(const GeoRect& visible, const GeoRect& world);

    // Doubling steps of ZoomToRect before it gives up growing.
    static constexpr int kMaxGrowSteps = 64;
    // Halving steps of ZoomToRect.
    static constexpr int kMaxNarrowSteps = 50;

protected:
    // ProjectionChanged with the projection, then ViewChanged.
    void FireUsualEvents();
    void FireScrollInfo();
    void FireProjectionChanged();

private:
    enum class Fit { Inside, Edge, Outside };
    Fit ClassifyCorners(const GeoRect& rect) const;
    void ScrollAxis(bool longitude, std::int32_t amount, std::int32_t direction);

    vexo::Event<void>* viewChanged_ = nullptr;
    vexo::Event<MapProjection*>* projectionChanged_ = nullptr;
    vexo::Event<GeoPoint>* centerChanged_ = nullptr;
    vexo::Event<double>* scaleChanged_ = nullptr;
    vexo::Event<ScrollInfoWords>* scrollInfoChanged_ = nullptr;
    vexo::Event<double>* headingChanged_ = nullptr;
    std::unique_ptr<MapProjection> projection_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    GeoRect world_;
    PerspectiveSettings perspective_;
};
