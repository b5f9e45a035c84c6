#pragma once
// The tilted view: the map as a plane tilted away from the viewer, the bottom of the
// viewport near, the top receding towards a horizon. It wraps and owns an inner projection
// that does the flat work (scale, centre, heading, viewport) and maps the inner
// projection's flat screen points onto the tilted view, clips segments that reach behind
// the viewer and reports the horizon row, above which the sky is drawn.
//
// Every change of tilt, viewer distance, near offset, viewport or centre recomputes the
// derived terms (updateTransform), so a conversion costs one division.

#include "maprender/MapProjection.h"
#include "maprender/PerspectiveSettings.h"

#include <cstdint>
#include <memory>

class PerspectiveProjection : public MapProjection {
public:
    // Takes the inner projection (non-null). Tilt limits 0 and 85 (both excluded), step 5,
    // viewer distance 200, near offset 0, depth scale 1; the tilt starts at the minimum.
    explicit PerspectiveProjection(std::unique_ptr<MapProjection> inner);
    PerspectiveProjection(const PerspectiveProjection& other);
    PerspectiveProjection& operator=(const PerspectiveProjection&) = delete;

    std::unique_ptr<MapProjection> Clone() const override;
    std::int32_t GetType() const override { return inner_->GetType(); }

    ScreenPoint GeoToScreen(const GeoPoint& point) const override;
    GeoPoint ScreenToGeo(const ScreenPoint& point) const override;
    // The inner conversion of both ends; with clip set, ClipSegment applied to them.
    // Without it the ends stay flat and unclipped.
    bool SegmentToScreen(const GeoPoint& a, const GeoPoint& b, ScreenPoint& outA, ScreenPoint& outB,
                         std::uint8_t clip) const override;

    GeoRect GetWorldRect() const override { return inner_->GetWorldRect(); }
    void SetScale(double metresPerPixel) override { inner_->SetScale(metresPerPixel); }
    double GetScale() const override { return inner_->GetScale(); }
    void SetCenter(const GeoPoint& center) override;
    GeoPoint GetCenter() const override { return inner_->GetCenter(); }
    void SetViewport(std::int32_t width, std::int32_t height) override;
    ViewportSize GetViewport() const override { return inner_->GetViewport(); }

    // Accepted only strictly between the limits.
    bool SetTilt(std::int32_t degrees) override;
    std::int32_t GetTilt() const override { return tilt_; }
    float GetDepthScale() const override { return depthScale_; }
    // Depth 0 gives the bottom row, the depth scale the horizon row.
    std::int32_t DepthToRow(float depth) const override;

    void SetHeading(double heading) override { inner_->SetHeading(heading); }
    double GetHeading() const override { return inner_->GetHeading(); }

    // One step while the tilt is below the maximum (it may pass it) / above the minimum.
    bool TiltUp() override;
    bool TiltDown() override;

    ScreenPoint FlatToPerspective(const ScreenPoint& point) const override;
    ScreenPoint PerspectiveToFlat(const ScreenPoint& point) const override;
    bool ClipSegment(const ScreenPoint& a, const ScreenPoint& b, ScreenPoint& outA,
                     ScreenPoint& outB) const override;

    // 0 <= x < width and max(horizon row, 0) <= y < height.
    bool IsPixelInView(const PixelPoint& pixel) const override;
    // The horizon row while tilted, else 0.
    std::int32_t GetHorizonRow() const override;

    // Applies the view state's settings: the tilt (refused outside the open range), then the
    // viewer distance when >= 0, the depth scale when >= 1.0, the near offset when >= 0.
    void ApplySettings(const PerspectiveSettings& settings);

    // Recomputes the derived terms from tilt, viewer distance, near offset and the inner
    // viewport. The map control calls it after changing the tilt or the viewer distance
    // while holding the view lock.
    void updateTransform();

    // The fields the map control sets directly before updateTransform.
    double GetViewerDistance() const { return viewerDistance_; }
    void SetViewerDistance(double distance) { viewerDistance_ = distance; }
    double GetNearOffset() const { return nearOffset_; }
    void SetNearOffset(double offset) { nearOffset_ = offset; }
    // The flat screen row beyond which a segment lies behind the viewer.
    double GetNearLimit() const { return nearLimit_; }
    std::int32_t GetMinimumTilt() const { return minimumTilt_; }
    std::int32_t GetMaximumTilt() const { return maximumTilt_; }
    std::int32_t GetTiltStep() const { return tiltStep_; }

    MapProjection& Inner() const { return *inner_; }

private:
    std::unique_ptr<MapProjection> inner_;
    std::int32_t minimumTilt_ = 0;
    std::int32_t maximumTilt_ = 85;
    std::int32_t tiltStep_ = 5;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    double cosTilt_ = 1.0;
    double sinTilt_ = 0.0;
    double viewerDistance_ = 200.0; // D, pixels
    double nearOffset_ = 0.0;       // H
    double nearOffsetSin_ = 0.0;    // H sin t
    double nearOffsetCos_ = 0.0;    // H cos t
    double minusCxSin_ = 0.0;
    double minusCxCos_ = 0.0;
    double minusCySin_ = 0.0;
    double minusCyCos_ = 0.0;
    double distanceCos_ = 200.0; // D cos t
    double nearLimit_ = 0.0;
    float depthScale_ = 1.0f;
    std::int32_t cx_ = 0;
    std::int32_t cy_ = 0;
    double tiltRadians_ = 0.0;
    std::int32_t tilt_ = 0;
    std::int32_t horizonRow_ = 0;
};
