// Drawing over the map: a numbered flag at each target of the route, the skin's sidebar
// picture, the crosshair of scroll mode, and the finished screen handed to the companion
// library, which may draw into a copy of it before it is shown.
#include "ui/views/CMapView.h"

#include "maprender/StageRequest.h"
#include "navlib/RouteManagerImpl.h"
#include "platform/gdi/Imaging.h"
#include "platform/mfc/CDC.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/controls/CSkinStyle.h"
#include "ui/shell/CStrVanDoc.h"

#include <string>
#include <vector>

namespace {

// The flag picture: a pole with a cloth on which the stop's number stands, on a magenta
// ground (its top-left pixel, so transparent). Design pixels.
constexpr int kFlagWidth = 28;
constexpr int kFlagHeight = 40;
constexpr COLORREF kFlagGround = RGB(255, 0, 255);
constexpr COLORREF kFlagPole = RGB(60, 60, 60);
constexpr COLORREF kFlagCloth = RGB(200, 30, 30);
constexpr COLORREF kFlagEdge = RGB(120, 10, 10);

// The bars leave the centre (160, 139) free: left and right end 15 pixels from it (145 and 175),
// top and bottom 10 pixels (129 and 149). These are plain pixels, not scaled by the layout
// resolution.
constexpr RECT kCrosshairBars[] = {
    {8, 137, 145, 141},   // left
    {157, 48, 162, 129},  // top
    {157, 149, 162, 232}, // bottom
    {175, 137, 312, 141}, // right
};

constexpr POINT kSidebarPosition{182, 2};

} // namespace

void PaintCrosshair(HDC dc) {
    if (g_scrollMode != 1)
        return;
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    CDC target(dc);
    for (const RECT& bar : kCrosshairBars) {
        target.FrameRect(bar, black);
        // One pixel in from the black frame on each side: the left bar {8, 137, 145, 141} gets the
        // white core {9, 138, 144, 140}, two pixels high.
        const RECT inside{bar.left + 1, bar.top + 1, bar.right - 1, bar.bottom - 1};
        FillRect(dc, &inside, white);
    }
    // The DC belongs to the caller; detached, it is not deleted along with the wrapper.
    target.Detach();
    DeleteObject(black);
    DeleteObject(white);
}

HBITMAP CMapView::LoadFlagPicture() {
    // The layer has no bitmap resources of the program; the picture is drawn here once.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kFlagWidth;
    // A negative height makes the bitmap top-down, its first row in memory being the top one.
    info.bmiHeader.biHeight = -kFlagHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (picture == nullptr)
        return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, picture);
    CDC draw(dc);
    draw.FillSolidRect(RECT{0, 0, kFlagWidth, kFlagHeight}, kFlagGround);
    // Begins at row 2, so that the top-left pixel keeps the ground colour that marks what is
    // transparent.
    draw.FillSolidRect(RECT{0, 2, 3, kFlagHeight}, kFlagPole);
    draw.FillSolidRect(RECT{3, 18, kFlagWidth, 38}, kFlagEdge);
    // One pixel inside the rectangle before it, which leaves that one showing as a border.
    draw.FillSolidRect(RECT{4, 19, kFlagWidth - 1, 37}, kFlagCloth);
    draw.Detach();
    // The picture has to leave the DC before it is handed out, since a bitmap can be selected into
    // only one DC at a time.
    SelectObject(dc, old);
    DeleteDC(dc);
    return picture;
}

// Paints in layers, each step building on the pixels of the one before: flags, sidebar, the panes'
// backgrounds, then the companion's drawing.
void CMapView::OnMapPaint(HDC dc) {
    CDC target(dc);
    DrawRouteFlags(target);
    target.Detach();

    if (g_scrollMode == 0 && m_toolsClosed == 0 && m_sidebarBitmap != nullptr &&
        m_sidebarBitmap->bitmap != nullptr)
        TransparentImage(dc, kSidebarPosition.x, kSidebarPosition.y, m_sidebarBitmap->width,
                         m_sidebarBitmap->height, m_sidebarBitmap->bitmap, 0, 0,
                         m_sidebarBitmap->width, m_sidebarBitmap->height, RGB(255, 0, 255));
    // Comes after flags and sidebar, so that translucent panes show these through as well.
    TakeOverlayBackgrounds(dc);

    CStrVanDoc* document = GetDocument();
    if (document == nullptr || !document->IsCompanionBound() || m_screenBitmap == nullptr)
        return;
    RECT client{};
    GetClientRect(&client);
    vexo::IntfPtr<MapControlImpl> map = Map();
    if (map) {
        // A negative horizon counts as the window's top edge. In 3D the upper corners are taken
        // five pixels below the line: a horizon of 60 gives row 65, while in 2D -1 gives row 0.
        std::int32_t horizon = std::max<std::int32_t>(map->getHorizonLine(), 0);
        const bool is3D = map->is3DActive();
        if (is3D)
            horizon += 5;
        const GeoPointF upperLeft = map->screenToGeo(POINT{client.left, client.top + horizon});
        const GeoPointF upperRight = map->screenToGeo(POINT{client.right, client.top + horizon});
        const GeoPointF lowerRight = map->screenToGeo(POINT{client.right, client.bottom});
        m_paintRecord.is3D = is3D ? 1 : 0;
        m_paintRecord.upperLeftLongitude = upperLeft.x;
        m_paintRecord.upperLeftLatitude = upperLeft.y;
        m_paintRecord.upperRightLongitude = upperRight.x;
        m_paintRecord.upperRightLatitude = upperRight.y;
        m_paintRecord.lowerRightLongitude = lowerRight.x;
        m_paintRecord.lowerRightLatitude = lowerRight.y;
    }

    // The one screen-sized bitmap made by ApplySkin takes the copy: nothing screen-sized is
    // allocated while painting.
    const CLayoutResolution& resolution = CLayoutResolution::Instance();
    const int width = resolution.GetScreenWidth();
    const int height = resolution.GetScreenHeight();
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, m_screenBitmap);
    BitBlt(memory, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    m_paintRecord.SetDc(memory);
    if (Commod02::StartExternalPaintNowFn paint = document->GetExternalPaintFunction()) {
        Commod02::PaintRecordBytes record;
        {
            // Copied under the view's lock: the fix fields are the GPS manager thread's.
            CriticalSectionGuard guard(m_lock);
            // Only the copying happens under the lock; the companion's function runs after its
            // release and cannot hold up the GPS thread.
            record = m_paintRecord.Bytes();
        }
        paint(record);
    }
    // Runs even when there is no paint function; the copy then goes back unchanged.
    BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    // m_screenBitmap is kept for the next paint, so it must be out of the DC before that is
    // deleted.
    SelectObject(memory, old);
    DeleteDC(memory);
}

void CMapView::TakeOverlayBackgrounds(HDC dc) {
    // The map window lies at the view's origin: its DC has the pictures' coordinates.
    for (CSkinPicture* pane : std::initializer_list<CSkinPicture*>{
             &m_schematic, &m_secondSchematic, &m_distance, &m_nextInfo, &m_routeInfo,
             &m_fromStreet, &m_toStreet, &m_signpost, &m_infoBar, &m_zoomIndicator}) {
        // Panes without a window, opaque ones and hidden ones need no background; the others are
        // invalidated to redraw themselves over the new one.
        if (pane->m_hWnd == nullptr || !pane->IsTranslucent() || !::IsWindowVisible(pane->m_hWnd))
            continue;
        pane->PrepareBackground(dc);
        ::InvalidateRect(pane->m_hWnd, nullptr, TRUE);
    }
}

void CMapView::OnMapPaintCrosshair(HDC dc) {
    PaintCrosshair(dc);
}

void CMapView::DrawRouteFlags(CDC& dc) {
    const CLayoutResolution& resolution = CLayoutResolution::Instance();
    const int flagWidth = resolution.ScaleX(m_flagBitmap.Width());
    const int flagHeight = resolution.ScaleY(m_flagBitmap.Height());

    // Stays null when the skin has no such font; the numbers then use the DC's current font and
    // nothing is put back at the end.
    HGDIOBJ oldFont = nullptr;
    if (CSkinStyle* style = GetSkinStyle())
        if (SkinFontPtr font = style->GetFont(L"NormalBold"); font != nullptr && font->font)
            oldFont = dc.SelectObject(font->font);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColour = GetTextColor(dc);

    vexo::IntfPtr<MapControlImpl> map = Map();
    // Day shows white digits with a black outline, night the reverse; without a map it counts as
    // day.
    const bool night = map && map->getNightMode();
    const COLORREF outline = night ? RGB(255, 255, 255) : RGB(0, 0, 0);
    const COLORREF text = night ? RGB(0, 0, 0) : RGB(255, 255, 255);

    CStrVanDoc* document = GetDocument();
    vexo::IntfPtr<RouteManagerImpl> route =
        document != nullptr ? document->GetRouteManager() : vexo::IntfPtr<RouteManagerImpl>();
    if (route && map) {
        RECT client{};
        GetClientRect(&client);
        const std::size_t count = route->getCount();
        // The number is the target's place in the route, not a count of drawn flags: if the second
        // target is off screen, the third still shows 3.
        for (std::size_t i = 0; i < count; ++i) {
            TargetHandle target;
            route->getTarget(target, i);
            GeoPointF position{};
            if (!target || !target->getPosition(position) || !map->isPointVisible(position))
                continue;
            const POINT p = map->geoToScreen(position);
            // Tests the target's point alone, so a flag near the edge may be cut off by it.
            if (!CRect(client).PtInRect(p))
                continue;
            // The flag's lower-left corner stands on the target.
            m_flagBitmap.DrawStretched(dc, RECT{p.x, p.y - flagHeight, p.x + flagWidth, p.y});

            const std::wstring number = std::to_wstring(i + 1);
            std::vector<INT> advances;
            for (wchar_t c : number) {
                RECT measure{0, 0, 0, 0};
                // DT_CALCRECT only measures and draws nothing. The two extra pixels for each digit
                // leave room for the outline, which reaches one pixel to either side.
                DrawTextW(dc, &c, 1, &measure, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
                advances.push_back(measure.right - measure.left + 2);
            }
            // Puts the digits on the cloth. Unscaled, with the 28 by 40 picture and a target at
            // (100, 200), the flag's top is row 160 and the text starts at (108, 182), on a cloth
            // covering rows 178 to 197.
            const int x = p.x + resolution.ScaleX(8);
            const int y = p.y - flagHeight + resolution.ScaleY(22);
            const auto length = static_cast<UINT>(number.size());
            SetTextColor(dc, outline);
            // Four copies, each shifted by one pixel, form the outline; the text itself must come
            // last to lie on top.
            for (const POINT shift : {POINT{1, 0}, POINT{-1, 0}, POINT{0, 1}, POINT{0, -1}})
                ExtTextOutW(dc, x + shift.x, y + shift.y, 0, nullptr, number.c_str(), length,
                            advances.data());
            SetTextColor(dc, text);
            ExtTextOutW(dc, x, y, 0, nullptr, number.c_str(), length, advances.data());
        }
    }

    // The DC is the map's, so colour, mode and font go back to what the caller had set.
    SetTextColor(dc, oldColour);
    dc.SetBkMode(oldMode);
    if (oldFont != nullptr)
        dc.SelectObject(oldFont);
}

// The message carries the address of the sender's StageOverlay, which must stay valid until this
// has run, so it has to be sent and not posted. A zero address is ignored.
LRESULT CMapView::OnGetOverlayPainter(WPARAM painter) {
    if (painter != 0)
        *reinterpret_cast<StageOverlay*>(painter) = &PaintCrosshair;
    return 0;
}
