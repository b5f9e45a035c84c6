#pragma once
// A stand-in for the map drawing context: draws into a real off-screen surface of the
// given size through a flat test projection, and records every primitive drawn (with the
// colour and line width of the surface's render states at that moment) and every label
// offered. Drawing happens between BeginFrame and EndFrame, which lock and unlock the
// surface.

#include "extcomp/egml/comps/egml/code/egml_pocket/DibSurface.h"
#include "maprender/IMapDrawContext.h"
#include "maprender/StyleBatcher.h"
#include "maprender/StyleEntries.h"
#include "tests/support/maprender/FlatTestProjection.h"

#include <cstdint>
#include <vector>

class RecordingDrawContext : public IMapDrawContext {
public:
    struct PrimitiveCall {
        std::uint32_t flags = 0;
        bool perspective = false;
        std::uint32_t colour = 0; // in the surface's pixel format
        eGML_Fixed lineWidth = 0;
        std::vector<eGML_Vector2> vertices; // 16.16 pixels
    };
    enum class LabelKind { Line, Point, Road };
    struct LabelCall {
        LabelKind kind = LabelKind::Line;
        std::uint32_t nameRef = 0;
        std::vector<ScreenPoint> points;
        std::uint16_t code = 0;
        std::uint16_t direction = 0;
        const FontEntry* font = nullptr;
        std::uint32_t textColour = 0;
        std::uint32_t secondColour = 0;
    };

    RecordingDrawContext(int width, int height, DrawStyleSet* set, float scale);
    ~RecordingDrawContext() override;

    // Clears the surface to the colour (red in the low byte) and locks it for drawing.
    void BeginFrame(std::uint32_t background);
    void EndFrame();
    // The pixel in RGB565; only outside a frame.
    std::uint16_t Pixel(int x, int y) const;
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool HasSurface() const { return !surface_.IsEmpty(); }
    // The surface as a GDI target (its memory DC draws into the same pixels); null without
    // a surface.
    IDibSurface* Target() { return surface_.IsEmpty() ? nullptr : &*surface_; }
    // A surface of the requested size without a screen behind GetSurface: the batch
    // primitive cannot be made.
    void DropSurface() { withoutSurface_ = true; }

    DrawStyleSet* GetStyleSet() override { return set_; }
    const MapProjection& GetProjection() override {
        return other_ != nullptr ? *other_ : projection;
    }
    // Draws through another projection from now on (it must outlive the context).
    void UseProjection(const MapProjection& other) { other_ = &other; }
    float GetScale() override { return scale; }
    StyleBatcher& GetBatcher() override { return batcher_; }
    const StyleDrawParameters& GetViewParameters() override { return view; }
    RECT GetViewRect() override { return {0, 0, width_, height_}; }
    SIZE GetScreenDpi() override { return screenDpi; }
    SIZE GetTargetDpi() override { return targetDpi; }
    eGML_Bitmap* GetSurface() override;
    void DrawPrimitive(eGML_Primitive& primitive, std::uint32_t flags, bool perspective) override;
    void DrawLineLabel(std::uint32_t nameRef, const ScreenPoint* points, std::uint32_t count,
                       std::uint16_t code) override;
    void DrawPointLabel(std::uint32_t nameRef, ScreenPoint point, std::uint16_t code,
                        const FontEntry* font, std::uint32_t textColour,
                        std::uint32_t secondColour) override;
    void DrawRoadLabel(std::uint32_t nameRef, const ScreenPoint* points, std::uint32_t count,
                       std::uint16_t direction, std::uint16_t code) override;

    // Runs the two passes of the map drawing over one kind of drawing call: pass 0 for
    // every item, flush and reset, then pass 1 for the items that asked for it.
    template <class Draw> void TwoPasses(std::size_t items, Draw draw) {
        std::vector<std::size_t> second;
        for (std::size_t i = 0; i < items; ++i)
            if (!draw(i, 0u))
                second.push_back(i);
        FlushPass(0);
        for (std::size_t i : second)
            draw(i, 1u);
        FlushPass(1);
    }
    void FlushPass(std::uint32_t pass);

    FlatTestProjection projection;
    float scale;
    StyleDrawParameters view;
    SIZE screenDpi{96, 96};
    SIZE targetDpi{96, 96};
    std::vector<PrimitiveCall> primitives;
    std::vector<LabelCall> labels;

private:
    int width_;
    int height_;
    DrawStyleSet* set_;
    DibSurfacePtr surface_;
    StyleBatcher batcher_;
    const MapProjection* other_ = nullptr;
    bool locked_ = false;
    bool withoutSurface_ = false;
};
