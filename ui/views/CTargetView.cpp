/*
 * Lets the user settle a country or federal state and then reach a destination through one of
 * several ways. The work happens on viewTarget_, which Activate fills and OnMapClosing drops; the
 * document receives clones of it. Refresh derives the country row and the enabled buttons from
 * viewTarget_, or from the document's last country and state when StateMode() holds. Favourites
 * and recent targets share ShowTargetList, whose entries point into listRecords_ while the dialog
 * runs.
 */
#include "ui/views/CTargetView.h"

#include "navlib/AdressSearchImpl.h"
#include "navlib/MapControlImpl.h"
#include "navlib/RouteManagerImpl.h"
#include "navlib/TargetStorageImpl.h"
#include "platform/mfc/CWinApp.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/views/CMapView.h"
#include "ui/views/IMenuViewDialogs.h"
#include "ui/views/detail/LanguageText.h"

#include <algorithm>
#include <cwchar>
#include <list>

IMPLEMENT_DYNCREATE(CTargetView, CBaseView)

namespace {

// Used for the entry texts in ChooseStateEntries and for PlaceText, so that the preselected text
// is spelled exactly like the entry it refers to.
constexpr const wchar_t* kSeparator = L" - ";
// Stored as lastFederal in place of a state name when the chosen place has no federal state.
constexpr const wchar_t* kAllFederalStates = L"ALL";

using CountryList = std::list<std::pair<std::wstring, std::uint32_t>>;
using RegionList = std::list<std::pair<std::wstring, std::uint16_t>>;

// Compares the items, not the pointers; equal items keep the order in which they were added.
void SortEntries(std::vector<PopupListItemPtr>& entries) {
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const PopupListItemPtr& a, const PopupListItemPtr& b) { return a->Less(*b); });
}

// The entry's data points to a handle inside listRecords_. Copying that handle frees the caller
// from the vector element; an entry without data gives an empty handle, which the callers test
// for.
StoredTargetHandle RecordOf(const PopupListItem& entry) {
    auto* record = static_cast<StoredTargetHandle*>(entry.GetData());
    return record != nullptr ? *record : StoredTargetHandle();
}

} // namespace

CTargetView::CTargetView() {
    layoutFile_ = kLayout;
    // Holds addresses of member buttons, so they stay valid as long as the view does. The plain
    // button hidden_ is not among them.
    pending_ = {&adress_, &poi_, &country_, &fromMap_, &recent_, &stored_};
}

std::wstring CTargetView::FlagPicture(std::uint32_t countryId) {
    // The fixed characters take nine places and the terminator one, which leaves six for the
    // number: 49 gives Flag_49.bmp.
    wchar_t name[16];
    std::swprintf(name, 16, L"Flag_%i.bmp", static_cast<int>(countryId));
    return name;
}

void CTargetView::OnInitialUpdate() {
    const struct {
        CLinkedButton& button;
        UINT id;
    } buttons[] = {{adress_, kAdressId}, {country_, kCountryId}, {fromMap_, kFromMapId},
                   {recent_, kRecentId}, {stored_, kStoredId},   {poi_, kPoiId}};
    // The id given here is what OnCommand later switches on. All six windows exist before the base
    // class's step runs.
    for (const auto& entry : buttons)
        entry.button.Create(L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 40, 20}, this, entry.id);
    hidden_.Create(L"", WS_CHILD, RECT{0, 0, 1, 1}, this, kHiddenId);
    CBaseView::OnInitialUpdate();
    country_.SetFocus();
    hidden_.ShowWindow(SW_HIDE);
}

void CTargetView::OnLanguageChanged(HINSTANCE module) {
    CBaseView::OnLanguageChanged(module);
    // The country button has a separate label and value: the label is set here, the value by
    // ShowPlace.
    country_.SetLabel(views_detail::LanguageText(module, 7));
    const struct {
        CLinkedButton& button;
        UINT text;
    } captions[] = {{adress_, 8}, {poi_, 807}, {fromMap_, 10}, {recent_, 11}, {stored_, 12}};
    for (const auto& caption : captions)
        caption.button.SetWindowText(views_detail::LanguageText(module, caption.text).c_str());
    // These three texts are only kept here; the country row takes them up when Refresh next runs.
    noCountryText_ = views_detail::LanguageText(module, kNoCountryText);
    allStates49Text_ = views_detail::LanguageText(module, kAllStates49Text);
    allStates10Text_ = views_detail::LanguageText(module, kAllStates10Text);
    title_.SetText(views_detail::LanguageText(module, kTitleText));
}

// The emptiness test must come first, as it guards the call through the core pointer. Without a
// core the view behaves as in plain country mode.
bool CTargetView::StateMode() {
    return !GetNavLibCore().IsEmpty() && GetNavLibCore()->hasStreetIndexFlag();
}

const std::wstring& CTargetView::WholeCountryText(std::uint32_t countryId) const {
    // The function returns a reference, so the empty result needs a string that outlives the call.
    static const std::wstring none;
    if (countryId == kWholeCountryA)
        return allStates49Text_;
    if (countryId == kWholeCountryB)
        return allStates10Text_;
    return none;
}

void CTargetView::Activate(bool active) {
    CBaseView::Activate(active);
    CStrVanDoc* document = GetDocument();
    // Deactivation ends after the base class's part; viewTarget_ keeps its content.
    if (!active || document == nullptr || GetNavLibCore().IsEmpty())
        return;
    const NavLibCorePtr& core = GetNavLibCore();
    TargetHandle selected = document->GetSelectedTarget();
    // A clone, so that later changes to the view's target don't reach the document's selected
    // target until it is set again.
    if (selected)
        viewTarget_ = selected->clone();
    else
        core->TargetFactory(viewTarget_);
    TargetHandle last = document->GetLastTarget();
    vexo::IntfPtr<AdressSearchImpl> search;
    core->getAdressSearch(search, true);
    // A missing country is taken from the last target first. Failing that, a search that offers
    // exactly one country settles it, and the last and selected targets get it too; with two or
    // more the country stays open for the user.
    if (viewTarget_ && !viewTarget_->hasCountry()) {
        if (last && last->hasCountry()) {
            viewTarget_->setCountry(last->getCountryId());
        } else if (search) {
            CountryList countries;
            search->getCountryNames(countries);
            if (countries.size() == 1) {
                const std::uint32_t only = countries.front().second;
                viewTarget_->setCountry(only);
                if (last)
                    last->setCountry(only);
                if (selected)
                    selected->setCountry(only);
                // In state mode LastPlace builds the country row from the document's last country,
                // so writing it here would change what the row shows.
                if (!StateMode())
                    document->SetLastCountry(static_cast<int>(only));
            }
        }
    }
    // Unlike the country, the state is replaced even if the target already has one: by the last
    // target's state, else by the only region on offer, else by 0 for none.
    if (viewTarget_) {
        if (last && last->hasFederalState()) {
            viewTarget_->setFederalState(last->getFederalStateId());
        } else if (search) {
            RegionList regions;
            search->getRegionNames(regions);
            if (regions.size() == 1) {
                viewTarget_->setFederalState(regions.front().second);
                if (last)
                    last->setFederalState(regions.front().second);
            } else {
                viewTarget_->setFederalState(0);
            }
        }
    }
    Refresh();
}

// Gives an empty handle without a document, a core or a created target, so callers must test it.
// The state is set only once the place has accepted the country.
TargetHandle CTargetView::LastPlace() {
    TargetHandle place;
    CStrVanDoc* document = GetDocument();
    if (document == nullptr || GetNavLibCore().IsEmpty())
        return place;
    GetNavLibCore()->TargetFactory(place);
    if (!place)
        return place;
    place->setCountry(static_cast<std::uint32_t>(document->GetLastCountry()));
    if (place->hasCountry())
        place->setFederalState(document->GetLastFederalState());
    return place;
}

// The place must not be empty. State ids count in their low 16 bits: country 49 with state 0 is
// the whole country, 49 with state 3 is not, and country 7 with state 0 is not either.
bool CTargetView::IsWholeCountry(const TargetHandle& place) {
    const std::uint32_t id = place->getCountryId();
    return (id == kWholeCountryA || id == kWholeCountryB) &&
           (place->getFederalStateId() & 0xFFFF) == 0;
}

// A country other than 49 and 10 without a state also gives the empty text, so nothing is
// preselected for it.
std::wstring CTargetView::PlaceText(const TargetHandle& place) {
    if (!place || !place->hasCountry())
        return {};
    const std::wstring country = place->getCountryName() + kSeparator;
    if (place->hasFederalState())
        return country + place->getFederalStateName();
    if (IsWholeCountry(place))
        return country + WholeCountryText(place->getCountryId());
    return {};
}

// With chosen false the value and flag arguments are ignored: the row shows the no-country text
// without a picture. Address and points of interest are disabled then, while the map and list
// buttons are not touched here.
void CTargetView::ShowPlace(const std::wstring& value, std::uint32_t flagCountry, bool chosen) {
    country_.SetValue(chosen ? value : noCountryText_);
    if (chosen)
        country_.SetPicture(FlagPicture(flagCountry), CSkinButton::kAllStates);
    else
        country_.RemovePictures(CSkinButton::kAllStates);
    adress_.EnableWindow(chosen);
    poi_.EnableWindow(chosen);
    country_.Invalidate();
}

void CTargetView::Refresh() {
    // Refresh may be called before OnInitialUpdate has created the windows.
    if (country_.m_hWnd == nullptr)
        return;
    // In state mode a country alone is not enough: it needs a state or must be 49 or 10 as a
    // whole. Country 7 without a state therefore counts as not chosen.
    if (StateMode()) {
        TargetHandle place = LastPlace();
        const bool hasCountry = place && place->hasCountry();
        const std::uint32_t id = hasCountry ? place->getCountryId() : 0;
        if (hasCountry && place->hasFederalState())
            ShowPlace(place->getFederalStateName(), id, true);
        else if (hasCountry && IsWholeCountry(place))
            ShowPlace(PlaceText(place), id, true);
        else
            ShowPlace({}, 0, false);
    } else if (viewTarget_ && viewTarget_->hasCountry()) {
        ShowPlace(viewTarget_->getCountryName(), viewTarget_->getCountryId(), true);
    } else {
        ShowPlace({}, 0, false);
    }
    CStrVanDoc* document = GetDocument();
    vexo::IntfPtr<TargetStorageImpl> favourites;
    vexo::IntfPtr<TargetStorageImpl> recent;
    if (document != nullptr) {
        favourites = document->GetFavorites();
        recent = document->GetRecentTargets();
    }
    // A missing storage counts like an empty one, so these buttons don't open an empty list.
    stored_.EnableWindow(favourites && favourites->size() > 0);
    recent_.EnableWindow(recent && recent->size() > 0);
}

void CTargetView::ChooseCountryEntries(std::vector<PopupListItemPtr>& entries,
                                       std::wstring& preselect) {
    vexo::IntfPtr<AdressSearchImpl> search;
    GetNavLibCore()->getAdressSearch(search, true);
    if (!search)
        return;
    CountryList countries;
    search->getCountryNames(countries);
    for (const auto& [name, id] : countries) {
        PopupListItemPtr entry(new PopupListItem(name, name));
        // In this mode m_value1 carries the country id, which TakeChosenPlace relies on.
        entry->m_value1 = static_cast<std::int32_t>(id);
        entry->m_picture = FlagPicture(id);
        entries.push_back(entry);
    }
    SortEntries(entries);
    if (viewTarget_ && viewTarget_->hasCountry())
        preselect = viewTarget_->getCountryName();
}

void CTargetView::ChooseStateEntries(std::vector<PopupListItemPtr>& entries,
                                     std::wstring& preselect) {
    vexo::IntfPtr<AdressSearchImpl> search;
    GetNavLibCore()->getAdressSearch(search, true);
    if (!search)
        return;
    CountryList countries;
    search->getCountryNames(countries);
    for (const auto& [name, id] : countries) {
        // Must precede getRegionNames, so that the regions asked for belong to this country.
        search->setCountry(id);
        RegionList regions;
        search->getRegionNames(regions);
        const std::wstring prefix = name + kSeparator;
        // With a single region the whole country would be no extra choice. Country 49 with 16
        // regions gives 17 entries, with one region just one.
        if (regions.size() > 1 && (id == kWholeCountryA || id == kWholeCountryB)) {
            // Its sort key ends after the separator, so it comes before the country's states.
            PopupListItemPtr whole(new PopupListItem(prefix, prefix + WholeCountryText(id)));
            whole->m_value1 = 0;
            whole->m_value2 = static_cast<std::int32_t>(id);
            whole->m_picture = FlagPicture(id);
            entries.push_back(whole);
        }
        for (const auto& [regionName, regionId] : regions) {
            PopupListItemPtr entry(new PopupListItem(prefix + regionName, prefix + regionName));
            // Here m_value1 is the region and m_value2 the country, unlike the plain country list;
            // the whole-country entry uses region 0.
            entry->m_value1 = regionId;
            entry->m_value2 = static_cast<std::int32_t>(id);
            entry->m_picture = FlagPicture(id);
            entries.push_back(entry);
        }
    }
    SortEntries(entries);
    // Only after sorting may the display text replace the sort key. Done earlier, the
    // whole-country entry would be sorted by its wording among the states.
    for (PopupListItemPtr& entry : entries)
        entry->m_text = entry->m_text2;
    preselect = PlaceText(LastPlace());
}

void CTargetView::OnCountry() {
    CStrVanDoc* document = GetDocument();
    IMenuViewDialogs* dialogs = IMenuViewDialogs::Get();
    if (document == nullptr || dialogs == nullptr || GetNavLibCore().IsEmpty())
        return;
    // Decides how the entries' value fields are filled. TakeChosenPlace asks StateMode() again and
    // has to get the same answer to read them correctly.
    const bool stateMode = StateMode();
    std::vector<PopupListItemPtr> entries;
    std::wstring preselect;
    if (stateMode)
        ChooseStateEntries(entries, preselect);
    else
        ChooseCountryEntries(entries, preselect);
    PopupListItemPtr chosen;
    // Cancelling, or closing without an entry, leaves the view target and the document as they
    // were.
    if (dialogs->ChooseCountry(this, entries, stateMode ? 2 : 1, preselect, chosen) != IDOK ||
        chosen.get() == nullptr)
        return;
    TakeChosenPlace(*chosen);
    if (viewTarget_) {
        TargetHandle copy = viewTarget_->clone();
        document->SetSelectedTarget(copy);
    }
}

// Relies on the caller having checked the document and the core. The choice goes to the view
// target, the last target, the document's last values and strVan alike, so a new place to remember
// it has to be added in both modes.
void CTargetView::TakeChosenPlace(const PopupListItem& entry) {
    CStrVanDoc* document = GetDocument();
    TargetHandle last = document->GetLastTarget();
    if (!StateMode()) {
        const auto country = static_cast<std::uint32_t>(entry.m_value1);
        if (viewTarget_)
            viewTarget_->setCountry(country);
        document->SetLastCountry(entry.m_value1);
        if (last)
            last->setCountry(country);
        document->strVan.lastCountry = entry.m_value1;
        Refresh();
        return;
    }
    const auto country = static_cast<std::uint32_t>(entry.m_value2);
    const auto region = static_cast<std::uint16_t>(entry.m_value1 & 0xFFFF);
    if (viewTarget_) {
        viewTarget_->setCountry(country);
        viewTarget_->setFederalState(region);
    }
    if (last)
        last->setFederalState(region);
    document->strVan.lastCountry = entry.m_value2;
    TargetHandle place;
    GetNavLibCore()->TargetFactory(place);
    // A scratch target that checks the country and turns the region id into a name. If it doesn't
    // accept the country, the last federal state stays unchanged.
    if (place)
        place->setCountry(country);
    document->SetLastCountry(entry.m_value2);
    if (place && place->hasCountry()) {
        place->setFederalState(region);
        document->strVan.lastFederal =
            place->hasFederalState() ? place->getFederalStateName() : kAllFederalStates;
        document->SetLastFederalState(region);
    }
    Refresh();
}

void CTargetView::OnFromMap() {
    CStrVanDoc* document = GetDocument();
    if (document == nullptr || GetNavLibCore().IsEmpty())
        return;
    vexo::IntfPtr<MapControlImpl> map;
    GetNavLibCore()->getMapControl(map, false);
    // Without a map control only the route is skipped; the map view is still shown.
    if (map)
        map->setRoute(RouteManagerImpl::Share(document->GetRouteManager()));
    document->mapDisplayRequest = 0;
    CMainFrame* frame = GetFrame();
    if (frame == nullptr)
        return;
    // The cast yields null for a missing view or one of another type, and the scroll mode is then
    // left alone.
    if (auto* mapView = dynamic_cast<CMapView*>(frame->GetMapView()))
        mapView->SetScrollMode(1);
    frame->ShowMapView(true, false);
}

void CTargetView::ShowTargetList(bool favourites) {
    CStrVanDoc* document = GetDocument();
    IMenuViewDialogs* dialogs = IMenuViewDialogs::Get();
    if (document == nullptr || dialogs == nullptr)
        return;
    vexo::IntfPtr<TargetStorageImpl> storage =
        favourites ? document->GetFavorites() : document->GetRecentTargets();
    // The vector must be filled completely before entries are built, since growing it would move
    // the handles they point to.
    listRecords_.clear();
    if (storage)
        storage->getTargets(listRecords_);
    std::vector<PopupListItemPtr> entries;
    // Walks backwards, so the record stored last comes first. Recent targets stay in that order;
    // favourites are sorted afterwards.
    for (auto record = listRecords_.rbegin(); record != listRecords_.rend(); ++record) {
        PopupListItemPtr entry(
            new PopupListItem((*record)->getDisplayText(false), (*record)->getDetailText(true)));
        // Tells OnEditTarget and OnDeleteTarget which storage the record came from.
        entry->m_value1 = favourites ? 1 : 0;
        entry->SetData(&*record, true);
        entries.push_back(entry);
    }
    if (favourites)
        SortEntries(entries);
    IMenuViewDialogs::TargetListHandlers handlers;
    handlers.edit = [this](const PopupListItemPtr& entry) { OnEditTarget(entry); };
    handlers.remove = [this](const PopupListItemPtr& entry) { OnDeleteTarget(entry); };
    PopupListItemPtr chosen;
    const INT_PTR result = dialogs->ShowTargetList(this, entries, favourites, handlers, chosen);
    StoredTargetHandle record = chosen.get() != nullptr ? RecordOf(*chosen) : StoredTargetHandle();
    if (result == IDOK && record) {
        // Filled on a copy: a record the map lacks leaves the view target as it was.
        TargetHandle filled;
        if (viewTarget_)
            filled = viewTarget_->clone();
        else if (!GetNavLibCore().IsEmpty())
            GetNavLibCore()->TargetFactory(filled);
        // Starts as not found, so that a missing target ends in the same message as a record that
        // can't be filled.
        int found = StoredTargetRecord::kNothingFound;
        if (filled) {
            CWaitCursor wait;
            found = record->fillTarget(filled, true);
        }
        if (found == StoredTargetRecord::kNothingFound) {
            if (IShellDialogs* shell = IShellDialogs::Get())
                shell->MessageBox(this, kNotFoundText, 0);
        } else {
            viewTarget_ = filled;
            GoOnWithChosenTarget();
        }
    } else {
        // The edit and remove handlers may have emptied a storage even if nothing was chosen, so
        // the buttons are worked out again.
        Refresh();
    }
    // The entries and the chosen item go first, because they point into listRecords_.
    entries.clear();
    chosen = PopupListItemPtr();
    listRecords_.clear();
}

// Needs a document and a view target, both ensured by ShowTargetList. Without a city the target is
// only selected and nothing is started.
void CTargetView::GoOnWithChosenTarget() {
    CStrVanDoc* document = GetDocument();
    TargetHandle copy = viewTarget_->clone();
    document->SetSelectedTarget(copy);
    if (viewTarget_->hasCity())
        StartTargetByPurpose(viewTarget_);
}

void CTargetView::OnEditTarget(const PopupListItemPtr& entry) {
    CStrVanDoc* document = GetDocument();
    StoredTargetHandle record = entry.get() != nullptr ? RecordOf(*entry) : StoredTargetHandle();
    if (document == nullptr || !record)
        return;
    // A recent target is offered for storing, a favourite for renaming.
    if (entry->m_value1 == 0) {
        StoredTargetHandle handle = record;
        document->ShowStoreTargetPopup(handle, this);
    } else {
        RenameFavourite(entry);
    }
    // Both texts are read again from the record, so that the entry reflects what the dialog
    // changed.
    entry->m_text2 = record->getDetailText(true);
    entry->m_text = record->getDisplayText(false);
}

void CTargetView::RenameFavourite(const PopupListItemPtr& entry) {
    CStrVanDoc* document = GetDocument();
    IMenuViewDialogs* dialogs = IMenuViewDialogs::Get();
    vexo::IntfPtr<TargetStorageImpl> favourites = document->GetFavorites();
    StoredTargetHandle record = RecordOf(*entry);
    if (dialogs == nullptr || !favourites)
        return;
    // Taken before the removal; afterwards the record's old position could no longer be found.
    std::vector<StoredTargetHandle> before;
    favourites->getTargets(before);
    const auto place = std::find_if(before.begin(), before.end(), [&](const StoredTargetHandle& h) {
        return h.get() == record.get();
    });
    // A copy of the record itself, not of the handle, as the dialog works on the same record and
    // may have altered it before being cancelled.
    const StoredTargetRecord unchanged = *record;
    favourites->removeStoredTarget(record);
    StoredTargetHandle handle = record;
    if (dialogs->RenameFavourite(this, handle) == IDOK)
        return;
    // Not renamed: the favourite goes back as it was, without the duplicate test (another favourite
    // of the same place would refuse it), to its old place in the stored order.
    *record = unchanged;
    favourites->addStoredTarget(record, true);
    if (place != before.end()) {
        // Each later favourite is moved to the end in turn. With A B C D and B put back, the order
        // goes from A C D B to A D B C and then to A B C D.
        for (auto later = place + 1; later != before.end(); ++later) {
            favourites->removeStoredTarget(*later);
            favourites->addStoredTarget(*later, true);
        }
    }
    favourites->save();
}

// Only the storage changes. listRecords_ keeps its elements, because erasing one would shift the
// handles that other entries point to.
void CTargetView::OnDeleteTarget(const PopupListItemPtr& entry) {
    CStrVanDoc* document = GetDocument();
    StoredTargetHandle record = entry.get() != nullptr ? RecordOf(*entry) : StoredTargetHandle();
    if (document == nullptr || !record)
        return;
    vexo::IntfPtr<TargetStorageImpl> storage =
        entry->m_value1 == 1 ? document->GetFavorites() : document->GetRecentTargets();
    if (storage)
        storage->removeStoredTarget(record);
}

void CTargetView::GoBack() {
    CStrVanDoc* document = GetDocument();
    // For purpose 3 going back means returning to the map, and the base class's way back is not
    // taken even if there is no frame.
    if (document != nullptr && document->destinationPurpose == 3) {
        document->mapDisplayRequest = 0;
        if (CMainFrame* frame = GetFrame())
            frame->ShowMapView(true, false);
        return;
    }
    CBaseView::GoBack();
}

void CTargetView::OnMapClosing() {
    // The next Activate builds a new target from the document; until then the methods here have to
    // cope with an empty one.
    viewTarget_.reset();
}

bool CTargetView::OnCommand(WPARAM wParam, LPARAM lParam) {
    CMainFrame* frame = GetFrame();
    // The low word carries the control id. A known id counts as handled even when the frame is
    // missing; others, such as kHiddenId, go to the base class.
    switch (LOWORD(wParam)) {
    case kCountryId:
        OnCountry();
        return true;
    case kAdressId:
        if (frame != nullptr)
            frame->ShowAdressView(true);
        return true;
    case kPoiId:
        if (frame != nullptr)
            frame->ShowPOIMainView(true);
        return true;
    case kFromMapId:
        OnFromMap();
        return true;
    case kRecentId:
        ShowTargetList(false);
        return true;
    case kStoredId:
        ShowTargetList(true);
        return true;
    default:
        return CBaseView::OnCommand(wParam, lParam);
    }
}
