#pragma once
// The target of one paint of the map window: made by CreateMapDrawTarget before the map
// drawer draws and destroyed when it has finished. At construction it compares the view with
// the previous paint's (the change code), tells its listener (the window's compositor) of
// zooms, pans and the visible area through its events, keeps, moves or clears the names of
// the previous paint, moves drawing onto the kept off-screen surface, sets up the
// perspective camera and clips to the client area below the horizon. FinishDrawing puts the
// clip back, paints the sky and draws the placed names; destruction blits the surface to the
// window and draws the compass rose over it. In between it is the context the style set and
// the road-number shields draw through.

#include "extcomp/egml/comps/egml/code/egml.h"
#include "framework/core/Event.h"
#include "framework/geo/GeoRect.h"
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
    // The widths of a tilted view's lines are those of the flat map times their depth
    // factor, kept within these bounds.
    static constexpr double kMinDepthFactor = 1.0 / 16;
    static constexpr double kMaxDepthFactor = 2.0;
    // The clip box of an unchanged view that has nothing to repaint.
    static constexpr RECT kEmptyClipStandIn{0, 0, 2, 2};

    ~MapDrawTarget() override;
    MapDrawTarget(const MapDrawTarget&) = delete;
    MapDrawTarget& operator=(const MapDrawTarget&) = delete;

    // Fired during construction for a zoom (change codes 5, 6 and 9) when the parameters
    // ask for zoom notices.
    vexo::Event<void>* ZoomSeen() const { return zoomSeen_; }
    // Fired at destruction and by Present when the parameters ask for zoom notices.
    vexo::Event<void>* DrawFinished() const { return drawFinished_; }
    // Fired during construction for an aligned pan of at least kPanNoticeShare of the client
    // size when the parameters ask for pan notices: the negated pan in pixels.
    vexo::Event<POINT>* PanSeen() const { return panSeen_; }
    // Fired at destruction when the parameters ask for pan notices.
    vexo::Event<void>* PanDrawFinished() const { return panDrawFinished_; }
    // Fired at the end of construction: the map points (micro-degrees) of the client
    // area's top-left (x0, y0) and bottom-right (x1, y1) corners.
    vexo::Event<GeoRect>* VisibleAreaChanged() const { return visibleAreaChanged_; }

    // The names of the paint: the render record's label layer.
    LabelLayer& GetLabels() { return record_.labels; }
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
    // 2 px above, in the font (none: the normal label font) and colours, admitted as every
    // label is; 0 when names are off, there is no name source or the id is unknown.
    std::int32_t PlacePointLabel(std::uint32_t nameId, ScreenPoint anchor, std::uint32_t priority,
                                 const LOGFONTW* font, std::uint32_t textColour,
                                 std::uint32_t haloColour);
    // The name along the part of the line inside the client area (and, in a tilted view,
    // in front of the viewer).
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
    friend std::unique_ptr<MapDrawTarget>
    CreateMapDrawTarget(const MapViewParametersPtr& parameters, HDC dc, HDC alternativeDc,
                        const RECT& clientRect, MapProjection& projection,
                        MapViewCompositor* listener, std::uint8_t forceFullRedraw);

    MapDrawTarget(const MapViewParametersPtr& parameters, HDC dc, const RECT& clientRect,
                  MapProjection& projection, MapViewCompositor* listener);
    void ConnectListener(MapViewCompositor& listener);
    void ReadCapabilities(HDC alternativeDc);
    void PrepareSurface();
    void ActOnChangeCode(std::int32_t code);
    void ClipToView();
    // The name text of the id, or its number text when the name is empty or starts with
    // "/"; false when names cannot be read.
    bool LabelText(std::uint32_t nameId, std::wstring& text);
    void BlitSurface(const RECT& rect);
    // The lines of a tilted view, each end as wide as its depth makes it; false when the
    // primitive's points cannot be read.
    bool DrawLinesAtDepth(eGML_Primitive& primitive, std::uint32_t flags);
    void DepthFactors(const eGML_Vector2& from, const eGML_Vector2& to, double& atFrom,
                      double& atTo) const;

    vexo::Event<void>* zoomSeen_ = nullptr;
    vexo::Event<void>* drawFinished_ = nullptr;
    vexo::Event<POINT>* panSeen_ = nullptr;
    vexo::Event<void>* panDrawFinished_ = nullptr;
    vexo::Event<GeoRect>* visibleAreaChanged_ = nullptr;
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
    SIZE screenDpi_{0, 0};
    SIZE targetDpi_{0, 0};
    NameFilePtr nameSource_;
    eGML_Screen* screen_ = nullptr;
    std::int32_t* perspectiveMatrix_ = nullptr;
    std::int32_t* cameraPosition_ = nullptr;
    StyleDrawParameters drawParameters_;
    std::unique_ptr<StyleBatcher> batcher_;
};

// A new target for one paint. alternativeDc (null: dc) is the DC whose capabilities count;
// the listener (the window's compositor) may be null. A non-zero forceFullRedraw makes the
// change code 8 without comparing views. Null when the parameters are missing.
std::unique_ptr<MapDrawTarget> CreateMapDrawTarget(const MapViewParametersPtr& parameters, HDC dc,
                                                   HDC alternativeDc, const RECT& clientRect,
                                                   MapProjection& projection,
                                                   MapViewCompositor* listener,
                                                   std::uint8_t forceFullRedraw);
