#pragma once
// The text labels of one map view. While a frame is drawn, street names, place names and
// boxed signs are offered to the layer, which lays each out (along a segment, along the
// longest chord of a simplified polyline, at a polyline's middle, or boxed at a point),
// refuses it when the layer is full or, unless forced, when a label of the same text and
// font is already there, and places it unless it overlaps a label of equal or higher
// priority (weaker overlapping labels make way). Between frames the labels move or are
// re-projected with the map.
//
// Labels of the same text and font may be forced in more than once, so the set keeps
// equal keys side by side (ordered by font id, then text, then arrival).

#include "extcomp/egml/comps/egml/code/egml_pocket/DibSurface.h"
#include "maprender/ILabelRenderer.h"
#include "maprender/LabelFontSet.h"
#include "maprender/LabelRecord.h"

#include <cstdint>
#include <string>
#include <vector>

class MapProjection;

class LabelLayer {
public:
    static constexpr std::uint32_t MaxLabels = 200;
    // Labels offered with a priority below this skip the duplicate test.
    static constexpr std::uint32_t ForcedPriority = 1000;
    static constexpr std::int32_t PolylinePointLimit = 100;
    static constexpr std::int32_t SimplifyTolerance = 4; // label units
    static constexpr std::uint32_t NightTextColour = 0xDCDCDC;
    static constexpr std::uint32_t NightHaloColour = 0x3C3C3C;

    struct BoxColours {
        std::uint32_t fill = 0;
        std::uint32_t frame = 0;
    };

    explicit LabelLayer(ILabelRenderer& renderer) : renderer_(renderer) {}

    // Stores both colours; a font without face name changes nothing else and gives 0.
    // Otherwise it becomes font 0 and the normal label height is -lfHeight, answered.
    std::int32_t SetLabelFont(const LOGFONTW& font, std::uint32_t textColour,
                              std::uint32_t haloColour);
    void GetLabelFont(LOGFONTW& font, std::uint32_t& textColour, std::uint32_t& haloColour) const;
    void ClearLabels() { labels_.clear(); }
    // Before a frame: the label heights into fonts 0 and 1.
    void PrepareFonts();
    // Day or night text and halo colours; a change clears the labels.
    void SetDayColours(bool day);

    bool CanAddLabel(const std::wstring& text, std::uint32_t fontId, bool force) const;
    bool AddLineLabel(LabelPoint p1, LabelPoint p2, const std::wstring& text,
                      std::uint32_t priority, std::uint32_t fontId, std::uint32_t textColour,
                      std::uint32_t haloColour);
    bool AddStyledLineLabel(LabelPoint p1, LabelPoint p2, const std::wstring& text,
                            std::uint32_t priority, const LOGFONTW* font, std::uint32_t textColour,
                            std::uint32_t haloColour);
    bool AddPolylineLabel(const LabelPoint* points, std::int32_t count, const std::wstring& text,
                          std::uint32_t priority);
    bool AddPolylineMidLabel(const LabelPoint* points, std::int32_t count, const std::wstring& text,
                             BoxColours colours, std::uint32_t priority, const ILabelIcon* icon);
    bool AddPointLabel(LabelPoint anchor, const std::wstring& text, BoxColours colours,
                       std::uint32_t priority, const ILabelIcon* icon);
    // Keeps the labels that overlap the view (pixels), moved by the offset (label units).
    void TranslateLabels(LabelPoint offset, const LabelBounds& viewPixels);
    void ReprojectLabels(const MapProjection& oldProjection, const MapProjection& newProjection,
                         const LabelBounds& viewPixels);

    // Draws every label into the target's device context: text with a one-pixel halo
    // (when halo is set) in its own font and escapement, boxed labels in a rounded box or
    // below their icon.
    void DrawLabels(IDibSurface& target, bool halo);
    void DrawLabels(HDC dc, bool halo);

    const std::vector<LabelRecord>& Labels() const { return labels_; }
    const LabelFontSet& Fonts() const { return fonts_; }
    bool IsDay() const { return day_ != 0; }

    // The escapement a label is drawn with, in tenths of a degree: the angle times this
    // factor, cut to a multiple of 20 toward zero.
    static std::int32_t EscapementOf(double angle);
    // The larger difference plus a third of the smaller.
    static std::int32_t ApproxDistance(LabelPoint a, LabelPoint b);
    static std::int32_t PointSegmentDistance(LabelPoint p, LabelPoint a, LabelPoint b);
    // Douglas-Peucker: marks the points to keep (the caller marks the first and last).
    static void SimplifyPolyline(const LabelPoint* points, std::int32_t count,
                                 std::int32_t tolerance, std::vector<std::uint8_t>& keep,
                                 std::int32_t first = 0);

    std::int16_t normalHeight = 13;
    std::int16_t boldHeight = 12;

private:
    void LayoutAlongSegment(LabelRecord& label, LabelPoint p1, LabelPoint p2);
    bool TryPlaceLabel(LabelRecord label);
    void DrawLabel(HDC dc, const LabelRecord& label, bool halo);
    SIZE Measure(std::uint32_t fontId, const std::wstring& text);

    ILabelRenderer& renderer_;
    LabelFontSet fonts_;
    std::vector<LabelRecord> labels_;
    std::uint8_t day_ = 1;
    bool fontsReady_ = false;
};
