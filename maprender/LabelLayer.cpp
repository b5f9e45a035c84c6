/*
 * Turns texts and map lines into label boxes, decides which of them get a place, and draws those
 * that do. The Add methods measure the text, build the box and pass it to TryPlaceLabel, which
 * keeps labels_ sorted by font id and then text. A lower priority number wins over a higher one.
 * Boxes stay in 1/100 pixel and are divided down to pixels for drawing. A label keeps the size and
 * colours it was added with, so fonts and colours have to be set before labels are added.
 */
#include "maprender/LabelLayer.h"

#include "maprender/BrushCache.h"
#include "maprender/ILabelIcon.h"
#include "maprender/LabelGeometry.h"
#include "navlib/geometry/CoordinateConversions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The set's order: font id, then text.
bool KeyLess(const LabelRecord& a, const LabelRecord& b) {
    if (a.fontId != b.fontId)
        return a.fontId < b.fontId;
    return a.text < b.text;
}

} // namespace

std::int32_t LabelLayer::SetLabelFont(const LOGFONTW& font, std::uint32_t textColour,
                                      std::uint32_t haloColour) {
    fonts_.textColour = textColour;
    fonts_.haloColour = haloColour;
    // An empty face name changes the colours alone: the font stays and the answer is 0.
    if (font.lfFaceName[0] == 0)
        return 0;
    fonts_.font0 = font;
    renderer_.FontsChanged(fonts_);
    fontsReady_ = true;
    // A negative lfHeight means character height, so -12 is kept as 12. PrepareFonts negates it
    // again and would otherwise undo the new font's height.
    normalHeight = static_cast<std::int16_t>(-font.lfHeight);
    return normalHeight;
}

void LabelLayer::GetLabelFont(LOGFONTW& font, std::uint32_t& textColour,
                              std::uint32_t& haloColour) const {
    font = fonts_.font0;
    textColour = fonts_.textColour;
    haloColour = fonts_.haloColour;
}

void LabelLayer::PrepareFonts() {
    // Compared before the heights are written, since afterwards the two would always agree. The
    // renderer is told only of a real change or on first use.
    const bool same =
        fonts_.font0.lfHeight == -normalHeight && fonts_.font1.lfHeight == -boldHeight;
    fonts_.font0.lfHeight = -normalHeight;
    fonts_.font1.lfHeight = -boldHeight;
    if (fontsReady_ && same)
        return;
    renderer_.FontsChanged(fonts_);
    fontsReady_ = true;
}

void LabelLayer::SetDayColours(bool day) {
    if ((day_ != 0) == day)
        return;
    // Placed labels carry copies of the old colours, so they are dropped rather than recoloured.
    // The switch also replaces colours given through SetLabelFont.
    ClearLabels();
    day_ = day ? 1 : 0;
    fonts_.textColour = day ? LabelFontSet::DefaultTextColour : NightTextColour;
    fonts_.haloColour = day ? LabelFontSet::DefaultHaloColour : NightHaloColour;
    renderer_.FontsChanged(fonts_);
    fontsReady_ = true;
}

bool LabelLayer::CanAddLabel(const std::wstring& text, std::uint32_t fontId, bool force) const {
    // The limit holds for forced labels too; force only waives the search for the same text in the
    // same font.
    if (labels_.size() >= MaxLabels)
        return false;
    if (force)
        return true;
    return std::none_of(labels_.begin(), labels_.end(),
                        [&](const LabelRecord& l) { return l.fontId == fontId && l.text == text; });
}

// Does not check the limit or duplicates itself; its callers ask CanAddLabel first.
bool LabelLayer::AddLineLabel(LabelPoint p1, LabelPoint p2, const std::wstring& text,
                              std::uint32_t priority, std::uint32_t fontId,
                              std::uint32_t textColour, std::uint32_t haloColour) {
    LabelRecord label;
    label.priority = priority;
    label.fontId = fontId;
    label.textColour = textColour;
    label.haloColour = haloColour;
    label.text = text;
    LayoutAlongSegment(label, p1, p2);
    return TryPlaceLabel(std::move(label));
}

bool LabelLayer::AddStyledLineLabel(LabelPoint p1, LabelPoint p2, const std::wstring& text,
                                    std::uint32_t priority, const LOGFONTW* font,
                                    std::uint32_t textColour, std::uint32_t haloColour) {
    // The font is registered even if the label is then refused, because the duplicate check needs
    // its id. Without a font the label uses font 0.
    const std::uint32_t fontId = font != nullptr ? fonts_.RegisterFont(*font) : 0;
    if (!CanAddLabel(text, fontId, priority < ForcedPriority))
        return false;
    return AddLineLabel(p1, p2, text, priority, fontId, textColour, haloColour);
}

bool LabelLayer::AddPolylineLabel(const LabelPoint* points, std::int32_t count,
                                  const std::wstring& text, std::uint32_t priority) {
    if (!CanAddLabel(text, 0, false))
        return false;
    // A label needs a segment to stand on.
    if (points == nullptr || count < 2)
        return false;
    if (count == 2)
        return AddLineLabel(points[0], points[1], text, priority, 0, fonts_.textColour,
                            fonts_.haloColour);
    // Points beyond the limit are ignored, and point n - 1 stands in for the end of the line.
    const std::int32_t n = std::min(count, PolylinePointLimit);
    std::vector<std::uint8_t> keep(static_cast<std::size_t>(n), 0);
    keep.front() = 1;
    keep.back() = 1;
    // Small bends are removed first, so that a slightly wavy road counts as one long chord instead
    // of many short pieces. Both ends are marked beforehand because the simplification marks inner
    // points only.
    SimplifyPolyline(points, n, SimplifyTolerance, keep);
    std::int32_t best = -1, from = 0, chordStart = 0, chordEnd = 0;
    for (std::int32_t i = 1; i < n; ++i) {
        if (keep[static_cast<std::size_t>(i)] == 0)
            continue;
        // Measures the chord between neighbouring kept points. Chords of 300, 800 and 500 choose
        // the second, and of equal chords the first wins. Starting best at -1 lets even a chord of
        // length 0 be chosen.
        const std::int32_t d = ApproxDistance(points[from], points[i]);
        if (d > best) {
            best = d;
            chordStart = from;
            chordEnd = i;
        }
        from = i;
    }
    return AddLineLabel(points[chordStart], points[chordEnd], text, priority, 0, fonts_.textColour,
                        fonts_.haloColour);
}

bool LabelLayer::AddPolylineMidLabel(const LabelPoint* points, std::int32_t count,
                                     const std::wstring& text, BoxColours colours,
                                     std::uint32_t priority, const ILabelIcon* icon) {
    if (!CanAddLabel(text, 1, false))
        return false;
    if (points == nullptr || count < 2)
        return false;
    const std::int32_t n = std::min(count, PolylinePointLimit);
    std::int64_t total = 0;
    for (std::int32_t i = 1; i < n; ++i)
        total += ApproxDistance(points[i - 1], points[i]);
    std::int64_t sum = 0;
    std::int32_t k = n - 1;
    for (std::int32_t i = 1; i < n; ++i) {
        sum += ApproxDistance(points[i - 1], points[i]);
        // Finds the segment in which half the length is reached, and the label goes to the middle
        // of that segment. Lengths 300, 100 and 600 have the half at 500; the sums 300, 400 and
        // 1000 pick the third segment. If all points coincide, the first segment is taken.
        if (sum >= total / 2) {
            k = i;
            break;
        }
    }
    const LabelPoint mid{(points[k - 1].x + points[k].x) / 2, (points[k - 1].y + points[k].y) / 2};
    return AddPointLabel(mid, text, colours, priority, icon);
}

bool LabelLayer::AddPointLabel(LabelPoint anchor, const std::wstring& text, BoxColours colours,
                               std::uint32_t priority, const ILabelIcon* icon) {
    LabelRecord label;
    label.flags = LabelRecord::Boxed;
    label.fontId = 1;
    label.fillColour = colours.fill;
    label.frameColour = colours.frame;
    label.icon = icon;
    label.priority = priority;
    label.text = text;
    const SIZE size = Measure(1, text);
    // The margin matches the text offset of (3, 1) in DrawLabel: 3 pixels at the left and right, 1
    // above and 2 below. A text of 40 by 13 pixels gets a box of 4600 by 1600 units.
    LabelGeometry::BuildLabelBox(label, anchor, (size.cx + 6) * 100, (size.cy + 3) * 100, 0.0);
    return TryPlaceLabel(std::move(label));
}

void LabelLayer::TranslateLabels(LabelPoint offset, const LabelBounds& viewPixels) {
    std::erase_if(labels_, [&](LabelRecord& label) {
        // Visibility is judged at the position before the move, so a label that this move pushes
        // out stays until the next call. Removal keeps the order of the rest, on which the sorted
        // insertion relies.
        if (!LabelGeometry::LabelInRect(label, viewPixels))
            return true;
        LabelGeometry::TranslateLabel(label, offset);
        return false;
    });
}

void LabelLayer::ReprojectLabels(const MapProjection& oldProjection,
                                 const MapProjection& newProjection,
                                 const LabelBounds& viewPixels) {
    std::erase_if(labels_, [&](LabelRecord& label) {
        if (!LabelGeometry::LabelInRect(label, viewPixels))
            return true;
        // The box keeps its size in pixels while the anchors draw together or apart, and no new
        // overlap test is made here.
        LabelGeometry::ReprojectLabel(label, oldProjection, newProjection);
        return false;
    });
}

void LabelLayer::DrawLabels(IDibSurface& target, bool halo) {
    DrawLabels(target.GetMemoryDC(), halo);
}

void LabelLayer::DrawLabels(HDC dc, bool halo) {
    if (dc == nullptr)
        return;
    // An opaque background would fill each character cell and cover the map and the halo strokes
    // already drawn.
    SetBkMode(dc, TRANSPARENT);
    // This pen also outlines a box when DrawLabel cannot create one in the frame colour.
    const HGDIOBJ previousPen = SelectObject(dc, GetStockObject(WHITE_PEN));
    for (const LabelRecord& label : labels_) {
        const GdiObjectRef font =
            renderer_.LabelFont(label.fontId, EscapementOf(label.angle), fonts_);
        // A label whose font cannot be had is not drawn in some other font.
        if (!font)
            continue;
        const HGDIOBJ previousFont = SelectObject(dc, font->Get());
        DrawLabel(dc, label, halo);
        // Restored before the font reference ends, since GDI does not allow a font to be deleted
        // while it is selected.
        SelectObject(dc, previousFont);
    }
    SelectObject(dc, previousPen);
}

void LabelLayer::DrawLabel(HDC dc, const LabelRecord& label, bool halo) {
    const PixelPoint a = DividePointBy100(ScreenPoint{label.A.x, label.A.y});
    const UINT length = static_cast<UINT>(label.text.size());
    if ((label.flags & LabelRecord::Boxed) == 0) {
        if (halo) {
            SetTextColor(dc, label.haloColour);
            // The halo is the text drawn eight times, shifted by one pixel in every direction but
            // none; the text itself follows on top.
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if (dx != 0 || dy != 0)
                        ExtTextOutW(dc, a.x + dx, a.y + dy, 0, nullptr, label.text.c_str(), length,
                                    nullptr);
        }
        SetTextColor(dc, label.textColour);
        ExtTextOutW(dc, a.x, a.y, 0, nullptr, label.text.c_str(), length, nullptr);
        return;
    }
    const PixelPoint c = DividePointBy100(ScreenPoint{label.C.x, label.C.y});
    const GdiObjectRef brush = BrushCache::Instance().Get(label.fillColour);
    const HPEN pen = CreatePen(PS_SOLID, 1, label.frameColour);
    const HGDIOBJ previousBrush = brush ? SelectObject(dc, brush->Get()) : nullptr;
    const HGDIOBJ previousPen = pen != nullptr ? SelectObject(dc, pen) : nullptr;
    // A boxed label writes its text in the frame colour and does not use textColour or haloColour.
    SetTextColor(dc, label.frameColour);
    if (label.icon != nullptr) {
        const PixelPoint anchor = DividePointBy100(ScreenPoint{label.anchor.x, label.anchor.y});
        label.icon->Draw(dc, POINT{anchor.x, anchor.y});
        // With an icon no box is drawn; the rectangle only centres the text along its lower edge.
        // DT_BOTTOM works only together with DT_SINGLELINE.
        RECT rect{a.x, a.y, c.x, c.y};
        DrawTextW(dc, label.text.c_str(), static_cast<int>(length), &rect,
                  DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOCLIP);
    } else {
        RoundRect(dc, a.x, a.y, c.x, c.y, 5, 5);
        ExtTextOutW(dc, a.x + 3, a.y + 1, 0, nullptr, label.text.c_str(), length, nullptr);
    }
    // Brush and pen are deselected first, because the pen is deleted just below and the brush
    // reference ends with the method.
    if (previousBrush != nullptr)
        SelectObject(dc, previousBrush);
    if (previousPen != nullptr)
        SelectObject(dc, previousPen);
    if (pen != nullptr)
        DeleteObject(pen);
}

std::int32_t LabelLayer::EscapementOf(double angle) {
    // The factor is 1800 / pi, which takes radians to tenths of a degree. Rounding toward zero to
    // steps of 20 lets labels of similar angle share a cached font: 0.5 gives 286 and then 280.
    // The text may thus lie up to two degrees flatter than its box.
    const auto e = static_cast<std::int32_t>(angle * 572.9582790879778);
    return e / 20 * 20;
}

std::int32_t LabelLayer::ApproxDistance(LabelPoint a, LabelPoint b) {
    const std::int32_t dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
    // Avoids a square root and stays within about 6 percent of the true length: 300 and 400 give
    // exactly 500, while 100 and 100 give 133 instead of 141.
    return std::max(dx, dy) + std::min(dx, dy) / 3;
}

std::int32_t LabelLayer::PointSegmentDistance(LabelPoint p, LabelPoint a, LabelPoint b) {
    const std::int64_t pbab = (std::int64_t{p.x} - b.x) * (std::int64_t{a.x} - b.x) +
                              (std::int64_t{p.y} - b.y) * (std::int64_t{a.y} - b.y);
    // The nearest point is b when p lies at or beyond that end. Coinciding a and b also give 0 and
    // return here, which keeps the division below from dividing by zero.
    if (pbab <= 0)
        return ApproxDistance(p, b);
    const std::int64_t paba = (std::int64_t{p.x} - a.x) * (std::int64_t{b.x} - a.x) +
                              (std::int64_t{p.y} - a.y) * (std::int64_t{b.y} - a.y);
    if (paba <= 0)
        return ApproxDistance(p, a);
    const double cross =
        std::abs(double(p.y - a.y) * double(b.x - a.x) - double(p.x - a.x) * double(b.y - a.y));
    // Twice the triangle's area over its base is the height: for a (0, 0), b (1000, 0) and p (300,
    // 200) that is 200000 / 1000 = 200.
    return static_cast<std::int32_t>(cross / ApproxDistance(b, a));
}

void LabelLayer::SimplifyPolyline(const LabelPoint* points, std::int32_t count,
                                  std::int32_t tolerance, std::vector<std::uint8_t>& keep,
                                  std::int32_t first) {
    // Douglas-Peucker: the point farthest from the chord is kept and splits the line, and a part
    // with no point beyond the tolerance is done. The first part is handled by recursion, the
    // second by the loop, which limits the stack depth.
    while (count >= 3) {
        std::int32_t farthest = 1, distance = -1;
        for (std::int32_t i = 1; i <= count - 2; ++i) {
            const std::int32_t d = PointSegmentDistance(points[i], points[0], points[count - 1]);
            if (d > distance) {
                distance = d;
                farthest = i;
            }
        }
        if (distance <= tolerance)
            return;
        // points moves along with the loop, while keep is indexed from the start of the whole
        // line, hence first. With 5 points and the farthest at 2, the recursion takes points 0 to
        // 2 and the loop goes on with 2 to 4.
        keep[static_cast<std::size_t>(first + farthest)] = 1;
        SimplifyPolyline(points, farthest + 1, tolerance, keep, first);
        points += farthest;
        count -= farthest;
        first += farthest;
    }
}

void LabelLayer::LayoutAlongSegment(LabelRecord& label, LabelPoint p1, LabelPoint p2) {
    // Needs the label's font id and text to be set already.
    const SIZE size = Measure(label.fontId, label.text);
    // Running from left to right keeps the text from standing upside down and the angle within the
    // quarter turn that BuildLabelBox needs for its bounds.
    if (p1.x > p2.x)
        std::swap(p1, p2);
    const LabelPoint centre{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
    // Negated because screen y grows downward: a line from (0, 0) to (1000, 1000) falls to the
    // right and gets -45 degrees.
    const double angle = p1.y == p2.y ? 0.0 : -std::atan2(double(p2.y - p1.y), double(p2.x - p1.x));
    LabelGeometry::BuildLabelBox(label, centre, size.cx * 100, size.cy * 100, angle);
    // Half the height toward the top side, so the text stands on the line.
    LabelGeometry::TranslateLabel(label,
                                  {(label.A.x - label.D.x) / 2, (label.A.y - label.D.y) / 2});
}

bool LabelLayer::TryPlaceLabel(LabelRecord label) {
    std::vector<std::size_t> displaced;
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        if (!LabelGeometry::BoxesOverlap(label, labels_[i]))
            continue;
        // At equal priority the label already placed stays. Nothing has been removed yet, so a
        // refusal leaves the layer as it was.
        if (label.priority >= labels_[i].priority)
            return false;
        displaced.push_back(i);
    }
    // Erasing from the highest index down keeps the remaining indices valid.
    for (auto it = displaced.rbegin(); it != displaced.rend(); ++it)
        labels_.erase(labels_.begin() + static_cast<std::ptrdiff_t>(*it));
    // After the labels of the same key: a forced duplicate keeps its place beside them.
    labels_.insert(std::upper_bound(labels_.begin(), labels_.end(), label, KeyLess),
                   std::move(label));
    return true;
}

SIZE LabelLayer::Measure(std::uint32_t fontId, const std::wstring& text) {
    // An unknown font gives an empty text size, so a boxed label shrinks to its margins of 6 by 3
    // pixels.
    if (fonts_.FontFor(fontId) == nullptr)
        return SIZE{0, 0};
    return renderer_.MeasureText(fontId, fonts_, text);
}
