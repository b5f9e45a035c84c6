#include "maprender/MapDrawTarget.h"

#include "framework/core/ErrorInfo.h"
#include "framework/core/ErrorSeverity.h"
#include "maprender/CompassRose.h"
#include "maprender/DrawStyleSet.h"
#include "maprender/LabelSegmentClip.h"
#include "maprender/MapViewCompositor.h"
#include "maprender/PerspectiveCamera.h"
#include "maprender/RoadNumberShield.h"
#include "maprender/StyleBatcher.h"
#include "maprender/ViewChangeClassification.h"
#include "navlib/geometry/CoordinateConversions.h"
#include "platform/user/User.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr std::uint32_t kRenderModule = 8;
constexpr std::uint32_t kNoPrimitive = 17;

LabelPoint ToLabelPoint(const ScreenPoint& point) {
    return LabelPoint{point.x, point.y};
}

} // namespace

std::unique_ptr<MapDrawTarget> MapDrawTarget::Create(const MapViewParametersPtr& parameters, HDC dc,
                                                     HDC alternativeDc, const RECT& clientRect,
                                                     MapProjection& projection,
                                                     MapViewCompositor* compositor,
                                                     std::uint8_t forceFullRedraw) {
    if (parameters.IsEmpty())
        return nullptr;
    std::unique_ptr<MapDrawTarget> target(
        new MapDrawTarget(parameters, dc, clientRect, projection, compositor));
    MapRenderRecord& record = target->record_;
    record.panNotify = compositor != nullptr ? parameters->notifyPan : 0;
    target->ReadCapabilities(alternativeDc != nullptr ? alternativeDc : dc);
    target->PrepareSurface();

    const std::int32_t code = forceFullRedraw != 0
                                  ? ViewChange::kOther
                                  : ClassifyViewChange(record, clientRect, projection);
    record.changeCode = code;
    // Without a surface nothing of the previous image is kept: an aligned pan redraws all.
    const bool hasSurface = !record.surface.IsEmpty();
    target->ActOnChangeCode(code == ViewChange::kPanAligned && !hasSurface ? ViewChange::kOther
                                                                           : code);

    if (hasSurface) {
        target->deviceContext_ = record.surface->ReplaceDC(dc);
        target->screen_ = record.surface->GetScreen();
        target->perspectiveMatrix_ = record.perspectiveMatrix.data();
        target->cameraPosition_ = record.cameraPosition.data();
        if (target->screen_ != nullptr &&
            (code == ViewChange::kResized || projection.GetTilt() != record.snapshotTilt ||
             projection.GetTilt() != 0))
            SetUpPerspectiveCamera(projection, *target->screen_, record);
    }

    TakeViewSnapshot(record, clientRect, projection);
    if (compositor != nullptr) {
        const GeoPoint& topLeft = record.snapshotCorners[0];
        const GeoPoint& bottomRight = record.snapshotCorners[2];
        compositor->SetZoomTargetRect(GeoRect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
    }
    target->ClipToView();
    return target;
}

MapDrawTarget::MapDrawTarget(const MapViewParametersPtr& parameters, HDC dc, const RECT& clientRect,
                             MapProjection& projection, MapViewCompositor* compositor)
    : parameters_(parameters), record_(*parameters->GetRenderRecord()), windowDc_(dc),
      deviceContext_(dc), clientRect_(clientRect), projection_(projection),
      scale_(static_cast<float>(projection.GetScale())), compositor_(compositor),
      batcher_(std::make_unique<StyleBatcher>()) {
    drawParameters_.widening = parameters->widenLines;
    drawParameters_.wideningScale = parameters->widenBelowScale;
}

void MapDrawTarget::ReadCapabilities(HDC capabilitiesDc) {
    HDC screen = GetDC(nullptr);
    colourDepthDiffers_ =
        GetDeviceCaps(screen, BITSPIXEL) != GetDeviceCaps(capabilitiesDc, BITSPIXEL) ? 1 : 0;
    screenDpi_ = SIZE{GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY)};
    ReleaseDC(nullptr, screen);
    targetDpi_ =
        SIZE{GetDeviceCaps(capabilitiesDc, LOGPIXELSX), GetDeviceCaps(capabilitiesDc, LOGPIXELSY)};
}

void MapDrawTarget::PrepareSurface() {
    if (parameters_->useOffscreenSurface == 0) {
        record_.surface = DibSurfacePtr();
        return;
    }
    const DibSurfacePtr& kept = record_.surface;
    if (kept.IsEmpty() || kept->GetWidth() < clientRect_.right ||
        kept->GetHeight() < clientRect_.bottom) {
        DibSurfacePtr made;
        CreateDibSurface(made, windowDc_, clientRect_.right - clientRect_.left,
                         clientRect_.bottom - clientRect_.top);
        record_.surface = made;
    }
    if (record_.surface.IsEmpty() ||
        batcher_->GetPrimitive(record_.surface->GetScreen()) == nullptr)
        ReportModuleError(kRenderModule, kNoPrimitive,
                          static_cast<std::uint32_t>(ErrorSeverity::Error), L"", L"",
                          static_cast<std::uint32_t>(-1));
}

void MapDrawTarget::ActOnChangeCode(std::int32_t code) {
    const POINT shift = [this] {
        const PixelPoint p =
            DividePointBy100(ScreenPoint{record_.panOffset.x, record_.panOffset.y});
        return POINT{p.x, p.y};
    }();
    if (code == ViewChange::kPanAligned || code == ViewChange::kPan) {
        const std::int32_t width = clientRect_.right - clientRect_.left;
        const std::int32_t height = clientRect_.bottom - clientRect_.top;
        if (code == ViewChange::kPanAligned && parameters_->notifyPan != 0 &&
            compositor_ != nullptr && width > 0 && height > 0 &&
            (std::abs(record_.panOffset.x) * 100 / width >= kPanNoticeShare ||
             std::abs(record_.panOffset.y) * 100 / height >= kPanNoticeShare))
            compositor_->StartPanAnimation(POINT{-shift.x, -shift.y});
        if (labels_ != nullptr) {
            RECT kept = clientRect_;
            if (shift.x > 0)
                kept.right -= shift.x;
            else
                kept.left = -shift.x;
            if (shift.y > 0)
                kept.bottom -= shift.y;
            else
                kept.top = -shift.y;
            labels_->TranslateLabels(LabelPoint{record_.panOffset.x, record_.panOffset.y},
                                     LabelBounds{kept.left + shift.x, kept.top + shift.y,
                                                 kept.right + shift.x, kept.bottom + shift.y});
        }
        return;
    }
    if (code == ViewChange::kUnchanged) {
        RECT box{};
        GetClipBox(windowDc_, &box);
        clientRect_ = box.right <= box.left || box.bottom <= box.top ? kEmptyClipStandIn : box;
        return;
    }
    if (parameters_->notifyZoom != 0 && compositor_ != nullptr &&
        (code == ViewChange::kZoomIn || code == ViewChange::kZoomOut ||
         code == ViewChange::kPanAndZoom))
        compositor_->StartZoomAnimation();
    if (labels_ != nullptr)
        labels_->ClearLabels();
}

void MapDrawTarget::ClipToView() {
    const std::int32_t horizon = projection_.GetHorizonRow();
    const RECT clip{clientRect_.left, horizon > 0 ? horizon : clientRect_.top, clientRect_.right,
                    clientRect_.bottom};
    HRGN region = CreateRectRgnIndirect(&clip);
    HRGN saved = CreateRectRgn(0, 0, 0, 0);
    if (GetClipRgn(deviceContext_, saved) == 1) {
        CombineRgn(region, region, saved, RGN_AND);
    } else {
        DeleteObject(saved);
        saved = nullptr;
    }
    SelectClipRgn(deviceContext_, region);
    if (screen_ != nullptr) {
        screen_->SetClipRect(clip.left, clip.top, clip.right, clip.bottom);
        screen_->Lock();
    }
    DeleteObject(region);
    record_.savedClipRegion = saved;
}

MapDrawTarget::~MapDrawTarget() {
    if (compositor_ != nullptr && parameters_->notifyZoom != 0)
        compositor_->StopZoomAnimation();
    if (compositor_ != nullptr && parameters_->notifyPan != 0)
        compositor_->StopPanAnimation();
    FinishDrawing();
    if (screen_ != nullptr)
        screen_->Unlock();
    clientRect_ = record_.fullRect;
    if (!record_.surface.IsEmpty()) {
        deviceContext_ = record_.surface->ReplaceDC(deviceContext_);
        BlitSurface(RECT{clientRect_.left, clientRect_.top, clientRect_.right - clientRect_.left,
                         clientRect_.bottom - clientRect_.top});
    }
    if (parameters_->showCompass != 0)
        DrawCompassRose(deviceContext_, POINT{clientRect_.right, clientRect_.bottom},
                        projection_.GetHeading(), projection_);
    if (styleSet_ != nullptr)
        record_.backgroundColour = styleSet_->GetBackground();
}

void MapDrawTarget::BlitSurface(const RECT& rect) {
    BitBlt(deviceContext_, rect.left, rect.top, rect.right, rect.bottom,
           record_.surface->GetMemoryDC(), rect.left, rect.top, SRCCOPY);
}

bool MapDrawTarget::DrawPolyline(const std::vector<GeoPoint>& points, std::uint32_t styleCode) {
    if (styleSet_ == nullptr)
        return false;
    const std::uint16_t code = static_cast<std::uint16_t>(styleCode);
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

void MapDrawTarget::FinishDrawing() {
    if (clipPending_ == 0)
        return;
    HRGN saved = static_cast<HRGN>(record_.savedClipRegion);
    SelectClipRgn(deviceContext_, saved);
    if (screen_ != nullptr)
        screen_->SetClipRect(record_.fullRect.left, record_.fullRect.top, record_.fullRect.right,
                             record_.fullRect.bottom);
    if (saved != nullptr)
        DeleteObject(saved);
    record_.savedClipRegion = nullptr;
    DrawSky(day_);
    clipPending_ = 0;
}

void MapDrawTarget::SetDayMode(bool day) {
    day_ = day;
    if (labels_ != nullptr)
        labels_->SetDayColours(day);
}

std::int32_t MapDrawTarget::PaintBackground() {
    if (backgroundPending_ == 0 || styleSet_ == nullptr)
        return 0;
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

void MapDrawTarget::Present() {
    if (parameters_->presentAllowed == 0)
        return;
    if (compositor_ != nullptr && parameters_->notifyZoom != 0)
        compositor_->StopZoomAnimation();
    if (record_.surface.IsEmpty())
        return;
    deviceContext_ = record_.surface->ReplaceDC(deviceContext_);
    BlitSurface(RECT{clientRect_.left, clientRect_.top, clientRect_.right - clientRect_.left + 1,
                     clientRect_.bottom - clientRect_.top + 1});
    SelectSurfaceDC();
}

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

void MapDrawTarget::DrawPrimitive(eGML_Primitive& primitive, std::uint32_t flags,
                                  bool perspective) {
    if (screen_ == nullptr)
        return;
    if (perspective)
        screen_->DrawPrimitive(&primitive, nullptr, nullptr, flags);
    else
        screen_->DrawPrimitiveScreen(&primitive, flags);
}

bool MapDrawTarget::LabelText(std::uint32_t nameId, std::wstring& text) {
    if (parameters_->showNames == 0 || nameSource_.IsEmpty())
        return false;
    if (!nameSource_->GetName(nameId, text, true))
        return false;
    if (text.empty() || text[0] == L'/') {
        std::wstring number;
        nameSource_->GetAlternativeName(nameId, number);
        text = number;
    }
    return true;
}

std::int32_t MapDrawTarget::PlacePointLabel(std::uint32_t nameId, ScreenPoint anchor,
                                            std::uint32_t priority) {
    std::wstring text;
    if (!LabelText(nameId, text) || labels_ == nullptr)
        return 0;
    const LabelPoint from{anchor.x - 1000, anchor.y - 200};
    const LabelPoint to{anchor.x + 1000, anchor.y - 200};
    return labels_->AddLineLabel(from, to, text, priority, 0, 0, 0) ? 1 : 0;
}

std::int32_t MapDrawTarget::PlaceLineLabel(std::uint32_t nameId, const ScreenPoint* points,
                                           std::uint32_t count, std::uint32_t priority) {
    if (parameters_->namesAlongLines == 0)
        return 0;
    std::wstring text;
    if (!LabelText(nameId, text) || labels_ == nullptr || points == nullptr)
        return 0;
    std::vector<LabelPoint> along;
    if (projection_.GetTilt() == 0) {
        for (std::uint32_t i = 0; i < count; ++i)
            along.push_back(ToLabelPoint(points[i]));
    } else {
        std::vector<ScreenPoint> kept;
        ClipLabelSegments(projection_, points, count, kept);
        if (kept.size() < 2)
            return 0;
        for (const ScreenPoint& point : kept)
            along.push_back(ToLabelPoint(point));
    }
    return labels_->AddPolylineLabel(along.data(), static_cast<std::int32_t>(along.size()), text,
                                     priority)
               ? 1
               : 0;
}

std::int32_t MapDrawTarget::DrawRoadNumber(std::uint32_t nameId, const ScreenPoint* points,
                                           std::uint32_t count, std::uint32_t country,
                                           std::uint32_t roadClass) {
    return ::DrawRoadNumber(*this, nameId, points, count, static_cast<std::uint16_t>(country),
                            roadClass);
}

void MapDrawTarget::DrawLineLabel(std::uint32_t nameRef, const ScreenPoint* points,
                                  std::uint32_t count, std::uint16_t code) {
    PlaceLineLabel(nameRef, points, count, code);
}

void MapDrawTarget::DrawPointLabel(std::uint32_t nameRef, ScreenPoint point, std::uint16_t code,
                                   const FontEntry* /*font*/, std::uint32_t /*textColour*/,
                                   std::uint32_t /*secondColour*/) {
    PlacePointLabel(nameRef, point, code);
}

void MapDrawTarget::DrawRoadLabel(std::uint32_t nameRef, const ScreenPoint* points,
                                  std::uint32_t count, std::uint16_t /*direction*/,
                                  std::uint16_t code) {
    PlaceLineLabel(nameRef, points, count, code);
}

std::int32_t MapDrawTarget::GetRoadClassValue(std::uint32_t /*roadClass*/) {
    return 0;
}

std::int32_t MapDrawTarget::AddShield(const ScreenPoint* points, std::uint32_t count,
                                      const std::wstring& number, ShieldColours colours,
                                      std::uint32_t roadClass, std::int32_t /*styleValue*/) {
    if (labels_ == nullptr || points == nullptr)
        return 0;
    std::vector<LabelPoint> along;
    for (std::uint32_t i = 0; i < count; ++i)
        along.push_back(ToLabelPoint(points[i]));
    return labels_->AddPolylineMidLabel(
               along.data(), static_cast<std::int32_t>(along.size()), number,
               LabelLayer::BoxColours{colours.colour1, colours.colour2}, roadClass, nullptr)
               ? 1
               : 0;
}
