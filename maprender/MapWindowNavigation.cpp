// The map window's view operations and its own handling of keys, left clicks and scroll
// bars.

#include "maprender/MapWindow.h"

#include "framework/core/NullLock.h"
#include "maprender/MapViewCompositor.h"
#include "maprender/MapViewPair.h"
#include "maprender/MapViewTransform.h"
#include "maprender/RubberBandTracker.h"
#include "navlib/geometry/CoordinateConversions.h"

#include <cstdlib>

namespace {

// Converts the two corners separately, so x0, y0 stay the low corner and x1, y1 the high one.
GeoRectF ToDegrees(const GeoRect& rect) {
    const GeoPointF low = MicroDegreesToDegrees(GeoPoint{rect.x0, rect.y0});
    const GeoPointF high = MicroDegreesToDegrees(GeoPoint{rect.x1, rect.y1});
    return GeoRectF{low.x, low.y, high.x, high.y};
}

// Key steps: percent of the viewport for a scroll, degrees for a turn.
constexpr std::int32_t kLineStep = 10;
// A page keeps a tenth of the old view visible: in a viewport 800 pixels wide it moves 720 and
// leaves 80.
constexpr std::int32_t kPageStep = 90;
constexpr double kTurnStep = 10.0;

} // namespace

PixelPoint MapWindow::GeoToScreen(const GeoPointF& point) const {
    MapViewTransform* front = GetFrontView();
    // Without a view the result is an empty point, which callers can't tell from a real position.
    return front != nullptr ? front->GeoToPixel(DegreesToMicroDegrees(point)) : PixelPoint{};
}

GeoPointF MapWindow::ScreenToGeo(const PixelPoint& point) const {
    MapViewTransform* front = GetFrontView();
    return front != nullptr ? MicroDegreesToDegrees(front->PixelToGeo(point)) : GeoPointF{};
}

bool MapWindow::GeoSegmentToScreen(const GeoPointF& a, const GeoPointF& b, PixelPoint& outA,
                                   PixelPoint& outB) const {
    if (state_->viewPair == nullptr)
        return false;
    // The projection may be used only until UnlockFront, so both points are converted in between
    // and the lock is released whatever the result.
    MapProjection* projection = state_->viewPair->Front()->LockProjection();
    ScreenPoint screenA{};
    ScreenPoint screenB{};
    const bool result = projection->SegmentToScreen(DegreesToMicroDegrees(a),
                                                    DegreesToMicroDegrees(b), screenA, screenB, 1);
    state_->viewPair->UnlockFront(false);
    // Screen points are in hundredths of a pixel, so 12300 becomes 123. Both outputs are written
    // even when the result is false.
    outA = DividePointBy100(screenA);
    outB = DividePointBy100(screenB);
    return result;
}

GeoPointF MapWindow::GetCenter() const {
    MapViewTransform* front = GetFrontView();
    return front != nullptr ? MicroDegreesToDegrees(front->GetCenter()) : GeoPointF{};
}

void MapWindow::SetCenterDirect(const GeoPointF& center) {
    if (MapViewTransform* active = Active())
        active->SetCenter(DegreesToMicroDegrees(center));
}

double MapWindow::GetScale() const {
    MapViewTransform* front = GetFrontView();
    return front != nullptr ? front->GetScale() : 0.0;
}

void MapWindow::SetScale(double scale) {
    MapViewTransform* active = Active();
    // A scale outside the limits is ignored, not clamped. The limits themselves are accepted,
    // which ClampFrontScale, ZoomIn and ZoomOut rely on when they pass exactly minScale or
    // maxScale.
    if (active != nullptr && state_->minScale <= scale && scale <= state_->maxScale)
        active->SetScale(scale);
}

void MapWindow::SetScaleLimits(double minimum, double maximum) {
    state_->minScale = minimum;
    state_->maxScale = maximum;
    // The new limits must be stored first, since the clamp and the SetScale it calls both read
    // them.
    ClampFrontScale();
}

void MapWindow::ClampFrontScale() {
    MapViewTransform* front = GetFrontView();
    if (front == nullptr)
        return;
    // Reads the scale from the front view but changes it through SetScale, and so on the active
    // one. A scale already within the limits causes no call.
    const double scale = front->GetScale();
    if (state_->minScale > scale)
        SetScale(state_->minScale);
    else if (state_->maxScale < scale)
        SetScale(state_->maxScale);
}

void MapWindow::ZoomIn() {
    MapViewTransform* front = GetFrontView();
    if (front == nullptr)
        return;
    // Tests the halved scale before stepping. With a minimum of 1000, a scale of 1500 would become
    // 750 and is set to 1000 instead; 2000 would become exactly 1000 and takes the normal step.
    if (front->GetScale() * 0.5 < state_->minScale)
        SetScale(state_->minScale);
    else
        Active()->ZoomIn();
}

void MapWindow::ZoomOut() {
    MapViewTransform* front = GetFrontView();
    if (front == nullptr)
        return;
    // The mirror of ZoomIn: with a maximum of 50000, a scale of 30000 would double to 60000 and
    // stops at 50000.
    if (front->GetScale() * 2.0 > state_->maxScale)
        SetScale(state_->maxScale);
    else
        Active()->ZoomOut();
}

double MapWindow::GetHeading() const {
    MapViewTransform* front = GetFrontView();
    return front != nullptr ? front->GetHeading() : 0.0;
}

void MapWindow::SetHeading(double heading) {
    if (MapViewTransform* active = Active())
        active->SetHeading(heading);
}

void MapWindow::SetView(const GeoPointF& center, double heading, double scale) {
    if (state_->viewPair == nullptr)
        return;
    // A center of exactly 360, 360 means "keep the present center" and is passed on as -1, -1.
    // Both coordinates must be 360; one alone is converted like any other value. The scale limits
    // are not checked here.
    const bool keepCenter = center.x == 360.0f && center.y == 360.0f;
    const GeoPoint target = keepCenter ? GeoPoint{-1, -1} : DegreesToMicroDegrees(center);
    state_->viewPair->SetView(target, heading, scale);
}

void MapWindow::ShowArea(const GeoRectF& area) {
    ShowArea(DegreesToMicroDegreesRect(area));
}

void MapWindow::ShowArea(const GeoRect& area) {
    MapViewTransform* front = GetFrontView();
    if (front == nullptr)
        return;
    // The scale that fits the area is known only after zooming, so the limits are applied
    // afterwards. If the fit needs 80000 and the maximum is 50000, the view ends at 50000 and the
    // edges of the area lie outside it.
    front->ZoomToRect(area);
    const double scale = front->GetScale();
    if (scale > state_->maxScale)
        front->SetScale(state_->maxScale);
    else if (scale < state_->minScale)
        front->SetScale(state_->minScale);
}

GeoRectF MapWindow::GetVisibleArea() const {
    MapViewTransform* front = GetFrontView();
    return front != nullptr ? ToDegrees(front->GetVisibleArea()) : GeoRectF{};
}

void MapWindow::FitWorldHeight() {
    if (MapViewTransform* active = Active())
        active->FitWorldHeight();
}

void MapWindow::FitWorldWidth() {
    if (MapViewTransform* active = Active())
        active->FitWorldWidth();
}

void MapWindow::ScrollUp() {
    // Scroll steps follow the heading, so on a turned map up means towards the top of the screen,
    // not north.
    if (MapViewTransform* active = Active())
        active->ScrollAlongHeadingY(kLineStep, +1);
}

void MapWindow::ScrollDown() {
    if (MapViewTransform* active = Active())
        active->ScrollAlongHeadingY(kLineStep, -1);
}

void MapWindow::ScrollLeft() {
    if (MapViewTransform* active = Active())
        active->ScrollAlongHeadingX(kLineStep, -1);
}

void MapWindow::ScrollRight() {
    if (MapViewTransform* active = Active())
        active->ScrollAlongHeadingX(kLineStep, +1);
}

PerspectiveSettings MapWindow::GetPerspectiveSettings() const {
    MapViewTransform* front = GetFrontView();
    // All fields are zero without a view, so MapWindowHost::IsPerspective then answers false.
    return front != nullptr ? front->GetPerspectiveSettings()
                            : PerspectiveSettings{0, 0, 0, 0, 0.0f};
}

void MapWindow::SetPerspectiveSettings(const PerspectiveSettings& settings) {
    if (MapViewTransform* front = GetFrontView())
        front->SetPerspectiveSettings(settings);
}

MapProjection* MapWindow::LockProjection() {
    MapViewTransform* front = GetFrontView();
    // Each lock needs a matching UnlockProjection, after which the pointer must not be used.
    // Without a view pair the unlock does nothing, so callers may pair the calls even after a null
    // result.
    return front != nullptr ? front->LockProjection() : nullptr;
}

void MapWindow::UnlockProjection(bool notify) {
    if (state_->viewPair != nullptr)
        state_->viewPair->UnlockFront(notify);
}

// --- Keys, clicks and scroll bars.

void MapWindow::OnKeyDown(UINT, WPARAM wParam, LPARAM lParam, LRESULT*, BYTE* handled) {
    // Subscribers see the key first and can claim it by setting the handled byte. Otherwise the
    // key is marked handled here whether or not an action is bound to it, and even when there is
    // no view.
    const MapMessageArgs args{static_cast<std::uint32_t>(wParam), static_cast<std::int32_t>(lParam),
                              handled};
    NullLock none;
    if (keyDown_ != nullptr)
        keyDown_->fire(&args, none);
    if (*handled != 0)
        return;
    *handled = 1;
    if (state_->viewPair == nullptr)
        return;
    const auto key = static_cast<int>(wParam);
    // Plus and minus are tested before the modifiers, so they zoom with Ctrl or Shift held too.
    if (key == VK_ADD) {
        ZoomIn();
        return;
    }
    if (key == VK_SUBTRACT) {
        ZoomOut();
        return;
    }
    MapViewTransform* active = Active();
    // GetKeyState sets the high bit while a key is down, which makes the value negative. Ctrl is
    // tested first and returns, so it wins over Shift.
    if (GetKeyState(VK_CONTROL) < 0) {
        switch (key) {
        case VK_LEFT:
            active->ScrollAlongHeadingX(kPageStep, -1);
            break;
        case VK_RIGHT:
            active->ScrollAlongHeadingX(kPageStep, +1);
            break;
        case VK_UP:
            active->ScrollAlongHeadingY(kPageStep, +1);
            break;
        case VK_DOWN:
            active->ScrollAlongHeadingY(kPageStep, -1);
            break;
        default:
            break;
        }
        return;
    }
    if (GetKeyState(VK_SHIFT) < 0) {
        if (key == VK_LEFT || key == VK_RIGHT) {
            const double turned = GetHeading() + (key == VK_LEFT ? -kTurnStep : kTurnStep);
            // Truncated, then the remainder of a division by 360 that keeps the sign.
            const auto whole = static_cast<std::int32_t>(turned);
            // 355 turned right gives 365, and 365 - 360 * 1 = 5. 5 turned left gives -5, where the
            // division yields 0, so -5 is passed on as it is. A fraction is lost: 12.7 turned
            // right becomes 22.
            active->SetHeading(static_cast<double>(whole - 360 * (whole / 360)));
        } else if (key == VK_UP) {
            active->TiltUp();
        } else if (key == VK_DOWN) {
            active->TiltDown();
        }
        return;
    }
    switch (key) {
    case VK_LEFT:
        active->ScrollAlongHeadingX(kLineStep, -1);
        break;
    case VK_RIGHT:
        active->ScrollAlongHeadingX(kLineStep, +1);
        break;
    case VK_UP:
        active->ScrollAlongHeadingY(kLineStep, +1);
        break;
    case VK_DOWN:
        active->ScrollAlongHeadingY(kLineStep, -1);
        break;
    default:
        break;
    }
}

void MapWindow::OnLeftButtonDown(UINT, WPARAM wParam, LPARAM lParam, LRESULT*, BYTE* handled) {
    // Key messages go to the window with the focus, so a click makes the arrow and zoom keys work
    // here.
    SetFocus(GetHwnd());
    const MapMessageArgs args{static_cast<std::uint32_t>(wParam), static_cast<std::int32_t>(lParam),
                              handled};
    NullLock none;
    if (leftButtonDown_ != nullptr)
        leftButtonDown_->fire(&args, none);
    if (*handled != 0)
        return;
    *handled = 1;
    if (state_->viewPair == nullptr)
        return;
    // The casts to 16 bits keep the sign: a low word of 0xFFFB is x = -5, not 65531, as can happen
    // left of the client area.
    const POINT click{static_cast<std::int16_t>(lParam & 0xFFFF),
                      static_cast<std::int16_t>((lParam >> 16) & 0xFFFF)};
    if (state_->clickMode == 0) {
        // Mode 0 draws a zoom band; other modes drag the map through the compositor. TrackBand
        // returns where the band ended, and the button-up event is fired from here with that
        // point.
        const POINT end = TrackBand(click);
        const auto packed =
            static_cast<std::int32_t>((static_cast<std::uint32_t>(end.y) << 16) |
                                      (static_cast<std::uint32_t>(end.x) & 0xFFFFu));
        // The handled byte is already 1 when the button-up subscribers receive it.
        const MapMessageArgs up{static_cast<std::uint32_t>(wParam), packed, handled};
        if (leftButtonUp_ != nullptr)
            leftButtonUp_->fire(&up, none);
        return;
    }
    if (compositor_ != nullptr)
        compositor_->StartDrag(click);
}

POINT MapWindow::TrackBand(POINT start) {
    // The caller must have checked that a view pair exists, as front is used without a test.
    MapViewTransform* front = GetFrontView();
    // The projection stays locked for the whole tracking, so the band is measured against one
    // unchanging view. The unlock at the end is reached with or without a zoom.
    RubberBandTracker tracker{front->LockProjection(), GeoRect{}, GetHwnd()};
    POINT end = start;
    if (RubberBandTracker::Track(tracker, start, kBandThreshold, &end)) {
        Active()->ZoomToRect(tracker.result);
        // A very small or large band can lead to a scale outside the limits, so it is pulled back
        // at once.
        ClampFrontScale();
    }
    state_->viewPair->UnlockFront(false);
    return end;
}

void MapWindow::OnHorizontalScroll(UINT, WPARAM wParam, LPARAM, LRESULT*, BYTE* handled) {
    *handled = 1;
    const int code = static_cast<int>(wParam & 0xFFFF);
    // Codes above SB_THUMBPOSITION, among them SB_THUMBTRACK and SB_ENDSCROLL, are dropped: the
    // map moves when the thumb is released, not while it is dragged. The default case below is
    // therefore reached only by SB_THUMBPOSITION.
    if (state_->viewPair == nullptr || code > SB_THUMBPOSITION)
        return;
    MapViewTransform* active = Active();
    switch (code) {
    case SB_LINEUP:
        active->ScrollAlongHeadingX(kLineStep, -1);
        break;
    case SB_LINEDOWN:
        active->ScrollAlongHeadingX(kLineStep, +1);
        break;
    case SB_PAGEUP:
        active->ScrollAlongHeadingX(kPageStep, -1);
        break;
    case SB_PAGEDOWN:
        active->ScrollAlongHeadingX(kPageStep, +1);
        break;
    default: {
        const auto position = static_cast<std::int16_t>((wParam >> 16) & 0xFFFF);
        const GeoRect world = state_->viewPair->GetWorldRect();
        // 64 bits are needed for the product below: position 16384 times a width of 360000000 is
        // about 5.9 trillion.
        const std::int64_t width = std::int64_t{world.x1} - world.x0;
        // Starting from the present center keeps its y, so only x follows the thumb.
        GeoPoint center = GetFrontView()->GetCenter();
        // With a world from -180000000 to 180000000, position 16384 of 32768 is half the width and
        // gives x = 0.
        center.x = static_cast<std::int32_t>(world.x0 + position * width / ScrollBarSync::kRange);
        active->SetCenter(center);
        break;
    }
    }
}

void MapWindow::OnVerticalScroll(UINT, WPARAM wParam, LPARAM, LRESULT*, BYTE* handled) {
    *handled = 1;
    const int code = static_cast<int>(wParam & 0xFFFF);
    if (state_->viewPair == nullptr || code > SB_THUMBPOSITION)
        return;
    MapViewTransform* active = Active();
    switch (code) {
    case SB_LINEUP:
        active->ScrollAlongHeadingY(kLineStep, +1);
        break;
    case SB_LINEDOWN:
        active->ScrollAlongHeadingY(kLineStep, -1);
        break;
    case SB_PAGEUP:
        active->ScrollAlongHeadingY(kPageStep, +1);
        break;
    case SB_PAGEDOWN:
        active->ScrollAlongHeadingY(kPageStep, -1);
        break;
    default: {
        // The bar runs from the north (0) to the south (32768).
        const auto position = static_cast<std::int16_t>((wParam >> 16) & 0xFFFF);
        const GeoRect world = state_->viewPair->GetWorldRect();
        const std::int64_t height = std::int64_t{world.y1} - world.y0;
        GeoPoint center = GetFrontView()->GetCenter();
        // The position is inverted because y grows to the north. With a world from -80000000 to
        // 80000000, position 8192 leaves 24576, three quarters of the height, and gives y =
        // 40000000.
        center.y = static_cast<std::int32_t>(world.y0 + (ScrollBarSync::kRange - position) *
                                                            height / ScrollBarSync::kRange);
        active->SetCenter(center);
        break;
    }
    }
    // Unlike keys and clicks, subscribers are told after the scroll has been issued and with the
    // handled byte already 1, so they can't prevent it. Dropped codes and a missing view return
    // earlier and raise no event.
    const MapMessageArgs args{static_cast<std::uint32_t>(wParam), 0, handled};
    NullLock none;
    if (verticalScroll_ != nullptr)
        verticalScroll_->fire(&args, none);
}
