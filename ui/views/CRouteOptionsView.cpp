/*
 * Keeps one working copy of the routing options and runs the dialogue around it. Activate fills
 * the copy from the document, the button handlers change it, and Refresh applies the profile's
 * constraints and shows the result. OnStart hands the copy on and then branches on the document's
 * routePlanning value. OnActivating and OnDeactivating bracket the connection to the routing
 * object's settingsChanged signal, whose handler sets a flag that OnStart reads.
 */
#include "ui/views/CRouteOptionsView.h"

#include "navlib/MapControlImpl.h"
#include "navlib/RouteManagerImpl.h"
#include "navlib/TargetImpl.h"
#include "ui/controls/IShellServices.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/views/IRouteOptionsDialogs.h"

#include <vector>

IMPLEMENT_DYNCREATE(CRouteOptionsView, CBaseView)

namespace {

constexpr UINT kYesText = 46;
constexpr UINT kNoText = 47;
// The names of route types 1, 2 and 3.
constexpr UINT kRouteTypeTexts[3] = {38, 40, 39};
constexpr UINT kProfileLabel = 77;
constexpr UINT kRouteTypeLabel = 37;
constexpr UINT kHighwayLabel = 34;
constexpr UINT kFerryLabel = 35;
constexpr UINT kTollLabel = 36;
constexpr UINT kTitleText = 761;
// The start button's text by the route-planning flag 0 to 3.
constexpr UINT kStartTexts[4] = {809, 809, 42, 43};

// Refresh and Activate ask this before enabling, repainting or retitling a button, so a button
// without a live window is skipped.
bool Exists(const CWnd& control) {
    return control.m_hWnd != nullptr && IsWindow(control.m_hWnd);
}

// At most 255 characters fit beside the terminator. A missing id leaves the zeroed buffer alone
// and gives an empty string.
std::wstring Load(HINSTANCE module, UINT id) {
    wchar_t text[256] = {};
    LoadStringW(module, id, text, 256);
    return text;
}

} // namespace

CRouteOptionsView::CRouteOptionsView() {
    layoutFile_ = kLayoutFile;
    for (CSkinButton* button : std::initializer_list<CSkinButton*>{
             &profile_, &routeType_, &highway_, &ferry_, &toll_, &start_})
        pending_.push_back(button);
}

CRouteOptionsView::~CRouteOptionsView() {
    // Covers a view destroyed without a preceding OnDeactivating, so the connection and the held
    // routing reference end here at the latest.
    Disconnect();
}

void CRouteOptionsView::OnInitialUpdate() {
    const DWORD style = WS_CHILD | WS_VISIBLE;
    // All six buttons start in this same rectangle and overlap until they are placed.
    const RECT provisional{0, 0, 40, 20};
    profile_.Create(L"", style, provisional, this, kProfileId);
    routeType_.Create(L"", style, provisional, this, kRouteTypeId);
    highway_.Create(L"", style, provisional, this, kHighwayId);
    ferry_.Create(L"", style, provisional, this, kFerryId);
    toll_.Create(L"", style, provisional, this, kTollId);
    start_.Create(L"", style, provisional, this, kStartId);
    CBaseView::OnInitialUpdate();
    start_.SetFocus();
}

void CRouteOptionsView::OnLanguageChanged(HINSTANCE module) {
    profile_.SetLabel(Load(module, kProfileLabel));
    routeType_.SetLabel(Load(module, kRouteTypeLabel));
    highway_.SetLabel(Load(module, kHighwayLabel));
    ferry_.SetLabel(Load(module, kFerryLabel));
    toll_.SetLabel(Load(module, kTollLabel));
    // The yes, no and route type words are only stored here; the buttons take them at the next
    // Refresh.
    yes_ = Load(module, kYesText);
    no_ = Load(module, kNoText);
    // Slot i holds the name of type i + 1: type 2 is slot 1 with text 40, type 3 is slot 2 with
    // text 39.
    for (int i = 0; i < 3; ++i)
        routeTypeNames_[i] = Load(module, kRouteTypeTexts[i]);
    title_.SetText(Load(module, kTitleText));
}

// The handle stays empty without a core, so callers test it before use.
vexo::IntfPtr<RoutingImpl> CRouteOptionsView::Routing() {
    vexo::IntfPtr<RoutingImpl> routing;
    if (!GetNavLibCore().IsEmpty())
        GetNavLibCore()->getRouting(routing, true);
    return routing;
}

void CRouteOptionsView::Activate(bool active) {
    CBaseView::Activate(active);
    if (!active)
        return;
    CStrVanDoc* document = GetDocument();
    if (document == nullptr)
        return;
    vexo::IntfPtr<RoutingImpl> routing = Routing();
    const bool navigating = routing && routing->isNavigating();
    // Whatever was changed on an earlier visit without pressing start is overwritten here. During
    // guidance the values come from routingOptionsEdit instead of routingOptions.
    options_.Assign(navigating ? document->routingOptionsEdit : document->routingOptions);
    // The tables of the open map's unit system.
    options_.speedProfiles.usFlag = document->routingOptions.speedProfiles.usFlag;
    // Both unit flags come from routingOptions even during guidance, and are set after Assign so
    // that they hold whatever it brought.
    options_.factors.usFlag = document->routingOptions.factors.usFlag;
    const int planning = document->routePlanning;
    // The range check guards the index into kStartTexts; with another value the button keeps its
    // text.
    if (planning >= 0 && planning <= 3 && Exists(start_)) {
        IShellServices* shell = IShellServices::Get();
        start_.SetWindowText(
            Load(shell != nullptr ? shell->GetLanguageModule() : nullptr, kStartTexts[planning])
                .c_str());
    }
    Refresh();
}

void CRouteOptionsView::OnActivating() {
    // Dropping the old connection first keeps a repeated activation from connecting twice.
    Disconnect();
    connected_ = Routing();
    if (connected_)
        connected_->settingsChanged.connect(this, &CRouteOptionsView::OnRoutingOptionsChanged);
}

void CRouteOptionsView::OnDeactivating() {
    Disconnect();
}

void CRouteOptionsView::Disconnect() {
    // The handle remembers the very object that was connected, so the disconnect reaches that one.
    // A second call finds it empty and does nothing.
    if (connected_)
        connected_->settingsChanged.disconnect(this);
    connected_.reset();
}

void CRouteOptionsView::OnRoutingOptionsChanged() {
    // Stays set across activations until OnStart recalculates the running route.
    optionsChanged_ = 1;
    Refresh();
}

std::wstring CRouteOptionsView::RouteTypeName(int type) const {
    // Types count from 1 and the array from 0; type 0 or 4 gives an empty text.
    return type >= 1 && type <= 3 ? routeTypeNames_[type - 1] : std::wstring();
}

void CRouteOptionsView::Refresh() {
    SpeedprofileSection& profiles = options_.speedProfiles;
    // An invalid selection falls back to profile 0 before the name is read, so the name shown
    // belongs to the profile now selected.
    if (!profiles.GetProfileTable().valid)
        profiles.selectedIndex = 0;
    profile_.SetValue(profiles.GetProfileTable().name);
    const bool slow =
        profiles.selectedIndex >= kFirstSlowProfile && profiles.selectedIndex <= kLastSlowProfile;
    // The forced values go into the working copy, not just onto the buttons, so start uses them
    // too. Index 6, for example, sets route type 3 and highway preference 0.0, while index 4
    // leaves both alone.
    if (slow) {
        options_.routeType = 3;
        options_.highwayPref = slowProfileHighway_;
    }
    // Locked under a slow profile, because the next Refresh would overwrite a choice made there.
    for (CWnd* control : std::initializer_list<CWnd*>{&routeType_, &highway_})
        if (Exists(*control))
            control->EnableWindow(!slow);
    if (options_.routeType >= 1 && options_.routeType <= 3)
        routeType_.SetValue(RouteTypeName(options_.routeType));
    // Only exactly 0 reads as no; a preference of 0.5 shows yes.
    const auto yesNo = [this](float preference) { return preference == 0.0f ? no_ : yes_; };
    highway_.SetValue(yesNo(options_.highwayPref));
    ferry_.SetValue(yesNo(options_.ferryPref));
    toll_.SetValue(yesNo(options_.tollroadPref));
    for (CWnd* control :
         std::initializer_list<CWnd*>{&profile_, &routeType_, &highway_, &ferry_, &toll_})
        if (Exists(*control))
            control->Invalidate(true);
}

void CRouteOptionsView::OnProfile() {
    IRouteOptionsDialogs* dialogs = IRouteOptionsDialogs::Get();
    if (dialogs == nullptr)
        return;
    std::vector<PopupListItemPtr> entries;
    for (int i = 0; i < SpeedprofileSection::kTableCount; ++i) {
        const RoutingOptions table = options_.speedProfiles.GetProfileTableAt(i);
        if (!table.valid)
            continue;
        PopupListItemPtr entry(new PopupListItem(table.name));
        // Invalid tables are left out, so the position in the list can differ from the table
        // index. If table 1 is invalid, table 2 becomes the second entry but still carries 2.
        entry->m_value1 = i;
        entries.push_back(entry);
    }
    PopupListItemPtr chosen;
    if (dialogs->ChooseFromList(this, entries, options_.speedProfiles.selectedIndex, chosen) !=
            IDOK ||
        !chosen)
        return;
    const int index = chosen->m_value1;
    // Guards the access to profileOptions, whose size is a constant separate from the table count
    // used for the list.
    if (index < 0 || index >= RoutingOptionsSection::kProfileOptionsCount)
        return;
    options_.speedProfiles.selectedIndex = index;
    options_.ApplyProfileDefaults(options_.profileOptions[index]);
    // Must come after the defaults, so that the slow profile rule has the last word over them.
    Refresh();
}

void CRouteOptionsView::OnRouteType() {
    IRouteOptionsDialogs* dialogs = IRouteOptionsDialogs::Get();
    if (dialogs == nullptr)
        return;
    std::vector<PopupListItemPtr> entries;
    for (int type = 1; type <= 3; ++type) {
        PopupListItemPtr entry(new PopupListItem(RouteTypeName(type)));
        entry->m_value1 = type;
        entries.push_back(entry);
    }
    PopupListItemPtr chosen;
    if (dialogs->ChooseFromList(this, entries, options_.routeType, chosen) != IDOK || !chosen)
        return;
    options_.routeType = chosen->m_value1;
    Refresh();
}

void CRouteOptionsView::Toggle(float& preference) {
    // Only exactly 1.0 turns into 0.0; 0.0 and values between, such as 0.5, become 1.0.
    preference = preference == 1.0f ? 0.0f : 1.0f;
}

void CRouteOptionsView::OnHighway() {
    Toggle(options_.highwayPref);
    Refresh();
}

void CRouteOptionsView::OnFerry() {
    Toggle(options_.ferryPref);
    Refresh();
}

void CRouteOptionsView::OnToll() {
    Toggle(options_.tollroadPref);
    Refresh();
}

void CRouteOptionsView::ResetRouteDisplay() {
    vexo::IntfPtr<MapControlImpl> map;
    if (!GetNavLibCore().IsEmpty())
        GetNavLibCore()->getMapControl(map, true);
    if (map) {
        map->resetRouteDisplay();
        map->clearRoute();
    }
}

void CRouteOptionsView::OnStart() {
    CStrVanDoc* document = GetDocument();
    if (document == nullptr)
        return;
    // Goes before the switch, so that a settingsChanged signal raised while applying is already
    // recorded when case 2 reads optionsChanged_.
    ApplyRoutingOptions(options_);
    vexo::IntfPtr<RouteManagerImpl> route = document->GetRouteManager();
    switch (document->routePlanning) {
    case 0: {
        ResetRouteDisplay();
        vexo::IntfPtr<TargetImpl> selected = document->GetSelectedTarget();
        if (route) {
            route->clear();
            // The route gets its own clone, and the recent list another below, so neither shares
            // the selected object. Without a selection the route stays empty.
            if (selected)
                route->addTarget(selected->clone());
        }
        CalculateRoute(true);
        // The selected target counts as recent whatever the calculation gave.
        if (selected) {
            vexo::IntfPtr<TargetImpl> recent = selected->clone();
            document->AddRecentTarget(recent);
        }
        break;
    }
    case 1:
        ResetRouteDisplay();
        // A route not yet calculated is calculated through its stops first.
        if (route && route->getTotalLength() < 0 && CalculateRoute(false) != kRouteCalculated)
            break;
        // Reached when the first pass succeeded or was not needed; a total length of 0 counts as
        // calculated, as only negative values trigger that pass.
        CalculateRoute(true);
        break;
    case 2: {
        document->routePlanning = document->savedRoutePlanning;
        vexo::IntfPtr<RoutingImpl> routing = Routing();
        if (routing && routing->isNavigating() && optionsChanged_ != 0) {
            ResetRouteDisplay();
            // Cleared before calculating, so that a change signalled during the calculation is
            // kept for the next start.
            optionsChanged_ = 0;
            CalculateRoute(true);
        } else {
            // Calls the base directly because the flag is already restored; mapDisplayRequest is
            // left as it is on this path.
            CBaseView::GoBack();
        }
        break;
    }
    case 3:
        ResetRouteDisplay();
        if (route)
            route->resetReached();
        CalculateRoute(false);
        GoBack();
        break;
    default:
        break;
    }
}

void CRouteOptionsView::GoBack() {
    // Undoes what CRouteView::OnRouteOptions set up: if it saved 1 and wrote 2, leaving puts 1
    // back. Other flag values pass straight to the base.
    if (CStrVanDoc* document = GetDocument(); document != nullptr && document->routePlanning == 2) {
        document->mapDisplayRequest = 0;
        document->routePlanning = document->savedRoutePlanning;
    }
    CBaseView::GoBack();
}

bool CRouteOptionsView::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kProfileId:
        OnProfile();
        return true;
    case kRouteTypeId:
        OnRouteType();
        return true;
    case kHighwayId:
        OnHighway();
        return true;
    case kFerryId:
        OnFerry();
        return true;
    case kTollId:
        OnToll();
        return true;
    case kStartId:
        OnStart();
        return true;
    default:
        return CBaseView::OnCommand(wParam, lParam);
    }
}
