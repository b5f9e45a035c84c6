/*
 * Carries one paint of the map from set-up to the window. CreateMapDrawTarget runs steps that
 * build on one another: the surface is prepared, the view is classified against the render record,
 * names are kept or dropped, and then drawing is redirected to the surface and clipped. Drawing
 * goes through deviceContext_ for GDI and screen_ for eGML, while names gather in the record's
 * label layer until FinishDrawing. The record is reached through the parameters, so surface,
 * labels and snapshot carry over from paint to paint. The destructor finishes what is still
 * pending and copies the surface out.
 */
#include "maprender/MapDrawTarget.h"

#include "extcomp/egml/comps/egml/code/egml_bitmap.h"
#include "extcomp/egml/comps/egml/code/egml_primitive.h"
#include "extcomp/egml/comps/egml/code/egml_screen.h"
#include "framework/core/ErrorInfo.h"
#include "framework/core/ErrorSeverity.h"
#include "framework/core/NullLock.h"
#include "maprender/CompassRose.h"
#include "maprender/DrawStyleSet.h"
#include "maprender/LabelSegmentClip.h"
#include "maprender/MapViewCompositor.h"
#include "maprender/PerspectiveCamera.h"
#include "maprender/RoadNumberShield.h"
#include "maprender/StyleBatcher.h"
#include "maprender/StyleEntries.h"
#include "maprender/ViewChangeClassification.h"
#include "navlib/geometry/CoordinateConversions.h"
#include "platform/user/User.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr std::uint32_t kRenderModule = 8;
constexpr std::uint32_t kNoPrimitive = 17;
// Primitive flags (the graphics library's) that the lines of a tilted view read.
constexpr std::uint32_t kDrawLines = 2;
constexpr std::uint32_t kDrawClosed = 8;
constexpr std::uint32_t kDrawLineCaps = 16;
constexpr std::uint32_t kPassThrough = 0x30380;
constexpr std::uint32_t kLinePassThrough = 0x7F000000;
constexpr std::uint32_t kLineFlagBit = 0x8000000;
constexpr std::uint32_t kRoundCaps = 3;

// A null event is skipped here, so callers can fire without checking whether the event was
// created.
template <class Arg> void Fire(vexo::Event<Arg>* event, const vexo::EventValue<Arg>& argument) {
    if (event != nullptr) {
        NullLock none;
        event->fire(&argument, none);
    }
}

void Fire(vexo::Event<void>* event) {
    Fire(event, vexo::NoArgument{});
}

LabelPoint ToLabelPoint(const ScreenPoint& point) {
    return LabelPoint{point.x, point.y};
}

} // namespace

std::unique_ptr<MapDrawTarget> CreateMapDrawTarget(const MapViewParametersPtr& parameters, HDC dc,
                                                   HDC alternativeDc, const RECT& clientRect,
                                                   MapProjection& projection,
                                                   MapViewCompositor* listener,
                                                   std::uint8_t forceFullRedraw) {
    if (parameters.IsEmpty())
        return nullptr;
    // The nothrow form gives null when the target itself cannot be allocated, which is why the
    // next test exists and why callers must be ready for a null target.
    std::unique_ptr<MapDrawTarget> target(
        new (std::nothrow) MapDrawTarget(parameters, dc, clientRect, projection, listener));
    if (target == nullptr)
        return nullptr;
    MapRenderRecord& record = target->record_;
    // Connecting comes before ActOnChangeCode, which already fires the zoom and pan events; a
    // listener connected later would miss them.
    if (listener != nullptr)
        target->ConnectListener(*listener);
    record.panNotify = listener != nullptr ? parameters->notifyPan : 0;
    target->ReadCapabilities(alternativeDc != nullptr ? alternativeDc : dc);
    target->PrepareSurface();

    // The comparison needs the previous paint's values in the record, so it has to run before
    // TakeViewSnapshot replaces them with this view's.
    const std::int32_t code = forceFullRedraw != 0
                                  ? ViewChange::kOther
                                  : ClassifyViewChange(record, clientRect, projection);
    // The record keeps the code as classified, even when ActOnChangeCode below is given kOther
    // instead, so GetChangeCode can answer kPanAligned for a paint whose names were cleared.
    record.changeCode = code;
    // Without a surface nothing of the previous image is kept: an aligned pan redraws all.
    const bool hasSurface = !record.surface.IsEmpty();
    target->ActOnChangeCode(code == ViewChange::kPanAligned && !hasSurface ? ViewChange::kOther
                                                                           : code);

    if (hasSurface) {
        // ReplaceDC exchanges contexts: the window's goes in and the surface's comes out. The
        // destructor and Present hand the surface's back to regain the window's, so the calls have
        // to stay paired. Without a surface deviceContext_ remains the window's and screen_ stays
        // null.
        target->deviceContext_ = record.surface->ReplaceDC(dc);
        target->screen_ = record.surface->GetScreen();
        // These point into the record's own arrays, so the values SetUpPerspectiveCamera puts in
        // the record are seen through them without a copy.
        target->perspectiveMatrix_ = record.perspectiveMatrix.data();
        target->cameraPosition_ = record.cameraPosition.data();
        // snapshotTilt is still the previous paint's here, because the new snapshot is taken
        // further down.
        const bool perspectiveChanged =
            code == ViewChange::kResized || projection.GetTilt() != record.snapshotTilt;
        // The camera is also set up when the tilt has just gone back to 0: from 30 to 0 counts as
        // a change, while 0 to 0 at the same size skips the step.
        if (target->screen_ != nullptr && (perspectiveChanged || projection.GetTilt() != 0)) {
            // Names placed for another tilt or size would stand in the wrong places.
            if (perspectiveChanged)
                parameters->ClearLabelCache();
            SetUpPerspectiveCamera(projection, *target->screen_, record);
        }
    }
    record.labels.PrepareFonts();

    // The full clientRect parameter is passed, not the target's clientRect_, which ActOnChangeCode
    // may have narrowed to the clip box of an unchanged view.
    TakeViewSnapshot(record, clientRect, projection);
    const GeoPoint& topLeft = record.snapshotCorners[0];
    const GeoPoint& bottomRight = record.snapshotCorners[2];
    Fire(target->visibleAreaChanged_, GeoRect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
    // Clipping comes last because it works on deviceContext_ and screen_, which are settled only
    // now, and on the possibly narrowed clientRect_.
    target->ClipToView();
    return target;
}

// The render record must exist, as it is bound by reference without a test. The projection is held
// by reference too and has to outlive the target, whose destructor still reads its heading.
MapDrawTarget::MapDrawTarget(const MapViewParametersPtr& parameters, HDC dc, const RECT& clientRect,
                             MapProjection& projection, MapViewCompositor* /*listener*/)
    : parameters_(parameters), record_(*parameters->GetRenderRecord()), windowDc_(dc),
      deviceContext_(dc), clientRect_(clientRect), projection_(projection),
      scale_(static_cast<float>(projection.GetScale())),
      batcher_(std::make_unique<StyleBatcher>()) {
    vexo::Event<void>::create(zoomSeen_);
    vexo::Event<void>::create(drawFinished_);
    vexo::Event<POINT>::create(panSeen_);
    vexo::Event<void>::create(panDrawFinished_);
    vexo::Event<GeoRect>::create(visibleAreaChanged_);
    drawParameters_.widening = parameters->widenLines;
    drawParameters_.wideningScale = parameters->widenBelowScale;
}

// The zoom and pan handlers are connected only when the parameters ask for those notices; the
// visible area is reported to a listener in either case.
void MapDrawTarget::ConnectListener(MapViewCompositor& listener) {
    if (parameters_->notifyZoom != 0) {
        if (zoomSeen_ != nullptr)
            zoomSeen_->connect(&listener, &MapViewCompositor::StartZoomAnimation);
        if (drawFinished_ != nullptr)
            drawFinished_->connect(&listener, &MapViewCompositor::StopZoomAnimation);
    }
    if (parameters_->notifyPan != 0) {
        if (panSeen_ != nullptr)
            panSeen_->connect(&listener, &MapViewCompositor::StartPanAnimation);
        if (panDrawFinished_ != nullptr)
            panDrawFinished_->connect(&listener, &MapViewCompositor::StopPanAnimation);
    }
    if (visibleAreaChanged_ != nullptr)
        visibleAreaChanged_->connect(&listener, &MapViewCompositor::SetZoomTargetRect);
}

// The whole screen's DC is fetched just to read its colour depth and resolution, and is released
// at once. The same values of the given DC are kept beside them, so drawers can scale between
// screen and target.
void MapDrawTarget::ReadCapabilities(HDC capabilitiesDc) {
    HDC screen = GetDC(nullptr);
    colourDepthDiffers_ =
        GetDeviceCaps(screen, BITSPIXEL) != GetDeviceCaps(capabilitiesDc, BITSPIXEL) ? 1 : 0;
    screenDpi_ = SIZE{GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY)};
    ReleaseDC(nullptr, screen);
    targetDpi_ =
        SIZE{GetDeviceCaps(capabilitiesDc, LOGPIXELSX), GetDeviceCaps(capabilitiesDc, LOGPIXELSY)};
}

// With off-screen drawing switched off the kept surface is dropped, and the paint goes straight to
// the window DC.
void MapDrawTarget::PrepareSurface() {
    if (parameters_->useOffscreenSurface == 0) {
        record_.surface = DibSurfacePtr();
        return;
    }
    const DibSurfacePtr& kept = record_.surface;
    // A surface that is large enough is used again. For client areas starting at 0,0, one of
    // 800x600 serves a window shrunk to 640x480, but a window of 1024x600 needs a new one.
    if (kept.IsEmpty() || kept->GetWidth() < clientRect_.right ||
        kept->GetHeight() < clientRect_.bottom) {
        DibSurfacePtr made;
        CreateDibSurface(made, windowDc_, clientRect_.right - clientRect_.left,
                         clientRect_.bottom - clientRect_.top);
        record_.surface = made;
    }
    // The empty test must stay first, since the second half dereferences the surface.
    if (record_.surface.IsEmpty() ||
        batcher_->GetPrimitive(record_.surface->GetScreen()) == nullptr)
        ReportModuleError(kRenderModule, kNoPrimitive,
                          static_cast<std::uint32_t>(ErrorSeverity::Error), L"", L"",
                          static_cast<std::uint32_t>(-1));
}

// Sorts the codes into three outcomes: a pan moves the kept names, an unchanged view narrows the
// paint to the part that needs repainting, and everything else drops the names.
void MapDrawTarget::ActOnChangeCode(std::int32_t code) {
    // panOffset is in 1/100 pixel; the rectangles below need whole pixels, so an offset of 2500
    // becomes a shift of 25.
    const POINT shift = [this] {
        const PixelPoint p =
            DividePointBy100(ScreenPoint{record_.panOffset.x, record_.panOffset.y});
        return POINT{p.x, p.y};
    }();
    if (code == ViewChange::kPanAligned || code == ViewChange::kPan) {
        const std::int32_t width = clientRect_.right - clientRect_.left;
        const std::int32_t height = clientRect_.bottom - clientRect_.top;
        if (code == ViewChange::kPanAligned && parameters_->notifyPan != 0 && width > 0 &&
            height > 0 &&
            (std::abs(record_.panOffset.x) * 100 / width >= kPanNoticeShare ||
             std::abs(record_.panOffset.y) * 100 / height >= kPanNoticeShare))
            Fire(panSeen_, POINT{-shift.x, -shift.y});
        // First the part of the old image that stays in view, in old coordinates; adding the shift
        // then gives its new place. With a width of 800 and a shift of 25, 0..775 is kept and
        // lands on 25..800; with a shift of -30, 30..800 lands on 0..770.
        RECT kept = clientRect_;
        if (shift.x > 0)
            kept.right -= shift.x;
        else
            kept.left = -shift.x;
        if (shift.y > 0)
            kept.bottom -= shift.y;
        else
            kept.top = -shift.y;
        // The names move by the exact offset in 1/100 pixel, while the bounds are built from the
        // whole-pixel shift.
        record_.labels.TranslateLabels(LabelPoint{record_.panOffset.x, record_.panOffset.y},
                                       LabelBounds{kept.left + shift.x, kept.top + shift.y,
                                                   kept.right + shift.x, kept.bottom + shift.y});
        return;
    }
    if (code == ViewChange::kUnchanged) {
        RECT box{};
        GetClipBox(windowDc_, &box);
        clientRect_ = box.right <= box.left || box.bottom <= box.top ? kEmptyClipStandIn : box;
        return;
    }
    if (parameters_->notifyZoom != 0 &&
        (code == ViewChange::kZoomIn || code == ViewChange::kZoomOut ||
         code == ViewChange::kPanAndZoom))
        Fire(zoomSeen_);
    // Reached by every code that is neither a pan nor unchanged, whether or not a zoom notice was
    // fired.
    parameters_->ClearLabelCache();
}

void MapDrawTarget::ClipToView() {
    // A horizon row above 0 becomes the top of the clip: with row 120 and a client area of
    // 0,0,800,480 the map is confined to 0,120,800,480. Otherwise the client top is used.
    const std::int32_t horizon = projection_.GetHorizonRow();
    const RECT clip{clientRect_.left, horizon > 0 ? horizon : clientRect_.top, clientRect_.right,
                    clientRect_.bottom};
    HRGN region = CreateRectRgnIndirect(&clip);
    // GetClipRgn fills an existing region, so an empty one is made for it. It answers 1 only when
    // the DC has a clip region, and the new clip is then intersected with that one. In the other
    // cases saved becomes null, which later tells SelectClipRgn to remove the clip altogether.
    HRGN saved = CreateRectRgn(0, 0, 0, 0);
    if (GetClipRgn(deviceContext_, saved) == 1) {
        CombineRgn(region, region, saved, RGN_AND);
    } else {
        DeleteObject(saved);
        saved = nullptr;
    }
    SelectClipRgn(deviceContext_, region);
    // The screen stays locked from here for the whole paint; the destructor unlocks it.
    if (screen_ != nullptr) {
        screen_->SetClipRect(clip.left, clip.top, clip.right, clip.bottom);
        screen_->Lock();
    }
    // SelectClipRgn works with a copy, so this region can go at once. The saved one must live on:
    // the record holds it until FinishDrawing selects and deletes it.
    DeleteObject(region);
    record_.savedClipRegion = saved;
}

MapDrawTarget::~MapDrawTarget() {
    if (parameters_->notifyZoom != 0)
        Fire(drawFinished_);
    if (parameters_->notifyPan != 0)
        Fire(panDrawFinished_);
    // This has to come before the unlock and before the DC is exchanged, because the sky and the
    // names still belong on the surface.
    FinishDrawing();
    if (screen_ != nullptr)
        screen_->Unlock();
    // An unchanged view may have narrowed clientRect_; from here on the full area counts again for
    // the copy and for the compass position.
    clientRect_ = record_.fullRect;
    if (!record_.surface.IsEmpty()) {
        // deviceContext_ becomes the window's again and serves as the destination of the copy.
        deviceContext_ = record_.surface->ReplaceDC(deviceContext_);
        BlitSurface(RECT{clientRect_.left, clientRect_.top, clientRect_.right - clientRect_.left,
                         clientRect_.bottom - clientRect_.top});
    }
    // Drawn after the copy and onto the window DC, so with a surface the rose does not enter the
    // kept image.
    if (parameters_->showCompass != 0)
        DrawCompassRose(deviceContext_, POINT{clientRect_.right, clientRect_.bottom},
                        projection_.GetHeading(), projection_);
    // The style set is held as a plain pointer and is still read here, so it must live at least as
    // long as the target.
    if (styleSet_ != nullptr)
        record_.backgroundColour = styleSet_->GetBackground();
    nameSource_ = NameFilePtr();
    vexo::Event<void>::destroy(zoomSeen_);
    vexo::Event<void>::destroy(drawFinished_);
    vexo::Event<POINT>::destroy(panSeen_);
    vexo::Event<void>::destroy(panDrawFinished_);
    vexo::Event<GeoRect>::destroy(visibleAreaChanged_);
}

// The rectangle is used as x, y, width and height, not as four edges: right and bottom carry the
// size. Source and destination start at the same point.
void MapDrawTarget::BlitSurface(const RECT& rect) {
    BitBlt(deviceContext_, rect.left, rect.top, rect.right, rect.bottom,
           record_.surface->GetMemoryDC(), rect.left, rect.top, SRCCOPY);
}

bool MapDrawTarget::DrawPolyline(const std::vector<GeoPoint>& points, std::uint32_t styleCode) {
    if (styleSet_ == nullptr)
        return false;
    // Only the low 16 bits select the style: 0x10005 is drawn as style 5.
    const std::uint16_t code = static_cast<std::uint16_t>(styleCode);
    // The passes are tried in order, and the second runs only when the first answers false. Each
    // is flushed under its own pass number before the line cache is reset, so the two passes do
    // not mix in one batch.
    bool done = styleSet_->DrawStyledPolyline(*this, points, code, 0);
    GetBatcher().Flush(*this, 0);
    styleSet_->ResetLineCache();
    if (done)
        return true;
    done = styleSet_->DrawStyledPolyline(*this, points, code, 1);
    GetBatcher().Flush(*this, 1);
    styleSet_->ResetLineCache();
    return done;
}

bool MapDrawTarget::DrawShape(const std::vector<GeoPoint>& points, std::uint32_t styleCode,
                              std::uint32_t flag) {
    if (styleSet_ == nullptr)
        return false;
    return styleSet_->DrawMarker(*this, points, static_cast<std::int32_t>(styleCode), flag);
}

// Runs once per target: clipPending_ starts at 1 and is cleared at the end, so the destructor's
// call does nothing after an explicit one.
void MapDrawTarget::FinishDrawing() {
    if (clipPending_ == 0)
        return;
    HRGN saved = static_cast<HRGN>(record_.savedClipRegion);
    // The clip must be lifted before the sky is painted, since it shut out everything above the
    // horizon. A null region removes the clip.
    SelectClipRgn(deviceContext_, saved);
    if (screen_ != nullptr)
        screen_->SetClipRect(record_.fullRect.left, record_.fullRect.top, record_.fullRect.right,
                             record_.fullRect.bottom);
    if (saved != nullptr)
        DeleteObject(saved);
    record_.savedClipRegion = nullptr;
    // Sky first, names second, so that names reaching above the horizon are not painted over.
    DrawSky(record_.labels.IsDay());
    record_.labels.DrawLabels(deviceContext_, parameters_->drawLabels != 0);
    clipPending_ = 0;
}

// The sky takes its day or night look from this layer as well, so the mode has to be set before
// FinishDrawing.
void MapDrawTarget::SetDayMode(bool day) {
    record_.labels.SetDayColours(day);
}

std::int32_t MapDrawTarget::PaintBackground() {
    // Without a style set the pending flag stays as it is, so a later call can still fill the
    // background once a set has been given.
    if (backgroundPending_ == 0 || styleSet_ == nullptr)
        return 0;
    if (screen_ != nullptr) {
        styleSet_->FillBackground(*this);
        backgroundPending_ = 0;
        return 1;
    }
    HBRUSH brush = CreateSolidBrush(styleSet_->GetBackground());
    const std::int32_t result = FillRect(deviceContext_, &clientRect_, brush);
    DeleteObject(brush);
    backgroundPending_ = 0;
    return result;
}

void MapDrawTarget::DrawSky(bool day) {
    if (screen_ != nullptr)
        PaintSkyGradient(projection_, *screen_, record_.fullRect.right, day);
}

// Shows the surface in the middle of a paint: the window DC is exchanged in, the pixels are
// copied, and SelectSurfaceDC exchanges the surface's DC back so drawing can go on. When
// presenting is not allowed, the zoom event is not fired either.
void MapDrawTarget::Present() {
    if (parameters_->presentAllowed == 0)
        return;
    if (parameters_->notifyZoom != 0)
        Fire(drawFinished_);
    if (record_.surface.IsEmpty())
        return;
    deviceContext_ = record_.surface->ReplaceDC(deviceContext_);
    BlitSurface(RECT{clientRect_.left, clientRect_.top, clientRect_.right - clientRect_.left + 1,
                     clientRect_.bottom - clientRect_.top + 1});
    SelectSurfaceDC();
}

// This is an exchange, not a plain selection, so it belongs where the window DC is current, as
// after the copy in Present.
void MapDrawTarget::SelectSurfaceDC() {
    if (!record_.surface.IsEmpty())
        deviceContext_ = record_.surface->ReplaceDC(deviceContext_);
}

std::int32_t MapDrawTarget::GetChangeCode() const {
    return record_.changeCode;
}

StyleBatcher& MapDrawTarget::GetBatcher() {
    return *batcher_;
}

eGML_Bitmap* MapDrawTarget::GetSurface() {
    return screen_;
}

// Lines take the depth path only when the view is tilted and the primitive has no indices, because
// DrawLinesAtDepth walks the vertices in stored order. When that path answers false, the ordinary
// drawing below takes over.
void MapDrawTarget::DrawPrimitive(eGML_Primitive& primitive, std::uint32_t flags,
                                  bool perspective) {
    if (screen_ == nullptr)
        return;
    // The drawers hand over points the projection has already put on the screen, tilted
    // ones too (its own perspective): they are drawn as they are. Through the camera they
    // would be tilted a second time, and their flat z of 0 would put them behind it. Lines
    // of a tilted view take the widths of their depth instead.
    if (perspective && projection_.GetTilt() != 0 && (flags & kDrawLines) != 0 &&
        primitive.IndexFormat() == 0 && DrawLinesAtDepth(primitive, flags))
        return;
    screen_->DrawPrimitiveScreen(&primitive, flags);
}

void MapDrawTarget::DepthFactors(const eGML_Vector2& from, const eGML_Vector2& to, double& atFrom,
                                 double& atTo) const {
    // How much the tilt narrows (or near the viewer widens) the line at each end: the
    // screen distance from the line of a point 10 flat pixels beside it, across the line.
    constexpr double kProbe = 1000.0; // 10 pixels, in 1/100 pixel
    // Turns 16.16 fixed-point pixels into 1/100 pixel: 25 pixels are stored as 1638400 and give
    // 2500. The product needs 64 bits, as 400 pixels times 100 already exceeds the 32-bit range.
    auto screen = [](const eGML_Vector2& v) {
        return ScreenPoint{static_cast<std::int32_t>((std::int64_t{v.x} * 100) >> 16),
                           static_cast<std::int32_t>((std::int64_t{v.y} * 100) >> 16)};
    };
    const ScreenPoint a = screen(from), b = screen(to);
    // The tilt is undone first, because the probe point has to lie square to the line on the flat
    // map, not on the screen.
    const ScreenPoint flatA = projection_.PerspectiveToFlat(a);
    const ScreenPoint flatB = projection_.PerspectiveToFlat(b);
    const double fx = static_cast<double>(flatB.x) - flatA.x;
    const double fy = static_cast<double>(flatB.y) - flatA.y;
    const double sx = static_cast<double>(b.x) - a.x, sy = static_cast<double>(b.y) - a.y;
    const double flatLength = std::hypot(fx, fy), screenLength = std::hypot(sx, sy);
    // A line of no length has no direction to measure across, so both ends keep the neutral
    // factor.
    atFrom = atTo = 1.0;
    if (!(flatLength > 0.0) || !(screenLength > 0.0))
        return;
    // The line's direction turned by 90 degrees and stretched to the probe length: a direction of
    // (3, 4) gives (-800, 600), which is 1000 long.
    const double nx = -fy / flatLength * kProbe, ny = fx / flatLength * kProbe;
    auto across = [&](const ScreenPoint& end, const ScreenPoint& flat) {
        const ScreenPoint side = projection_.FlatToPerspective(
            ScreenPoint{static_cast<std::int32_t>(std::lround(flat.x + nx)),
                        static_cast<std::int32_t>(std::lround(flat.y + ny))});
        const double vx = static_cast<double>(side.x) - end.x;
        const double vy = static_cast<double>(side.y) - end.y;
        // The cross product divided by the line's screen length is the probe point's distance from
        // the line. If it lands 500 away (5 pixels), the factor is 0.5. The clamp keeps points
        // near the horizon or the viewer from giving vanishing or huge widths.
        const double factor = std::abs(vx * sy - vy * sx) / screenLength / kProbe;
        return std::isfinite(factor) ? std::clamp(factor, kMinDepthFactor, kMaxDepthFactor) : 1.0;
    };
    atFrom = across(a, flatA);
    atTo = across(b, flatB);
}

bool MapDrawTarget::DrawLinesAtDepth(eGML_Primitive& primitive, std::uint32_t flags) {
    const eGML_RenderStates* states = screen_->States();
    std::uint32_t stride = 0;
    const auto* data = static_cast<const std::uint8_t*>(primitive.GetCoordinates(&stride));
    // Each vertex must hold at least two 32-bit coordinates, hence the minimum of 8 bytes. False
    // sends the primitive back to DrawPrimitive's ordinary path.
    if (states == nullptr || data == nullptr || stride < 8)
        return false;
    // The stride tells which vertex array the coordinates came from; that array's capacity then
    // limits the count, so no vertex is read past its end.
    const int array = stride == primitive.VertexSize() ? eGML_Primitive::Coordinates
                                                       : eGML_Primitive::Transformed;
    const std::uint32_t count =
        std::min<std::uint32_t>(primitive.vertexCount, primitive.capacity[array]);
    const auto colour = static_cast<std::uint32_t>(states->value[eGML_RenderStates::Colour]);
    const auto width = static_cast<eGML_Fixed>(states->value[eGML_RenderStates::LineWidth]);
    // The line flags the primitive pipeline hands on to its lines.
    std::uint32_t lineFlags = flags & (kLinePassThrough | kPassThrough);
    if ((states->value[eGML_RenderStates::LineFlag] & 0xFF) != 0)
        lineFlags |= kLineFlagBit;
    if ((flags & kDrawLineCaps) != 0)
        lineFlags |= kRoundCaps;
    // Vertices lie a stride apart and may carry more than the coordinates; copying the bytes makes
    // no demand on their alignment.
    auto vertex = [&](std::uint32_t i) {
        eGML_Vector2 v{0, 0};
        std::memcpy(&v, data + std::size_t{i} * stride, sizeof v);
        return v;
    };
    auto segment = [&](std::uint32_t a, std::uint32_t b) {
        const eGML_Vector2 v0 = vertex(a), v1 = vertex(b);
        double f0 = 1.0, f1 = 1.0;
        DepthFactors(v0, v1, f0, f1);
        // A width of 2 pixels (131072) at factor 0.25 becomes 32768, half a pixel. The lower bound
        // of 1, the smallest fixed-point step, keeps a very thin line from getting width 0.
        const auto w0 = static_cast<eGML_Fixed>(width * f0);
        const auto w1 = static_cast<eGML_Fixed>(width * f1);
        screen_->DrawLine(v0, v1, colour, lineFlags, std::max<eGML_Fixed>(w0, 1),
                          std::max<eGML_Fixed>(w1, 1));
    };
    // The closing side is drawn first: four points give 3-0, 0-1, 1-2, 2-3.
    if (count >= 2 && (flags & kDrawClosed) != 0)
        segment(count - 1, 0);
    // Written as k + 1 < count because count - 1 would wrap around for an empty primitive. With
    // fewer than two points nothing is drawn, yet the answer is true and the ordinary path is
    // skipped too.
    for (std::uint32_t k = 0; k + 1 < count; ++k)
        segment(k, k + 1);
    return true;
}

bool MapDrawTarget::LabelText(std::uint32_t nameId, std::wstring& text) {
    if (parameters_->showNames == 0 || nameSource_.IsEmpty())
        return false;
    if (!nameSource_->GetName(nameId, text, true))
        return false;
    // A leading slash is treated like a missing name: the number text replaces it.
    if (text.empty() || text[0] == L'/') {
        std::wstring number;
        nameSource_->GetAlternativeName(nameId, number);
        text = number;
    }
    return true;
}

std::int32_t MapDrawTarget::PlacePointLabel(std::uint32_t nameId, ScreenPoint anchor,
                                            std::uint32_t priority, const LOGFONTW* font,
                                            std::uint32_t textColour, std::uint32_t haloColour) {
    std::wstring text;
    if (!LabelText(nameId, text))
        return 0;
    // The baseline runs left to right: an anchor at (40000, 30000) gives (39000, 29800) to (41000,
    // 29800).
    const LabelPoint from{anchor.x - 1000, anchor.y - 200};
    const LabelPoint to{anchor.x + 1000, anchor.y - 200};
    return record_.labels.AddStyledLineLabel(from, to, text, priority, font, textColour, haloColour)
               ? 1
               : 0;
}

std::int32_t MapDrawTarget::PlaceLineLabel(std::uint32_t nameId, const ScreenPoint* points,
                                           std::uint32_t count, std::uint32_t priority) {
    if (parameters_->namesAlongLines == 0)
        return 0;
    std::wstring text;
    if (!LabelText(nameId, text) || points == nullptr)
        return 0;
    std::vector<ScreenPoint> inFront;
    if (projection_.GetTilt() != 0) {
        // points now refers to the storage of inFront, which must stay unchanged until the clip to
        // the view below has read it.
        ClipLabelSegments(projection_, points, count, inFront);
        if (inFront.size() < 2)
            return 0;
        points = inFront.data();
        count = static_cast<std::uint32_t>(inFront.size());
    }
    // The name goes on the part of the line that is seen, not somewhere along all of it.
    std::vector<ScreenPoint> visible;
    // clientRect_ may be just the repaint box of an unchanged view, in which case the name is
    // fitted to the line's part inside that box. Fewer than two points left means there is nothing
    // to write along.
    ClipLabelLineToView(points, count, clientRect_, visible);
    if (visible.size() < 2)
        return 0;
    std::vector<LabelPoint> along;
    along.reserve(visible.size());
    for (const ScreenPoint& point : visible)
        along.push_back(ToLabelPoint(point));
    return record_.labels.AddPolylineLabel(along.data(), static_cast<std::int32_t>(along.size()),
                                           text, priority)
               ? 1
               : 0;
}

std::int32_t MapDrawTarget::DrawRoadNumber(std::uint32_t nameId, const ScreenPoint* points,
                                           std::uint32_t count, std::uint32_t country,
                                           std::uint32_t roadClass) {
    // The leading :: picks the free function; the bare name would find this member. The function
    // gets this object as its target, through which it can read the name file and hand back a
    // shield by AddShield. The country is cut to 16 bits.
    return ::DrawRoadNumber(*this, nameId, points, count, static_cast<std::uint16_t>(country),
                            roadClass);
}

// The style's code serves as the label's priority, and whether the name was admitted is not passed
// on.
void MapDrawTarget::DrawLineLabel(std::uint32_t nameRef, const ScreenPoint* points,
                                  std::uint32_t count, std::uint16_t code) {
    PlaceLineLabel(nameRef, points, count, code);
}

void MapDrawTarget::DrawPointLabel(std::uint32_t nameRef, ScreenPoint point, std::uint16_t code,
                                   const FontEntry* font, std::uint32_t textColour,
                                   std::uint32_t secondColour) {
    PlacePointLabel(nameRef, point, code, font != nullptr ? &font->font : nullptr, textColour,
                    secondColour);
}

void MapDrawTarget::DrawRoadLabel(std::uint32_t nameRef, const ScreenPoint* points,
                                  std::uint32_t count, std::uint16_t /*direction*/,
                                  std::uint16_t code) {
    PlaceLineLabel(nameRef, points, count, code);
}

std::int32_t MapDrawTarget::GetRoadClassValue(std::uint32_t /*roadClass*/) {
    return 0;
}

// Turns a road number into a boxed label at the middle of the line, kept in the same layer as the
// names and so drawn with them in FinishDrawing. The road class takes the priority's place, and 1
// is returned only when the layer accepts the label.
std::int32_t MapDrawTarget::AddShield(const ScreenPoint* points, std::uint32_t count,
                                      const std::wstring& number, ShieldColours colours,
                                      std::uint32_t roadClass, std::int32_t /*styleValue*/) {
    if (points == nullptr)
        return 0;
    std::vector<LabelPoint> along;
    for (std::uint32_t i = 0; i < count; ++i)
        along.push_back(ToLabelPoint(points[i]));
    return record_.labels.AddPolylineMidLabel(
               along.data(), static_cast<std::int32_t>(along.size()), number,
               LabelLayer::BoxColours{colours.colour1, colours.colour2}, roadClass, nullptr)
               ? 1
               : 0;
}
