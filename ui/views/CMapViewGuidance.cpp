// What the map view shows of the guidance: the advice's streets and distances, the signpost,
// the junction pictures, the compass bar and the route information panes.
#include "ui/views/CMapView.h"

#include "framework/core/CriticalSectionGuard.h"
#include "navlib/RouteManagerImpl.h"
#include "ui/controls/CUnitFormatter.h"
#include "ui/shell/CStrVanDoc.h"

#include <cmath>
#include <cwchar>

namespace {

// Turns advice, signpost and GPS events into the texts and numbers of the guidance panes. The
// events arrive on library threads, and m_lock guards what they share with the user-interface
// thread, such as the copied document state and the pending signpost. Advice and GPS data go
// straight into their panes, followed by posted repaints, while a signpost is stored and announced
// by a message for ApplySignpost to read back. A running route calculation is marked in
// m_routeCalculating, which keeps the schematics hidden. When navigation starts, the panes take
// their values from the route until the first advice replaces them.
constexpr std::int32_t kAdviceItemSpecial = 11;
constexpr std::int32_t kUsEnglishLanguage = 21;

// Replaces the first occurrence and leaves later ones alone; a text without a match stays as it
// is.
void ReplaceFirst(std::wstring& text, const std::wstring& from, const std::wstring& to) {
    const std::size_t at = text.find(from);
    if (at != std::wstring::npos)
        text.replace(at, from.size(), to);
}

// Halves go away from zero whatever the current rounding mode: 2.5 gives 3 and -2.5 gives -3.
int RoundHalfAway(double value) {
    return static_cast<int>(std::lround(value));
}

// The format must take exactly one int, and the result has to fit into 31 characters plus the
// terminator.
std::wstring Printf(const wchar_t* format, int value) {
    wchar_t text[32] = {};
    std::swprintf(text, 32, format, value);
    return text;
}

} // namespace

// Drops the first tilde and everything after it: "Main Street~B55" becomes "Main Street".
void CMapView::CutAtTilde(std::wstring& text) {
    const std::size_t at = text.find(L'~');
    if (at != std::wstring::npos)
        text.erase(at);
}

// Replaces the first bracketed part by the exit word and its content. With the word "Exit", "[12]
// Centre" has its brackets at 0 and 3, the inside is "12", and the result is "Exit 12 Centre". A
// text without a complete pair of brackets is left unchanged.
void CMapView::ExpandExitMark(std::wstring& text, const std::wstring& exitWord) {
    const std::size_t open = text.find(L'[');
    if (open == std::wstring::npos)
        return;
    const std::size_t close = text.find(L']', open);
    if (close == std::wstring::npos)
        return;
    const std::wstring inside = text.substr(open + 1, close - open - 1);
    text.replace(open, close - open + 1, exitWord + L" " + inside);
}

// Shortens the long German junction words to their usual abbreviations: "Autobahnkreuz Nord"
// becomes "AK Nord". Texts without these words pass through unchanged, so no language check is
// needed.
void CMapView::AbbreviateJunctions(std::wstring& text) {
    ReplaceFirst(text, L"Anschlussstelle", L"AS");
    ReplaceFirst(text, L"Autobahndreieck", L"AD");
    ReplaceFirst(text, L"Autobahnkreuz", L"AK");
}

std::wstring CMapView::AltitudeText(int metres, bool imperial, bool feet, int language) {
    if (!imperial)
        return metres >= 10000 ? Printf(L"%d km", metres / 1000) : Printf(L" %d m", metres);
    // The yards decide the unit as well as the number. 100 m gives 109 yards, shown as "109 yd"
    // or, as three times that, "327 ft". 9144 m is the first height that rounds to 10000 yards and
    // is therefore shown in miles, as 6.
    const int yards = RoundHalfAway(metres * 1.0936);
    if (yards < 10000)
        return feet ? Printf(L"%d ft", yards * 3) : Printf(L"%d yd", yards);
    const int miles = RoundHalfAway(metres * 0.0006214);
    return Printf(language == kUsEnglishLanguage ? L"%d mi" : L"%d mls", miles);
}

// Maps a heading in degrees to one of eight sectors of 45 degrees, with 0 centred on north. Adding
// 23 shifts the borders by about half a sector: 21 gives 44 / 45 = 0, 22 gives 1, and 90 gives 113
// / 45 = 2. From 337 on the quotient is 8, which wraps to 0. A result of -1 marks a heading out of
// range, and OnGpsInfo then keeps the direction shown before.
int CMapView::CompassSector(int heading) {
    const int sector = (heading + 23) / 45;
    if (sector == 0 || sector == 8)
        return 0;
    return sector >= 1 && sector <= 7 ? sector : -1;
}

// --- Library threads ---

void CMapView::OnNewAdvice(AdviceSentencePtr advice) {
    if (advice.IsEmpty())
        return;
    // Held to the end of the method, because it covers the exit word, the guidance flags and the
    // route in documentState_.
    CriticalSectionGuard guard(m_lock);
    m_guidanceActive = 1;
    std::wstring street = advice->getNextStreet();
    // The tilde is cut first, so that brackets or junction words behind it do not reach the pane.
    CutAtTilde(street);
    ExpandExitMark(street, m_exitWord);
    AbbreviateJunctions(street);
    m_toStreet.SetText(street);

    const std::vector<AdviceItemPtr> items = advice->getAdviceItems();
    // An empty list or an empty first item counts as an ordinary manoeuvre; the tests before the
    // type keep it from being read through a null pointer.
    const bool special =
        !items.empty() && !items.front().IsEmpty() && items.front()->type == kAdviceItemSpecial;
    m_specialManoeuvre = special ? 1 : 0;
    m_distance.SetStraight(special);
    // A non-zero approach level replaces the distance: the distance pane gets 0 and the schematic
    // the level. Otherwise the level goes back to 0, so that no old level remains from the last
    // advice.
    if (advice->getApproachLevel() != 0) {
        m_distance.SetDistance(0);
        m_schematic.SetLevel(advice->getApproachLevel());
    } else {
        m_distance.SetDistance(advice->getManoeuvreDistance());
        m_schematic.SetLevel(0);
    }
    const std::int32_t stopDistance = advice->getStopDistance();
    const std::int32_t stopTime = advice->getStopTime();
    m_nextInfo.SetDistance(stopDistance);
    m_nextInfo.SetRemainingTime(stopTime);
    // -1 stands for an unknown rest of the route and is what the panes get when there is no route.
    std::int32_t remainingLength = -1;
    std::int32_t remainingTime = -1;
    if (const vexo::IntfPtr<RouteManagerImpl>& route = documentState_.route) {
        remainingLength = route->getRemainingLength();
        remainingTime = route->getRemainingTravelTime();
    }
    // The advice knows the way to the next stop, the route the legs after it, so the total is
    // their sum: 3000 to the stop and 12000 after it give 15000. A negative rest must not be
    // added, as it would yield a plausible but wrong total.
    m_routeInfo.SetDistance(remainingLength < 0 ? -1 : stopDistance + remainingLength);
    m_routeInfo.SetRemainingTime(remainingTime < 0 ? -1 : stopTime + remainingTime);
    for (const CWnd* pane : std::initializer_list<const CWnd*>{
             &m_routeInfo, &m_nextInfo, &m_toStreet, &m_distance, &m_schematic, &m_secondSchematic})
        PostRepaint(*pane);
}

void CMapView::OnRouteCalculationStarted(std::uint32_t) {
    CriticalSectionGuard guard(m_lock);
    m_routeCalculating = 1;
    if (vexo::IntfPtr<MapControlImpl> map = Map())
        map->setInterpolation(false);
    PostMessage(kRouteCalculationStarted);
}

void CMapView::OnRouteCalculationFinished() {
    CriticalSectionGuard guard(m_lock);
    // Interpolation comes back in mode 0 alone, since SetScrollMode switches it off for browsing.
    // The calculating flag is cleared even when the window is hidden; otherwise the schematics
    // would stay blocked.
    if (m_hWnd != nullptr && IsWindowVisible()) {
        if (vexo::IntfPtr<MapControlImpl> map = Map())
            map->setInterpolation(g_scrollMode == 0);
    }
    m_routeCalculating = 0;
}

void CMapView::OnSignpostInfo(const AdviceInfo* info) {
    if (info == nullptr || info->elementId == AdviceInfo::kNone) {
        PostMessage(kShowSignpost, 0);
        return;
    }
    // The signpost pane lays itself out as it paints: its texts are set on the
    // user-interface thread.
    {
        CriticalSectionGuard guard(m_lock);
        // A full copy, because the message is handled after this call has returned. There is one
        // slot: a second signpost arriving before the message is handled replaces the first.
        pendingSignpost_ = *info;
    }
    PostMessage(kShowSignpost, 1);
}

void CMapView::ApplySignpost(std::int32_t want) {
    if (want != 0) {
        AdviceInfo info;
        {
            // The lock is held for the copy alone and released before the pane is touched. With
            // want at 0 the old texts stay in the pane, which is then hidden.
            CriticalSectionGuard guard(m_lock);
            info = pendingSignpost_;
        }
        m_signpost.SetColorSet(info.colorSet);
        m_signpost.SetRoadClass(info.roadClass);
        m_signpost.SetRoadNumber(info.roadNumber);
        m_signpost.SetNameText(info.nameText);
        m_signpost.SetListText(info.listTexts.empty() ? std::wstring() : info.listTexts.front());
    }
    ShowSignpost(want);
}

void CMapView::OnGpsInfo(const GPSInfo* info) {
    if (info == nullptr)
        return;
    const std::int32_t state = info->status;
    const bool imperial = CUnitFormatter::ImperialUnits();
    if (state != GPSInfo::kValidFix) {
        // Without a fix, the same status coming again changes nothing, so the pane is repainted
        // once per change and not at each event.
        if (state == m_lastFixState)
            return;
        m_lastFixState = state;
        std::wstring speed = CUnitFormatter::FormatSpeed(0, imperial);
        // Puts dashes in place of the first character, so the unit stays: "0 km/h" becomes "---
        // km/h". For an empty text the length is 0 and the dashes are simply inserted.
        speed.replace(0, speed.empty() ? 0 : 1, L"---");
        m_infoBar.SetSpeedText(speed);
        PostMessage(kRefresh);
        PostRepaint(m_infoBar);
        return;
    }
    // The exchange returns the former state, so the refresh is posted once, on the change to a
    // valid fix.
    if (m_lastFixState.exchange(GPSInfo::kValidFix) != GPSInfo::kValidFix)
        PostMessage(kRefresh);
    std::wstring street = info->street;
    {
        CriticalSectionGuard guard(m_lock);
        ExpandExitMark(street, m_exitWord);
    }
    AbbreviateJunctions(street);
    // The road text is used for road values from 1010 to 1030 and wherever the street is empty.
    // With road text "A4", no street and city "Bonn", the pane shows "A4 Bonn"; with no road text
    // either, it is emptied.
    const bool prefixed = (info->roadValue >= 1010 && info->roadValue <= 1030) || street.empty();
    const std::wstring prefix = prefixed ? info->roadText : std::wstring();
    m_fromStreet.SetText(prefix.empty() ? street
                                        : prefix + L" " + (street.empty() ? info->city : street));
    m_infoBar.SetSpeedText(CUnitFormatter::FormatSpeed(info->speed, imperial));
    int language = 0;
    bool companionBound = false;
    {
        // Copies both settings in one go, so that the formatting and the pane calls below run
        // without the lock.
        CriticalSectionGuard guard(m_lock);
        language = documentState_.language;
        companionBound = documentState_.companionBound;
    }
    m_infoBar.SetLengthText(
        AltitudeText(info->altitude, imperial, CUnitFormatter::SecondUnit(), language));
    vexo::IntfPtr<MapControlImpl> map = Map();
    if (map && map->isNorthUp())
        m_infoBar.SetDirection(0);
    else if (const int sector = CompassSector(info->heading); sector >= 0)
        m_infoBar.SetDirection(sector);
    PostRepaint(m_infoBar);
    if (companionBound) {
        CriticalSectionGuard guard(m_lock);
        m_paintRecord.speed = info->speed;
        m_paintRecord.heading = info->heading;
        m_paintRecord.hdop = info->hdop;
        // Stored as whole millionths, with the rest cut off: 6.5 becomes 6500000. Even 180 gives
        // 180000000, which fits into 32 bits.
        m_paintRecord.longitude = static_cast<std::int32_t>(info->longitude * 1000000.0);
        m_paintRecord.latitude = static_cast<std::int32_t>(info->latitude * 1000000.0);
    }
}

// --- User-interface thread ---

void CMapView::ShowSignpost(std::int32_t want) {
    if (m_hWnd == nullptr)
        return;
    CStrVanDoc* document = GetDocument();
    vexo::IntfPtr<MapControlImpl> map = Map();
    const bool allowed = document == nullptr || document->signpostInfo.showSignPostInfo;
    // Showing needs the user's setting, a map that follows the vehicle and an existing pane
    // window; without a document the setting counts as allowed.
    if (want != 0 && allowed && map && map->getFollowPosition() && m_signpost.m_hWnd != nullptr) {
        ::SetWindowPos(m_signpost.m_hWnd, HWND_TOPMOST, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
        m_signpostWanted = 1;
        PostRepaint(m_signpost);
        return;
    }
    ShowPane(m_signpost, false);
    StatusControls& status = Status();
    for (const CWnd* control :
         std::initializer_list<const CWnd*>{&status.battery, &m_closeToolsButton,
                                            &m_scrollModeButton, &m_northButton, &status.gps})
        PostRepaint(*control);
    // Keeps the wish even when the pane could not be shown, so that SetScrollMode can try again on
    // the return to mode 0.
    m_signpostWanted = want != 0 ? 1 : 0;
    PostRepaint(m_signpost);
}

void CMapView::ApplySchematicState(std::uint16_t state) {
    // The low byte says whether there is a second picture, the high byte whether to hide both:
    // 0x0001 shows two pictures, 0x0000 the first alone, 0x0100 none.
    const bool secondAvailable = (state & 0xFF) != 0;
    const bool hide = (state >> 8) != 0;
    if (!hide && m_routeCalculating == 0) {
        ShowPane(m_schematic, true);
        ShowPane(m_secondSchematic, secondAvailable);
    } else {
        ShowPane(m_schematic, false);
        ShowPane(m_secondSchematic, false);
    }
}

void CMapView::OnRouteCalculationStartedUI() {
    // Also clears the stored wish, so a return to mode 0 does not bring back a signpost from the
    // old route.
    ShowSignpost(0);
    ShowPane(m_secondSchematic, false);
    ShowPane(m_schematic, false);
    m_distance.SetNewRoute(true);
}

void CMapView::OnNavigationState(WPARAM ended) {
    CStrVanDoc* document = GetDocument();
    if (ended == 0) {
        // Until the first advice gives them from the car (which may be kilometres before the
        // first manoeuvre), the panes show the calculated route: its next leg, and the legs
        // after it to the destination.
        std::int32_t length = 0;
        std::int32_t time = 0;
        std::int32_t remainingLength = 0;
        std::int32_t remainingTime = 0;
        vexo::IntfPtr<RouteManagerImpl> route;
        if (document != nullptr)
            route = document->GetRouteManager();
        if (route) {
            {
                // The target is a raw pointer into the route, so it is fetched and used inside the
                // route's lock. A leg not yet calculated leaves length and time at 0.
                CriticalSectionGuard guard(route->lock());
                if (IRouteTarget* next = route->getNextTarget()) {
                    const RouteResult result = next->getRouteResult();
                    if (result.code == RouteResult::kCalculated) {
                        length = result.length;
                        time = result.travelTime;
                    }
                }
            }
            remainingLength = route->getRemainingLength();
            remainingTime = route->getRemainingTravelTime();
        }
        m_nextInfo.SetDistance(length);
        m_nextInfo.SetRemainingTime(time);
        m_routeInfo.SetDistance(remainingLength < 0 ? -1 : length + remainingLength);
        m_routeInfo.SetRemainingTime(remainingTime < 0 ? -1 : time + remainingTime);
        StopDemoTimer();
        Refresh();
        return;
    }
    if (vexo::IntfPtr<RoutingImpl> routing = Routing(true))
        routing->clearAdviceList();
    ShowSignpost(0);
    // Cleared before the Refresh below, which so sees guidance as ended.
    m_guidanceActive = 0;
    if (document != nullptr && document->demoMode.demoMode)
        StartDemoTimer();
    Refresh();
}

void CMapView::OnRecalculateRoute() {
    // An intermediate stop was driven over: on to the stops that remain.
    CalculateRoute(true);
}

void CMapView::RepeatAdvice() {
    // Without a routing object there is nothing to repeat and the call has no effect.
    vexo::IntfPtr<RoutingImpl> routing = Routing(false);
    if (!routing)
        return;
    routing->stopSpeaker();
    routing->RequestAdvices();
}
