#pragma once
// The target of one paint of the map window: made before the map drawer draws and
// destroyed when it has finished. At construction it compares the view with the previous
// paint's (the change code), tells the compositor of zooms and pans, moves drawing onto the
// kept off-screen surface, sets up the perspective camera and clips to the client area below
// the horizon. At destruction it puts the clip back, paints the sky, blits the surface to the
// window and draws the compass rose over it. In between it is the context the style set and
// the road-number shields draw through.

#include "framework/core/Event.h"
#include "mapdata/database/NameFile.h"
#include "maprender/IMapDrawContext.h"
#include "maprender/IRoadNumberTarget.h"
#include "maprender/LabelLayer.h"
#include "maprender/MapViewParameters.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MapViewCompositor;

class MapDrawTarget : public IMapDrawContext, public IRoadNumberTarget {
public:
    // Pan shares of the client size, in percent, from which a pan is told to the compositor.
    static constexpr std::int32_t kPanNoticeShare = 9;
    // The clip box of an unchanged view that has nothing to repaint.
    static constexpr RECT kEmptyClipStandIn{0, 0, 2, 2};

    // alternativeDc (null: dc) is the DC whose capabilities count; compositor may be null.
    // A non-zero forceFullRedraw makes the change code 8 without comparing views.
    static std::unique_ptr<MapDrawTarget> Create(const MapViewParametersPtr& parameters, HDC dc,
                                                 HDC alternativeDc, const RECT& clientRect,
                                                 MapProjection& projection,
                                                 MapViewCompositor* compositor,
                                                 std::uint8_t forceFullRedraw);
    ~MapDrawTarget() override;
    MapDrawTarget(const MapDrawTarget&) = delete;
    MapDrawTarget& operator=(const MapDrawTarget&) = delete;

    // The label layer the name operations place their labels in; none drops them.
    void SetLabelLayer(LabelLayer* labels) { labels_ = labels; }
    void SetDayMode(bool day);
    // Fills the client area with the style set's background colour once; 0 when already
    // painted or without a style set.
    std::int32_t PaintBackground();
    void DrawSky(bool day);
    // Map points (micro-degrees) in the line style of the code: the first line, and the
    // second when the style asks for it; the answer of the last pass drawn, false without
    // a style set.
    bool DrawPolyline(const std::vector<GeoPoint>& points, std::uint32_t styleCode);
    // Map points as a marker of the width (styleCode) and colour (flag); false without a
    // style set.
    bool DrawShape(const std::vector<GeoPoint>& points, std::uint32_t styleCode,
                   std::uint32_t flag);
    void FinishDrawing();
    // The name of the id at the anchor (1/100 pixel) on a baseline 10 px to either side and
    // 2 px above; 0 when names are off, there is no name source or the id is unknown.
    std::int32_t PlacePointLabel(std::uint32_t nameId, ScreenPoint anchor, std::uint32_t priority);
    std::int32_t PlaceLineLabel(std::uint32_t nameId, const ScreenPoint* points,
                                std::uint32_t count, std::uint32_t priority);
    std::int32_t DrawRoadNumber(std::uint32_t nameId, const ScreenPoint* points,
                                std::uint32_t count, std::uint32_t country,
                                std::uint32_t roadClass);
    void Present();
    void SelectSurfaceDC();
    std::int32_t GetChangeCode() const;
    void SetNameSource(const NameFilePtr& names) { nameSource_ = names; }
    const NameFilePtr& GetNameSource() const { return nameSource_; }
    void SetStyleSet(DrawStyleSet* styleSet) { styleSet_ = styleSet; }
    void SetBackgroundPending(std::uint8_t pending) { backgroundPending_ = pending; }
    const RECT& GetClientRect() const { return clientRect_; }
    HDC GetDeviceContext() const { return deviceContext_; }
    eGML_Screen* GetScreen() const { return screen_; }
    const std::int32_t* GetPerspectiveMatrix() const { return perspectiveMatrix_; }
    const std::int32_t* GetCameraPosition() const { return cameraPosition_; }
    const MapViewParametersPtr& GetParameters() const { return parameters_; }
    bool ColourDepthDiffers() const { return colourDepthDiffers_ != 0; }

    // IMapDrawContext
    DrawStyleSet* GetStyleSet() override { return styleSet_; }
    const MapProjection& GetProjection() override { return projection_; }
    float GetScale() override { return scale_; }
    StyleBatcher& GetBatcher() override;
    const StyleDrawParameters& GetViewParameters() override { return drawParameters_; }
    RECT GetViewRect() override { return clientRect_; }
    SIZE GetScreenDpi() override { return screenDpi_; }
    SIZE GetTargetDpi() override { return targetDpi_; }
    eGML_Bitmap* GetSurface() override;
    void DrawPrimitive(eGML_Primitive& primitive, std::uint32_t flags, bool perspective) override;
    void DrawLineLabel(std::uint32_t nameRef, const ScreenPoint* points, std::uint32_t count,
                       std::uint16_t code) override;
    void DrawPointLabel(std::uint32_t nameRef, ScreenPoint point, std::uint16_t code,
                        const FontEntry* font, std::uint32_t textColour,
                        std::uint32_t secondColour) override;
    void DrawRoadLabel(std::uint32_t nameRef, const ScreenPoint* points, std::uint32_t count,
                       std::uint16_t direction, std::uint16_t code) override;

    // IRoadNumberTarget
    bool ShowsNames() override { return parameters_->showNames != 0; }
    NameFile* GetNameFile() override { return nameSource_.get(); }
    std::int32_t GetRoadClassValue(std::uint32_t roadClass) override;
    std::int32_t AddShield(const ScreenPoint* points, std::uint32_t count,
                           const std::wstring& number, ShieldColours colours,
                           std::uint32_t roadClass, std::int32_t styleValue) override;

private:
    MapDrawTarget(const MapViewParametersPtr& parameters, HDC dc, const RECT& clientRect,
                  MapProjection& projection, MapViewCompositor* compositor);
    void ReadCapabilities(HDC alternativeDc);
    void PrepareSurface();
    void ActOnChangeCode(std::int32_t code);
    void ClipToView();
    // The name text of the id, or its number text when the name is empty or starts with
    // "/"; false when names cannot be read.
    bool LabelText(std::uint32_t nameId, std::wstring& text);
    void BlitSurface(const RECT& rect);

    MapViewParametersPtr parameters_;
    MapRenderRecord& record_;
    HDC windowDc_;
    HDC deviceContext_;
    RECT clientRect_;
    DrawStyleSet* styleSet_ = nullptr;
    MapProjection& projection_;
    float scale_;
    std::uint8_t colourDepthDiffers_ = 0;
    std::uint8_t clipPending_ = 1;
    std::uint8_t backgroundPending_ = 1;
    MapViewCompositor* compositor_;
    SIZE screenDpi_{0, 0};
    SIZE targetDpi_{0, 0};
    NameFilePtr nameSource_;
    eGML_Screen* screen_ = nullptr;
    std::int32_t* perspectiveMatrix_ = nullptr;
    std::int32_t* cameraPosition_ = nullptr;
    StyleDrawParameters drawParameters_;
    std::unique_ptr<StyleBatcher> batcher_;
    LabelLayer* labels_ = nullptr;
    bool day_ = true;
};
