/*
 * Draws advice items as junction pictures over a copy of the view's pixels. setSentence stores the
 * sentence under the item lock, and drawMain and drawSecond take a copy of its item list under the
 * same lock, then work without it. Both end in Draw, which makes the surface fit the size, copies
 * the view in, lets a Painter add each item and copies the result back. Angles are whole degrees
 * with 0 straight up and 90 to the right, and lengths are 16.16 fixed point. The route enters from
 * 180, the bottom edge.
 */
#include "navlib/SchematicDrawing.h"

#include "extcomp/egml/comps/egml/code/egml_polydraw.h"
#include "framework/core/CriticalSectionGuard.h"

#include <cstdlib>
#include <new>

namespace {

using Fixed = eGML_Fixed;
using Point = eGML_Vector2;

// Pixels to 16.16: F(3) is 3 * 65536. The product must fit the fixed type, so pixel values have to
// stay below 32768.
constexpr Fixed F(int pixels) {
    return pixels * eGML_FixedOne;
}

// 16.16 radians of whole degrees, measured clockwise from straight up.
Fixed Radians(int degrees) {
    // Subtracting 90 turns "0 is up" into the angle cosine and sine expect with y growing
    // downwards. So 90 becomes 0, pointing right, and -35 becomes 325 - 90 = 235, up and to the
    // left. One turn is added at most, so angles below -360 stay negative.
    const int screen = (degrees < 0 ? degrees + 360 : degrees) - 90;
    return screen * eGML_DegreeToRadian;
}

Point Polar(const Point& p, int degrees, Fixed radius) {
    // With degrees 0 the cosine is 0 and the sine -1, so the result lies radius above p.
    const Fixed a = Radians(degrees);
    return {p.x + eGML_FixedMul(radius, eGML_FixedCos(a)),
            p.y + eGML_FixedMul(radius, eGML_FixedSin(a))};
}

Point Shifted(const Point& p) {
    return {p.x + eGML_FixedOne, p.y + eGML_FixedOne};
}

// Exit angles of the items run from 0 to 360; the ring's arc needs the side of the exit, so it
// ends at the same direction within (-180, 180].
int SignedDegrees(int degrees) {
    // The remainder brings any input within one turn before the side is chosen: 270 gives -90, 360
    // gives 0, and both 180 and -180 give 180.
    int d = degrees % 360;
    if (d > 180)
        d -= 360;
    else if (d <= -180)
        d += 360;
    return d;
}

// One picture drawn with one style on a locked eGML screen.
class Painter {
public:
    Painter(eGML_Screen& screen, const SchematicStyle& style) : screen_(screen), s_(style) {}

    void Line(const Point& a, const Point& b, int width, COLORREF colour) {
        // A width of 0, from a style or after scaling down, switches the line off.
        if (width < 1)
            return;
        screen_.DrawLine(a, b, Colour(colour), eGML_LineCapStart | eGML_LineCapEnd, F(width), 0);
    }

    // Wide lines between points of the circle in steps of 2 degrees from a0 towards a1.
    void Arc(const Point& p, Fixed radius, int a0, int a1, int mode, int width, COLORREF colour) {
        // Growing angles have to start at -180 rather than 180. With a1 = 90, mode 2 then runs
        // -180, -178 and so on over the left side and the top to 90, while mode 1 runs from 180
        // straight down to 90. A start at or below 0, such as the U-turn's -90, is kept.
        if (mode >= 2 && a0 >= 1)
            a0 -= 360;
        // The direction follows from the two ends after the shift above, and equal ends draw
        // nothing.
        const bool up = a1 > a0;
        for (int a = a0; a != a1;) {
            int next = up ? a + 2 : a - 2;
            // The last step is cut to land exactly on a1. The loop ends on equality, so without
            // this an odd end such as 45, reached from an even start, would be stepped over and
            // the loop would not stop.
            if (up ? next > a1 : next < a1)
                next = a1;
            Line(Polar(p, a, radius), Polar(p, next, radius), width, colour);
            a = next;
        }
    }

    // The triangle whose base lies around p - d and whose tip lies at p + 1.5 d, d being the
    // arrow size towards the angle.
    void ArrowHead(const Point& p, int degrees, int size, COLORREF colour) {
        const Fixed a = Radians(degrees);
        // size is a plain integer, so multiplying it by a fixed-point cosine needs no
        // eGML_FixedMul.
        const Point d{size * eGML_FixedCos(a), size * eGML_FixedSin(a)};
        const Point q{p.x - d.x, p.y - d.y};
        constexpr Fixed kSide = 91750;  // 1.4
        constexpr Fixed kTip = 0x28000; // 2.5
        // Worked through for size 8 at 0 degrees: d is (0, -8), the base lies 8 pixels below p and
        // reaches 11.2 to each side, and the tip is 20 above the base, 12 above p.
        const Point corners[3] = {
            {q.x + eGML_FixedMul(kSide, -d.y), q.y + eGML_FixedMul(kSide, d.x)},
            {q.x + eGML_FixedMul(kSide, d.y), q.y + eGML_FixedMul(kSide, -d.x)},
            {q.x + eGML_FixedMul(kTip, d.x), q.y + eGML_FixedMul(kTip, d.y)}};
        screen_.DrawPolygon(corners, 3, Colour(colour), 0);
    }

    // mode: 0 no roundabout, 1 the ring turns from the entry towards smaller angles, 2 towards
    // greater ones.
    void Junction(const Point& c, int exit, const std::vector<int>& arms,
                  const std::vector<int>& forbidden, int mode) {
        // Later strokes cover earlier ones, so the order matters: borders, arms and ring,
        // forbidden arms, the exit and entry stubs, the shadow and finally the route.
        const Fixed r = F(s_.radius);
        const Fixed ra = F(s_.raRadius);
        const int bw = s_.lineBorderWidth;
        // On a roundabout the strokes start on the ring, which leaves its middle open; otherwise
        // they start at the centre.
        auto inner = [&](int degrees) { return mode != 0 ? Polar(c, degrees, ra) : c; };
        // Arc counts from 180 or -180 to this end. An exit at 270 has to arrive as -90: mode 1
        // then covers 270 degrees by way of the right side and the top, mode 2 only the 90 degrees
        // on the left.
        const int ringEnd = SignedDegrees(exit);
        // With radius 24 and arrow size 8 the head is placed at 20, so its base is at 12 and its
        // tip at 32. The route line ends at 18, inside the head, where its cap stays hidden.
        const Point b = Polar(c, exit, F(s_.radius - s_.arrowSize / 2));
        const Point t = Polar(c, exit, F(s_.radius - s_.arrowSize + 2));

        // The border is the same figure drawn first, wider by bw on each side and longer by bw. An
        // allWidth of 4 with bw 1 gives a stroke of 6, of which 1 pixel shows at either edge.
        if (bw > 0) {
            const int armWidth = s_.allWidth + 2 * bw;
            for (int a : arms)
                Line(inner(a), Polar(c, a, r + F(bw)), armWidth, s_.borderColor);
            // The full ring runs from 180 down to -180 with mode 0, so that Arc does not move its
            // start.
            if (mode != 0)
                Arc(c, ra, 180, -180, 0, armWidth, s_.borderColor);
            for (int a : forbidden)
                Line(inner(a), Polar(c, a, r + F(bw)), s_.forWidth + 2 * bw, s_.borderColor);
            Line(inner(exit), Polar(c, exit, r + F(bw + 6)), armWidth, s_.borderColor);
            Line(inner(180), Polar(c, 180, r + F(bw + 6)), armWidth, s_.borderColor);
        }

        for (int a : arms)
            Line(inner(a), Polar(c, a, r), s_.allWidth, s_.allColor);
        if (mode != 0)
            Arc(c, ra, 180, -180, 0, s_.allWidth, s_.allColor);
        for (int a : forbidden)
            Line(inner(a), Polar(c, a, r), s_.forWidth, s_.forColor);
        // The exit and the entry reach 6 pixels further out than the other arms. They are drawn
        // even when the arm list lacks them.
        Line(inner(exit), Polar(c, exit, r + F(6)), s_.allWidth, s_.allColor);
        Line(inner(180), Polar(c, 180, r + F(6)), s_.allWidth, s_.allColor);

        // The shadow, one pixel right and down, in black.
        const Point cs = Shifted(c);
        const int w = s_.routeWidth;
        ArrowHead(Shifted(b), exit, s_.arrowSize, 0);
        Line(mode != 0 ? Polar(cs, 180, ra) : c, Polar(cs, 180, r), w, 0);
        Line(mode != 0 ? Polar(cs, exit, ra) : c, Shifted(t), w, 0);
        if (mode != 0)
            Arc(cs, ra, 180, ringEnd, mode, w, 0);

        ArrowHead(b, exit, s_.arrowSize, s_.routeColor);
        Line(inner(180), Polar(c, 180, r), w, s_.routeColor);
        Line(inner(exit), t, w, s_.routeColor);
        if (mode != 0)
            Arc(c, ra, 180, ringEnd, mode, w, s_.routeColor);
    }

    // Up one side, over a half circle and down the other: to the left unless right is set.
    void UTurn(Fixed centreX, bool right) {
        constexpr Fixed kAlpha = 45720; // about 40 degrees, in radians
        const Fixed r = F(s_.radius);
        // The height comes from the radius alone, not from the surface: 24 * (0.64 + 0.77) puts c
        // about 34 pixels below the top edge.
        const Point c{centreX, eGML_FixedMul(r, eGML_FixedSin(kAlpha)) +
                                   eGML_FixedMul(r, eGML_FixedCos(kAlpha))};
        // For radius 24 and raRadius 11 the arm is 17.5. The corners then lie about 11 pixels
        // beside c and 13 above or below it.
        const Fixed arm = (F(s_.radius) + F(s_.raRadius)) / 2;
        const Point a = Polar(c, right ? -140 : 140, arm);
        const Point b = Polar(c, right ? -40 : 40, arm);
        const Point d = Polar(c, right ? 40 : -40, arm);
        const Fixed h = (a.y - b.y) / 2;
        // The second leg is half as long as the first, which leaves room for the arrow head
        // pointing down.
        const Point e{d.x, b.y + h};
        const Point middle{c.x, b.y};
        // The half circle's radius is the legs' distance from the middle, cut to whole pixels, so
        // that the arc meets the legs.
        const Fixed radius = F(std::abs(b.x - c.x) >> 16);
        const int w = s_.routeWidth;
        const int mode = right ? 2 : 1;
        // Both turns pass over the top: the left one from 90 down to -90, the right one from -90
        // up to 90.
        const int from = right ? -90 : 90;
        const int to = right ? 90 : -90;
        ArrowHead(Shifted(e), 180, s_.arrowSize, 0);
        Line(Shifted(a), Shifted(b), w, 0);
        Arc(Shifted(middle), radius, from, to, mode, w, 0);
        Line(Shifted(d), Shifted(e), w, 0);
        ArrowHead(e, 180, s_.arrowSize, s_.routeColor);
        Line(a, b, w, s_.routeColor);
        Arc(middle, radius, from, to, mode, w, s_.routeColor);
        Line(d, e, w, s_.routeColor);
    }

private:
    std::uint32_t Colour(COLORREF c) {
        return screen_.MakeColor(GetRValue(c), GetGValue(c), GetBValue(c));
    }

    eGML_Screen& screen_;
    const SchematicStyle& s_;
};

std::vector<int> Whole(const std::vector<float>& angles) {
    // The conversion cuts the fraction towards zero: 44.9 becomes 44 and -44.9 becomes -44.
    return std::vector<int>(angles.begin(), angles.end());
}

bool KnownType(std::int32_t type) {
    // kUTurn is the upper end of the range, so a type numbered above it needs this check changed
    // as well.
    return type >= 0 && type <= AdviceItem::kUTurn;
}

void StretchPicture(HDC dc, HBITMAP picture, int width, int height) {
    BITMAP info{};
    // Without a usable bitmap the surface keeps what it already shows.
    if (picture == nullptr || GetObjectW(picture, sizeof(info), &info) == 0)
        return;
    HDC source = CreateCompatibleDC(dc);
    if (source == nullptr)
        return;
    HGDIOBJ previous = SelectObject(source, picture);
    StretchBlt(dc, 0, 0, width, height, source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    // The bitmap has to leave the DC before the DC is deleted. It is not deleted here, since it
    // belongs to the style.
    SelectObject(source, previous);
    DeleteDC(source);
}

} // namespace

SchematicDrawing::SchematicDrawing(SIZE mainSize, SIZE secondSize) {
    CreateDibSurface(mainSurface_, nullptr, mainSize.cx, mainSize.cy);
    CreateDibSurface(secondSurface_, nullptr, secondSize.cx, secondSize.cy);
}

SchematicDrawing::~SchematicDrawing() = default;

void CreateSchematicDrawing(SchematicDrawingPtr& out, SIZE mainSize, SIZE secondSize) {
    out = SchematicDrawingPtr(new (std::nothrow) SchematicDrawing(mainSize, secondSize));
}

void SchematicDrawing::setStyles(const SchematicStyle& mainStyle,
                                 const SchematicStyle& secondStyle) {
    // The item lock does not cover the styles, and Draw reads them by reference, so this call
    // belongs on the drawing thread.
    mainStyle_ = mainStyle;
    secondStyle_ = secondStyle;
}

void SchematicDrawing::setSentence(const AdviceSentencePtr& sentence) {
    CriticalSectionGuard guard(itemLock_);
    sentence_ = sentence;
}

std::vector<AdviceItemPtr> SchematicDrawing::Items() {
    // The lock is held just for the copy, so a new sentence need not wait for a picture to be
    // finished.
    CriticalSectionGuard guard(itemLock_);
    return sentence_ ? sentence_->getAdviceItems() : std::vector<AdviceItemPtr>();
}

int SchematicDrawing::drawMain(HDC dc, int x, int y, int width, int height) {
    std::vector<AdviceItemPtr> items = Items();
    if (items.empty())
        return 0;
    items.resize(1);
    return Draw(dc, x, y, width, height, mainSurface_, mainStyle_, items);
}

int SchematicDrawing::drawSecond(HDC dc, int x, int y, int width, int height) {
    std::vector<AdviceItemPtr> items = Items();
    if (items.size() < 2)
        return 0;
    // Items keep their order, so a later one is painted over an earlier one.
    items.erase(items.begin());
    return Draw(dc, x, y, width, height, secondSurface_, secondStyle_, items);
}

int SchematicDrawing::Draw(HDC dc, int x, int y, int width, int height, DibSurfacePtr& surface,
                           const SchematicStyle& style, const std::vector<AdviceItemPtr>& items) {
    // One known item is enough to go on. With none, the view's pixels and the surface stay
    // untouched.
    bool any = false;
    for (const AdviceItemPtr& item : items)
        any = any || (item && KnownType(item->type));
    if (!any)
        return 0;
    // The surface is kept between draws and remade when it is missing or its size differs.
    // Creation can fail, hence the second check.
    if (!surface || surface->GetRect().right != width || surface->GetRect().bottom != height)
        CreateDibSurface(surface, dc, width, height);
    if (!surface)
        return 0;
    eGML_Screen* screen = surface->GetScreen();
    HDC memory = surface->GetMemoryDC();
    // The screen stays locked until the result is copied back. A return added in between would
    // leave it locked.
    screen->Lock();
    BitBlt(memory, 0, 0, width, height, dc, x, y, SRCCOPY);

    Painter painter(*screen, style);
    const Point centre{F(width / 2), F(height / 2)};
    for (const AdviceItemPtr& item : items) {
        if (!item)
            continue;
        const int exit = static_cast<int>(item->exitAngle);
        switch (item->type) {
        case AdviceItem::kJunction:
        case kJunctionOther:
            painter.Junction(centre, exit, Whole(item->armAngles), Whole(item->forbiddenArmAngles),
                             0);
            break;
        case kFirstPicture:
            StretchPicture(memory, style.firstPicture, width, height);
            break;
        case kSecondPicture:
            StretchPicture(memory, style.secondPicture, width, height);
            break;
        case kForkRightA:
        case kForkRightB:
            painter.Junction(centre, -35, {35}, {}, 0);
            break;
        case kForkLeftA:
        case kForkLeftB:
            painter.Junction(centre, 35, {-35}, {}, 0);
            break;
        case kStraightArmLeft:
            painter.Junction(centre, -45, {0}, {}, 0);
            break;
        case kStraightArmRight:
            painter.Junction(centre, 45, {0}, {}, 0);
            break;
        case AdviceItem::kRoundabout:
            // Direction 0 turns towards greater angles. For an exit at 90 that is three quarters
            // of the ring, for other directions one quarter.
            painter.Junction(centre, exit, Whole(item->armAngles), {},
                             item->roundaboutDirection == 0 ? 2 : 1);
            break;
        case AdviceItem::kNoArms:
            painter.Junction(centre, 0, {}, {}, 0);
            break;
        case AdviceItem::kUTurn:
            // A value of exactly 0 counts as a turn to the right.
            painter.UTurn(centre.x, item->uTurnValue >= 0.0f);
            break;
        default:
            break;
        }
    }
    BitBlt(dc, x, y, width, height, memory, 0, 0, SRCCOPY);
    screen->Unlock();
    return 1;
}
