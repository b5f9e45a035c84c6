/*
 * Edits the stops of the route manager through a window of five stops around selected_, and leads
 * on to the map and the route options. Activate fetches the manager from the document; after that
 * OnCommand passes button presses to handlers, which change the manager or selected_ and update
 * the screen through UpdateTargetList, UpdateRouteSummary and Refresh. The stops are kept in the
 * manager alone, so each update reads them again. Handlers that work on the route use
 * routeManager_ unchecked and rely on OnCommand to hold them back while it is empty.
 */
#include "ui/views/CRouteManagerView.h"

#include "framework/config/CProfileManager.h"
#include "navlib/MapControlImpl.h"
#include "navlib/RoutingImpl.h"
#include "navlib/StoredTargetRecord.h"
#include "platform/crt/WideText.h"
#include "platform/files/Files.h"
#include "platform/mfc/CDC.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/controls/CUnitFormatter.h"
#include "ui/controls/IShellServices.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/shell/LanguageFormat.h"
#include "ui/views/CMapView.h"
#include "ui/views/IRouteCalculationDialogs.h"
#include "ui/views/IRouteViewDialogs.h"

#include <cmath>
#include <initializer_list>
#include <list>
#include <vector>

IMPLEMENT_DYNCREATE(CRouteManagerView, CBaseView)

namespace {

constexpr std::int32_t kDay = 86400;

// A text of the language library, at most room characters.
std::wstring Text(HINSTANCE module, UINT id, int room = 255) {
    // The buffer starts zeroed, so a text that cannot be loaded comes back empty; a longer one is
    // cut to room characters.
    std::vector<wchar_t> text(static_cast<std::size_t>(room) + 1, L'\0');
    LoadStringW(module, id, text.data(), room + 1);
    return text.data();
}

HINSTANCE LanguageModule() {
    IShellServices* shell = IShellServices::Get();
    return shell != nullptr ? shell->GetLanguageModule() : nullptr;
}

// Keeps the first three characters, which leaves numbers up to 999 whole.
std::wstring Number(std::int32_t n) {
    wchar_t text[16];
    WideFormat(text, 16, L"%d", n);
    return std::wstring(text).substr(0, 3);
}

// The route's total time: " %H h %M min" below a day, else rounded to the nearest hour
// (half an hour up) as " %D d %H h".
std::wstring TotalTime(std::int32_t seconds) {
    wchar_t text[40];
    if (seconds < kDay) {
        // Minutes are cut, not rounded: 5459 seconds give " 01 h 30 min".
        WideFormat(text, 40, L" %02d h %02d min", seconds / 3600 % 24, seconds / 60 % 60);
    } else {
        // Widened to 64 bits so that adding the half hour cannot overflow. 88199 seconds give 24
        // hours, " 1 d 00 h"; 88200 give 25, " 1 d 01 h".
        const std::int64_t hours = (static_cast<std::int64_t>(seconds) + 1800) / 3600;
        WideFormat(text, 40, L" %d d %02d h", static_cast<int>(hours / 24),
                   static_cast<int>(hours % 24));
    }
    return text;
}

} // namespace

CRouteManagerView::CRouteManagerView() {
    layoutFile_ = kLayout;
    // Holds the addresses of the twelve buttons. The CSkinStatic texts are not among them, which
    // is why ApplySkin, OnSkinChanged and OnDraw go through those themselves.
    pending_ = {&scrollUp_, &scrollDown_, &moveUp_,    &moveDown_,  &deleteTarget_, &startNavi_,
                &showMap_,  &saveRoute_,  &newTarget_, &loadRoute_, &calcRoute_,    &center_};
}

std::wstring CRouteManagerView::RoutesFolder() {
    return GetUserConfigFolder() + L"Routes";
}

// The name is later joined to the folder without further checks, so both saving and renaming must
// ask here first. "Work 2" passes; "a/b", "a..b" and an empty name do not.
bool CRouteManagerView::IsRouteName(const std::wstring& name) {
    if (name.empty())
        return false;
    for (wchar_t c : name) {
        if (c < 0x20 || c == 0x7F || std::wstring(L"\\/:*?\"<>|").find(c) != std::wstring::npos)
            return false;
    }
    // The file's name too: "name." would make "name..rte".
    return (name + RouteManagerImpl::kExtension).find(L"..") == std::wstring::npos;
}

void CRouteManagerView::OnInitialUpdate() {
    routesFolder_ = RoutesFolder();
    // All the buttons start in this same 40 by 20 rectangle and overlap until they are given their
    // places.
    const RECT provisional{0, 0, 40, 20};
    const DWORD style = WS_CHILD | WS_VISIBLE;
    const std::initializer_list<std::pair<CLinkedButton*, UINT>> buttons{
        {&scrollUp_, kScrollUpId},   {&scrollDown_, kScrollDownId},     {&moveUp_, kMoveUpId},
        {&moveDown_, kMoveDownId},   {&deleteTarget_, kDeleteTargetId}, {&startNavi_, kStartNaviId},
        {&showMap_, kShowMapId},     {&saveRoute_, kSaveRouteId},       {&newTarget_, kNewTargetId},
        {&loadRoute_, kLoadRouteId}, {&calcRoute_, kCalcRouteId},       {&center_, kCenterId}};
    for (const auto& [button, id] : buttons)
        button->Create(L"", style, provisional, this, id);
    // The button windows exist before the base does its part. The focus then goes to newTarget_,
    // which Refresh leaves enabled whatever the route holds.
    CBaseView::OnInitialUpdate();
    newTarget_.SetFocus();
}

// An unknown name gives dummy_, so the reference is valid in any case; OnDraw leaves dummy_ out,
// so text set on it stays unseen.
CSkinStatic& CRouteManagerView::Line(const std::wstring& name) {
    for (CSkinStatic* line : {&top2_, &top1_, &bottom1_, &bottom2_})
        if (line->GetName() == name)
            return *line;
    return dummy_;
}

// Any id that matches none of the eleven listed buttons gives center_, kCenterId included.
CLinkedButton& CRouteManagerView::Button(UINT id) {
    for (CLinkedButton* button :
         {&scrollUp_, &scrollDown_, &moveUp_, &moveDown_, &deleteTarget_, &startNavi_, &showMap_,
          &saveRoute_, &newTarget_, &loadRoute_, &calcRoute_})
        if (static_cast<UINT>(button->GetDlgCtrlID()) == id)
            return *button;
    return center_;
}

void CRouteManagerView::ApplySkin() {
    const std::wstring path = GetLayoutFolder() + layoutFile_;
    auto profiles = CProfileManager::GetInstance();
    // OpenFile and CloseFile enclose the base's pass and the reading of the six texts; a new read
    // of this layout belongs between them.
    profiles->OpenFile(path, true);
    CBaseView::ApplySkin();
    for (CSkinStatic* text : {&routeSummary_, &dummy_, &top2_, &top1_, &bottom1_, &bottom2_})
        text->ReadLayout(path);
    profiles->CloseFile(path);
}

void CRouteManagerView::OnSkinChanged() {
    CBaseView::OnSkinChanged();
    for (CSkinStatic* text : {&routeSummary_, &dummy_, &top2_, &top1_, &bottom1_, &bottom2_})
        text->ApplySkinStyle();
}

void CRouteManagerView::OnDraw(CDC* dc) {
    // The base draws first, so that the texts end up on top of what it paints.
    CBaseView::OnDraw(dc);
    for (CSkinStatic* text : {&routeSummary_, &top1_, &top2_, &bottom1_, &bottom2_})
        text->Draw(dc->GetSafeHdc());
}

// The labels are only stored here; UpdateRouteSummary and the name prompts use them the next time
// they run.
void CRouteManagerView::OnLanguageChanged(HINSTANCE module) {
    distanceLabel_ = Text(module, kDistanceText);
    timeLabel_ = Text(module, kTimeText);
    unknownText_ = Text(module, kUnknownText);
    showMap_.SetWindowText(Text(module, 27).c_str());
    startNavi_.SetWindowText(Text(module, 809).c_str());
    namePrompt_ = Text(module, kNameText);
    title_.SetText(Text(module, kTitleText));
}

void CRouteManagerView::Activate(bool active) {
    CBaseView::Activate(active);
    if (!active)
        return;
    // Until the first activation with a document routeManager_ is empty, and Count reports 0.
    if (CStrVanDoc* document = GetDocument())
        routeManager_ = document->GetRouteManager();
    UpdateTargetList();
    UpdateRouteSummary();
    Refresh();
}

std::int32_t CRouteManagerView::Count() {
    return routeManager_.IsEmpty() ? 0 : static_cast<std::int32_t>(routeManager_->getCount());
}

// Needs a manager and an index below Count(). A stop without a target still gets its number, so
// index 2 gives "3 ".
std::wstring CRouteManagerView::LineOf(std::int32_t index) {
    TargetHandle target;
    routeManager_->getTarget(target, static_cast<std::size_t>(index));
    const std::wstring text = target.IsEmpty() ? std::wstring() : target->getDisplayText(0);
    return Number(index + 1) + L" " + text;
}

// The outer lines are top1_ and bottom2_, the inner ones top2_ and bottom1_. With five stops and
// selected_ 2, top1_ shows stop 1, top2_ stop 2, center_ stop 3, bottom1_ stop 4 and bottom2_ stop
// 5. Places beyond either end of the route are blanked, so no old text remains.
void CRouteManagerView::UpdateTargetList() {
    const std::int32_t n = Count();
    const std::int32_t s = selected_;
    top2_.SetText(s >= 1 && s < n ? LineOf(s - 1) : std::wstring());
    top1_.SetText(s >= 2 && s - 2 < n ? LineOf(s - 2) : std::wstring());
    // The handle stays empty when there are no stops; center_ is then given no target and is
    // disabled.
    TargetHandle stop;
    if (n > 0)
        routeManager_->getTarget(stop, static_cast<std::size_t>(s));
    center_.SetTarget(stop, s + 1);
    center_.EnableWindow(n > 0);
    center_.Invalidate(true);
    bottom1_.SetText(s + 1 < n ? LineOf(s + 1) : std::wstring());
    bottom2_.SetText(s + 2 < n ? LineOf(s + 2) : std::wstring());
    // Each update, even after a mere scroll, takes the route off the map control. OnShowMap
    // therefore sets it again before it shows the map.
    vexo::IntfPtr<MapControlImpl> control;
    if (const NavLibCorePtr& core = GetNavLibCore())
        core->getMapControl(control, true);
    if (!control.IsEmpty())
        control->clearRoute();
    Invalidate(true);
}

void CRouteManagerView::UpdateRouteSummary() {
    const std::int32_t length = routeManager_.IsEmpty() ? -1 : routeManager_->getTotalLength();
    const std::int32_t seconds = routeManager_.IsEmpty() ? -1 : routeManager_->getTotalTravelTime();
    std::wstring text;
    // A negative value means unknown, and a missing manager counts as that. Zero is a valid total.
    // If either value is unknown, neither is shown.
    if (length >= 0 && seconds >= 0) {
        // TotalTime begins with a space, so the time label needs no separator after it.
        text = distanceLabel_ + L": " +
               CUnitFormatter::FormatDistance(length, CUnitFormatter::ImperialUnits(),
                                              CUnitFormatter::SecondUnit()) +
               L"  " + timeLabel_ + TotalTime(seconds);
    } else {
        text = L" " + distanceLabel_ + L": " + unknownText_;
    }
    routeSummary_.SetText(text);
    Invalidate(true);
}

void CRouteManagerView::Refresh() {
    const std::int32_t n = Count();
    // Calculation needs two stops, while one is enough to start navigation, because OnStartNavi
    // treats a single stop as a plain destination.
    calcRoute_.EnableWindow(n >= 2);
    for (CLinkedButton* button : {&saveRoute_, &deleteTarget_, &scrollUp_, &scrollDown_, &moveUp_,
                                  &moveDown_, &showMap_, &startNavi_})
        button->EnableWindow(n >= 1);
    // Only the result of listRoutes counts here, the names are dropped. It depends on the stored
    // files, so Refresh has to follow saving and deleting.
    std::list<std::wstring> names;
    loadRoute_.EnableWindow(!routeManager_.IsEmpty() &&
                            routeManager_->listRoutes(routesFolder_, names));
    newTarget_.EnableWindow(true);
}

void CRouteManagerView::OnScrollUp() {
    // Scrolling stops at the first stop and does not wrap round. The number of stops is unchanged,
    // so the buttons need no Refresh.
    if (selected_ - 1 >= 0) {
        --selected_;
        UpdateTargetList();
    }
}

void CRouteManagerView::OnScrollDown() {
    if (selected_ + 1 < Count()) {
        ++selected_;
        UpdateTargetList();
    }
}

void CRouteManagerView::OnMoveUp() {
    // The selection follows the moved stop, so center_ keeps showing it: index 2 becomes 1. If the
    // manager refuses the move, selected_ stays.
    if (selected_ > 0 && routeManager_->moveTargetUp(static_cast<std::size_t>(selected_)))
        --selected_;
    UpdateTargetList();
    UpdateRouteSummary();
}

void CRouteManagerView::OnMoveDown() {
    // With no stops Count() - 1 is -1, so the manager is not asked to move anything.
    if (selected_ < Count() - 1 &&
        routeManager_->moveTargetDown(static_cast<std::size_t>(selected_)))
        ++selected_;
    UpdateTargetList();
    UpdateRouteSummary();
}

void CRouteManagerView::OnDeleteTarget() {
    // The result is used as the number of stops left, with -1 for nothing removed. Deleting index
    // 2 of three leaves m = 2 and selects index 1; deleting index 1 keeps it, and the next stop
    // moves into its place.
    const std::int32_t m = routeManager_->removeTarget(static_cast<std::size_t>(selected_));
    if (m != -1) {
        if (m == 0)
            selected_ = 0;
        else if (selected_ >= m)
            selected_ = m - 1;
        UpdateTargetList();
        UpdateRouteSummary();
    }
    // Runs even if nothing was removed, and after the correction above, so that the index fits the
    // shortened list.
    routeManager_->setReachedBefore(static_cast<std::size_t>(selected_));
    Refresh();
}

void CRouteManagerView::OnNewTarget() {
    // The purpose is stored before the view is shown, so it is in place when the view opens.
    if (CStrVanDoc* document = GetDocument())
        document->destinationPurpose = 1;
    if (CMainFrame* frame = GetFrame())
        frame->ShowTargetView(true);
}

void CRouteManagerView::OnShowMap() {
    CMainFrame* frame = GetFrame();
    if (frame == nullptr)
        return;
    // A map view of another class is left alone, and the map is still shown.
    if (auto* map = dynamic_cast<CMapView*>(frame->GetMapView()))
        map->SetScrollMode(1);
    vexo::IntfPtr<MapControlImpl> control;
    if (const NavLibCorePtr& core = GetNavLibCore())
        core->getMapControl(control, true);
    if (!control.IsEmpty()) {
        // The route has to be set before zoomToRoute, because UpdateTargetList has cleared it from
        // the control.
        control->setRoute(RouteManagerImpl::Share(routeManager_));
        control->zoomToRoute();
    }
    if (CStrVanDoc* document = GetDocument())
        document->mapDisplayRequest = 0;
    frame->ShowMapView(false, false);
}

void CRouteManagerView::OnCalcRoute() {
    routeManager_->setReachedBefore(0);
    // OnStartNavi opens the same options view; the value of routePlanning is what tells the two
    // requests apart, 3 here against 0 or 1 there.
    if (CStrVanDoc* document = GetDocument())
        document->routePlanning = 3;
    if (CMainFrame* frame = GetFrame())
        frame->ShowRouteOptionsView(true);
}

void CRouteManagerView::OnStartNavi() {
    routeManager_->setReachedBefore(0);
    if (CStrVanDoc* document = GetDocument()) {
        // A single stop is handed over as the document's selected target with routePlanning 0;
        // from two stops on, the manager holds the route and the value is 1.
        if (Count() < 2) {
            TargetHandle first;
            routeManager_->getTarget(first, 0);
            document->SetSelectedTarget(first);
            document->routePlanning = 0;
        } else {
            document->routePlanning = 1;
        }
    }
    if (CMainFrame* frame = GetFrame())
        frame->ShowRouteOptionsView(true);
}

// Without a dialog service the message is dropped silently, and the caller goes on.
void CRouteManagerView::Message(UINT textId) {
    if (IShellDialogs* dialogs = IShellDialogs::Get())
        dialogs->MessageBox(this, textId, 0);
}

void CRouteManagerView::OnSaveRoute() {
    std::list<std::wstring> names;
    // Tested before the name is asked for, so even replacing a stored route is refused when too
    // many are listed. A false result from listRoutes lets the saving go on.
    if (routeManager_->listRoutes(routesFolder_, names) && names.size() > kMostRoutes) {
        Message(kTooManyRoutesText);
        Refresh();
        return;
    }
    IRouteViewDialogs* dialogs = IRouteViewDialogs::Get();
    std::wstring name;
    if (dialogs == nullptr || !dialogs->InputText(this, namePrompt_, name)) {
        Refresh();
        return;
    }
    // Must come before the path is put together, since the name goes into it as typed.
    if (!IsRouteName(name)) {
        Message(kRefusedNameText);
        Refresh();
        return;
    }
    const std::wstring path = routesFolder_ + L"\\" + name + RouteManagerImpl::kExtension;
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        // A language text: formatted by the checked formatter only.
        std::wstring question;
        LanguageFormat::Format(Text(LanguageModule(), kOverwriteText, 160), {name}, question);
        IRouteCalculationDialogs* boxes = IRouteCalculationDialogs::Get();
        // Only a clear yes overwrites: without a dialog service the stored file is kept.
        if (boxes == nullptr || boxes->MessageBoxText(this, question, L"", 4) != IDYES) {
            Refresh();
            return;
        }
    }
    if (!routeManager_->saveRoute(routesFolder_, name))
        Message(kNotStoredText);
    Refresh();
}

void CRouteManagerView::OnLoadRoute() {
    std::list<std::wstring> names;
    // Listed afresh, since the files may have changed after Refresh enabled the button.
    if (!routeManager_->listRoutes(routesFolder_, names)) {
        Message(kNoRoutesText);
        Refresh();
        return;
    }
    std::vector<PopupListItemPtr> entries;
    for (const std::wstring& file : names) {
        PopupListItemPtr entry(new PopupListItem);
        // Only the last extension is removed, so "A.B.rte" is shown as "A.B". m_valueText keeps
        // the full file name, by which the route is loaded, renamed or deleted.
        entry->m_text2 = file.substr(0, file.rfind(L'.'));
        entry->m_text = entry->m_text2;
        entry->m_valueText = file;
        entries.push_back(entry);
    }
    IRouteViewDialogs* dialogs = IRouteViewDialogs::Get();
    PopupListItemPtr chosen;
    // A missing dialog service counts as cancel. The two callbacks change stored files from within
    // the list, so the Refresh at the end runs after a cancel too.
    const INT_PTR result =
        dialogs == nullptr
            ? IDCANCEL
            : dialogs->ChooseEntry(
                  this, entries, [this](const PopupListItemPtr& e) { DeleteStoredRoute(e); },
                  [this](const PopupListItemPtr& e) { RenameStoredRoute(e); }, chosen);
    if (result == IDOK && chosen.get() != nullptr) {
        // The cursor is hidden while the route loads and is put back before any message box
        // appears.
        HCURSOR old = SetCursor(nullptr);
        vexo::IntfPtr<StoredTargetRecord> failed;
        const std::int32_t loaded =
            routeManager_->loadRoute(routesFolder_, chosen->m_valueText, &failed);
        SetCursor(old);
        // Zero together with a record means that this stop failed; zero without one is reported as
        // an empty route.
        if (loaded == 0 && !failed.IsEmpty()) {
            const std::wstring detail = failed->getDetailText(true);
            // A stop without detail text is named by unknownText_, so the message does not end
            // with a blank.
            const std::wstring stop = L"\r\n" + (detail.empty() ? unknownText_ : detail + L"\r\n");
            // A language text: formatted by the checked formatter only.
            std::wstring text;
            LanguageFormat::Format(Text(LanguageModule(), kLoadFailedText, 128), {stop}, text);
            if (IRouteCalculationDialogs* boxes = IRouteCalculationDialogs::Get())
                boxes->MessageBoxText(this, text, L"", 0);
        } else if (loaded == 0) {
            Message(kEmptyRouteText);
        }
        vexo::IntfPtr<MapControlImpl> control;
        if (const NavLibCorePtr& core = GetNavLibCore())
            core->getMapControl(control, true);
        if (!control.IsEmpty()) {
            control->resetRouteDisplay();
            control->clearRoute();
        }
        // Done after a failed load as well: the old index may not fit what the manager holds now,
        // whereas 0 suits any list, even an empty one.
        selected_ = 0;
        UpdateTargetList();
        UpdateRouteSummary();
    }
    Refresh();
}

void CRouteManagerView::RenameStoredRoute(const PopupListItemPtr& entry) {
    IRouteViewDialogs* dialogs = IRouteViewDialogs::Get();
    std::wstring name = entry->m_text;
    if (dialogs == nullptr || !dialogs->InputText(this, namePrompt_, name))
        return;
    if (!IsRouteName(name)) {
        Message(kRefusedNameText);
        return;
    }
    const std::wstring file = name + RouteManagerImpl::kExtension;
    // The entry changes only after the file was renamed. OnLoadRoute loads by m_valueText, so that
    // must match the name on disk; after a refused rename the old one still does.
    if (routeManager_->renameRoute(RoutesFolder(), entry->m_valueText, file)) {
        entry->m_text = name;
        entry->m_text2 = name;
        entry->m_valueText = file;
    }
}

// The entry itself is not touched. When the list closes, Refresh in OnLoadRoute disables the load
// button if no route remains.
void CRouteManagerView::DeleteStoredRoute(const PopupListItemPtr& entry) {
    routeManager_->deleteRoute(RoutesFolder(), entry->m_valueText);
}

void CRouteManagerView::GoBack() {
    vexo::IntfPtr<RoutingImpl> routing;
    if (const NavLibCorePtr& core = GetNavLibCore())
        core->getRouting(routing, true);
    // During navigation, back leads to the map instead of the base's way back. Without a core,
    // routing stays empty and the base decides.
    if (!routing.IsEmpty() && routing->isNavigating()) {
        if (CStrVanDoc* document = GetDocument())
            document->mapDisplayRequest = 0;
        if (CMainFrame* frame = GetFrame())
            frame->ShowMapView(false, false);
        return;
    }
    CBaseView::GoBack();
}

void CRouteManagerView::OnMapClosing() {
    // The map can close before the first activation has fetched a manager.
    if (!routeManager_.IsEmpty())
        routeManager_->clear();
}

bool CRouteManagerView::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // Without the document's route manager only a new stop can be chosen.
    const bool onRoute =
        (id > kNewTargetId && id <= kMoveDownId) || id == kStartNaviId || id == kShowMapId;
    // The command counts as handled, so it does not reach the base either.
    if (routeManager_.IsEmpty() && onRoute)
        return true;
    switch (id) {
    case kScrollUpId:
        OnScrollUp();
        return true;
    case kScrollDownId:
        OnScrollDown();
        return true;
    case kMoveUpId:
        OnMoveUp();
        return true;
    case kMoveDownId:
        OnMoveDown();
        return true;
    case kDeleteTargetId:
        OnDeleteTarget();
        return true;
    case kStartNaviId:
        OnStartNavi();
        return true;
    case kShowMapId:
        OnShowMap();
        return true;
    case kSaveRouteId:
        OnSaveRoute();
        return true;
    case kNewTargetId:
        OnNewTarget();
        return true;
    case kLoadRouteId:
        OnLoadRoute();
        return true;
    case kCalcRouteId:
        OnCalcRoute();
        return true;
    case kCenterId:
        return true; // the summary button does nothing
    default:
        return CBaseView::OnCommand(wParam, lParam);
    }
}
