#pragma once
// The compiled form of one style file: lookup tables from object type code to line
// style, symbol, font and area colour, the scale limits per code and the background.
// A map level keeps one set per loaded style; sets are shared by counted references.

#include "extcomp/egml/comps/egml/code/egml_pocket/DibSurface.h"
#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "mapdata/mapset/IStyleSet.h"
#include "maprender/LineStyle.h"
#include "maprender/StyleEntries.h"
#include "maprender/StyleTable.h"

#include <cstdint>
#include <vector>

class IMapDrawContext;
class IMapObject;
class IPointIterator;
class PolylineBatcher;
struct GeoPoint;

using LineStyleTable = StyleTable<LineStyleEntry>;
using SymbolTable = StyleTable<SymbolEntry>;
using FontTable = StyleTable<FontEntry>;
using AreaColourTable = StyleTable<std::uint32_t>;

class DrawStyleSet : public MapDrawer::IStyleSet {
public:
    static constexpr std::uint32_t DefaultBackground = 0xFFFFFF;
    // Road labels are placed along roads of these codes, between these scales.
    static constexpr std::uint32_t FirstRoadLabelCode = 1010;
    static constexpr std::uint32_t LastRoadLabelCode = 1030;
    static constexpr float RoadLabelMinScale = 2.0f;
    static constexpr float RoadLabelMaxScale = 500.0f;

    // Empty tables; takes a reference to the shared style surface (made when none exists).
    DrawStyleSet();
    ~DrawStyleSet() override;
    DrawStyleSet(const DrawStyleSet&) = delete;
    DrawStyleSet& operator=(const DrawStyleSet&) = delete;

    // Reads and compiles the style file; false (the file's error) when it cannot be read,
    // and the set keeps the tables it had.
    bool Load(const wchar_t* path) override;
    float ScaleLimitOf(std::uint32_t code) const override { return LimitsOf(code).MaxScale; }

    // Fills the context's view rectangle on its surface with the background colour;
    // nothing without a surface.
    void FillBackground(IMapDrawContext& context);
    void BeginDraw() { ResetLineCache(); }
    void SetArrows(std::uint8_t flag) { arrows_ = flag; }
    std::uint8_t GetArrows() const { return arrows_; }
    const ScaleTable& GetScaleTable() const { return scaleTable_; }
    void ResetLineCache() { lastLineCode = 0; }
    std::uint32_t GetBackground() const { return Background; }

    // The entry of a code inside the styled range (the default entry for an unstyled code
    // there); null outside it.
    const SymbolEntry* GetSymbolEntry(std::uint32_t code) const { return symbols_.Find(code); }
    // The symbol entry of a code, the default entry outside the range.
    const SymbolEntry& SymbolEntryFor(std::uint32_t code) const { return symbols_.For(code); }
    const LineStyleEntry* FindLineEntry(std::uint32_t code) const { return lines_.Find(code); }
    const FontEntry* FindFontEntry(std::uint32_t code) const { return fonts_.Find(code); }
    // The line entry of a code, the default entry outside the range.
    const LineStyleEntry& LineEntryFor(std::uint32_t code) const { return lines_.For(code); }
    std::uint32_t AreaColourFor(std::uint32_t code) const { return areas_.For(code); }
    // A line style for a code above every styled one (markers); null otherwise.
    const LineStyleEntry* AddLineEntry(const LineStyle& record);
    // The line entry of a code inside the range, to change in place (markers); null
    // outside it.
    LineStyleEntry* FindLineEntryToChange(std::uint32_t code) { return lines_.FindToChange(code); }
    // The code's limits from the scale table, the default limits at or past its end.
    const ScaleLimits& LimitsOf(std::uint32_t code) const;

    // Drawing of map objects and of the context's polylines and markers; the line
    // operations answer true when the object wants no second pass.
    void DrawSymbolObject(IMapDrawContext& context, const IMapObject& object);
    bool DrawLineObject(IMapDrawContext& context, const IMapObject& object, std::uint32_t pass,
                        std::uint16_t direction);
    bool DrawPolylineObject(IMapDrawContext& context, const IMapObject& object,
                            IPointIterator& points, std::uint32_t pass, std::uint16_t direction);
    void DrawAreaObject(IMapDrawContext& context, const IMapObject& object);
    bool DrawStyledPolyline(IMapDrawContext& context, const std::vector<GeoPoint>& points,
                            std::uint16_t code, std::uint32_t pass);
    bool DrawMarker(IMapDrawContext& context, const std::vector<GeoPoint>& points,
                    std::int32_t width, std::uint32_t colour);
    // Draws one batch of the batcher: the first line in pass 0, the second in pass 1.
    void DrawBatch(IMapDrawContext& context, std::uint16_t code, std::uint32_t pass,
                   std::uint16_t direction, PolylineBatcher& batcher);

    // DetailScale of the code above the scale.
    bool IsLabelScale(std::uint32_t code, float scale) const;
    // The same for road codes, between the road label scales.
    bool IsRoadLabelScale(std::uint32_t code, float scale) const;
    // Whether objects of the code take a style of their own at the scale: the code is
    // drawn at the scale, is a road code and the scale lies between the road label scales.
    bool UsesObjectStyle(std::uint32_t code, float scale) const;
    // DetailScale of the code below the scale.
    bool IsBeyondDetail(std::uint32_t code, float scale) const;

    std::uint32_t Background = DefaultBackground;
    std::uint16_t lastLineCode = 0; // the code whose line width was computed last
    std::int32_t lastLineWidth = 0; // the width computed for it

private:
    LineStyleTable lines_;
    SymbolTable symbols_;
    FontTable fonts_;
    AreaColourTable areas_;
    std::vector<ScaleLimits> scaleLimits_;
    ScaleTable scaleTable_;
    std::uint8_t arrows_ = 0;
    DibSurfacePtr surface_;
};

using DrawStyleSetPtr = vexo::RefCntPtr<DrawStyleSet, vexo::MTModel>;

// A new, empty style set; empty when memory runs out.
DrawStyleSetPtr CreateDrawStyleSet();
