/*
 * Lets the driver build an address step by step: city, then street, then house number or crossing.
 * PrepareTarget makes the working copy target_ on each activation; every button handler opens a
 * popup, writes the choice with ApplyToBoth and calls Refresh, which derives the button texts and
 * the enabled state from target_. AcceptTarget hands a copy to the document before navigation, map
 * or saving goes on. A street is held in one of two forms, by a single object id when the map has
 * no street index and by a list of ids with a name when it has one, and much of the code branches
 * on that.
 */
#include "ui/views/CAdressView.h"

#include "navlib/AdressSearchImpl.h"
#include "navlib/records/AddressRecord.h"
#include "ui/controls/CSkinStyle.h"
#include "ui/controls/IShellServices.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/views/IAdressViewDialogs.h"

#include <memory>
#include <vector>

IMPLEMENT_DYNCREATE(CAdressView, CBaseView)

namespace {

constexpr UINT kPlaceholderText = 14;
constexpr UINT kCityLabel = 15;
constexpr UINT kStreetLabel = 16;
constexpr UINT kCrossingLabel = 17;
constexpr UINT kShowInMapText = 27;
constexpr UINT kHouseNumberText = 299;
constexpr UINT kTitleText = 758;
// The start button's text by the destination-entry purpose 0 to 3.
constexpr UINT kStartTexts[4] = {809, 19, 812, 21};
constexpr int kShowBest = 6;

// Lets callers skip a control that has no window, as is the case before OnInitialUpdate has
// created it.
bool Exists(const CWnd& control) {
    return control.m_hWnd != nullptr && IsWindow(control.m_hWnd);
}

// The entry a popup handed back with OK, or null.
PopupListItemPtr Chosen(INT_PTR result, const PopupListItemPtr& entry) {
    return result == IDOK ? entry : PopupListItemPtr();
}

// The cast is unchecked, so pass only entries whose data is an AddressRecord. No entry, or one
// without data, gives null.
AddressRecord* RecordOf(const PopupListItemPtr& entry) {
    return entry ? static_cast<AddressRecord*>(entry->GetData()) : nullptr;
}

} // namespace

CAdressView::CAdressView() {
    layoutFile_ = kLayoutFile;
    for (CSkinButton* button : std::initializer_list<CSkinButton*>{
             &city_, &street_, &showInMap_, &save_, &start_, &crossing_, &houseNumber_})
        pending_.push_back(button);
}

void CAdressView::OnInitialUpdate() {
    const DWORD style = WS_CHILD | WS_VISIBLE;
    // The rectangle only serves creation. The buttons get their windows before the base's
    // OnInitialUpdate runs, and city_ needs its window to take the focus at the end.
    const RECT provisional{0, 0, 40, 20};
    city_.Create(L"", style, provisional, this, kCityId);
    street_.Create(L"", style, provisional, this, kStreetId);
    houseNumber_.Create(L"", style, provisional, this, kHouseNumberId);
    crossing_.Create(L"", style, provisional, this, kCrossingId);
    start_.Create(L"", style, provisional, this, kStartId);
    showInMap_.Create(L"", style, provisional, this, kShowInMapId);
    save_.Create(L"", style, provisional, this, kSaveId);
    CBaseView::OnInitialUpdate();
    city_.SetFocus();
}

void CAdressView::ApplySkin() {
    CBaseView::ApplySkin();
    // Set after the base's skin, so that the house number ends up with this font whatever the base
    // has chosen.
    if (CSkinStyle* style = GetSkinStyle())
        houseNumber_.SetFont(style->buttonVeskDual.font);
}

std::wstring CAdressView::LanguageText(UINT id) const {
    IShellServices* shell = IShellServices::Get();
    HINSTANCE module = shell != nullptr ? shell->GetLanguageModule() : nullptr;
    // The zeroed buffer makes an id that is not found an empty text; longer texts are cut to 255
    // characters. Without a shell the module is null, and the string is looked up in the program
    // itself.
    wchar_t text[256] = {};
    LoadStringW(module, id, text, 256);
    return text;
}

void CAdressView::OnLanguageChanged(HINSTANCE module) {
    const auto load = [module](UINT id) {
        wchar_t text[256] = {};
        LoadStringW(module, id, text, 256);
        return std::wstring(text);
    };
    // Only stored here: the new placeholder and the start button's text reach the screen with the
    // next Refresh.
    placeholder_ = load(kPlaceholderText);
    city_.SetLabel(load(kCityLabel));
    street_.SetLabel(load(kStreetLabel));
    crossing_.SetLabel(load(kCrossingLabel));
    if (Exists(showInMap_))
        showInMap_.SetWindowText(load(kShowInMapText).c_str());
    if (Exists(houseNumber_))
        houseNumber_.SetWindowText(load(kHouseNumberText).c_str());
    title_.SetText(load(kTitleText));
}

// Without a navigation core the answer is false, and the callers then take the way by object id.
bool CAdressView::HasStreetIndex() {
    const NavLibCorePtr& core = GetNavLibCore();
    return !core.IsEmpty() && core->hasStreetIndexFlag();
}

// Empty without a navigation core, so callers must test the handle before use.
vexo::IntfPtr<AdressSearchImpl> CAdressView::Search() {
    vexo::IntfPtr<AdressSearchImpl> search;
    if (!GetNavLibCore().IsEmpty())
        GetNavLibCore()->getAdressSearch(search, true);
    return search;
}

// Makes the same change to the working target and to the document's last target, from which
// PrepareTarget fills in a later target that has no city. target_ must not be null; the handlers
// check it before they call.
template <class Change> void CAdressView::ApplyToBoth(const Change& change) {
    change(*target_);
    if (CStrVanDoc* document = GetDocument()) {
        if (TargetHandle last = document->GetLastTarget())
            change(*last);
    }
}

// The crossing is kept as the target's map point, which OnCrossing sets. target_ must not be null.
bool CAdressView::HasCrossing() {
    return target_->hasMapPoi();
}

bool CAdressView::HasAnyStreet() {
    return target_->hasStreetObject() || target_->hasStreet();
}

// In countries 10 and 49 a name in square brackets is shown as an exit: "[12]" becomes "Exit 12".
// In other countries "[12]" stays as it is, and the length check keeps a lone "[" from being taken
// for a pair.
std::wstring CAdressView::StreetRowText(const std::wstring& name, std::uint32_t country) {
    const bool exitCountry = country == 10 || country == 49;
    if (exitCountry && name.size() >= 2 && name.front() == L'[' && name.back() == L']')
        return L"Exit " + name.substr(1, name.size() - 2);
    return name;
}

void CAdressView::Refresh() {
    CStrVanDoc* document = GetDocument();
    // The purpose indexes kStartTexts, which has four entries, so a value such as 4 or -1 becomes
    // 0 first. The correction is written back to the document.
    if (document != nullptr &&
        (document->destinationPurpose < 0 || document->destinationPurpose > 3))
        document->destinationPurpose = 0;
    const int purpose = document != nullptr ? document->destinationPurpose : 0;
    if (Exists(start_))
        start_.SetWindowText(LanguageText(kStartTexts[purpose]).c_str());

    // Each flag includes the test for a target, so without one all three are false and the rows
    // show their placeholders.
    const bool hasCity = target_ && target_->hasCity();
    const bool streetById = target_ && target_->hasStreetObject();
    const bool streetByIds = target_ && target_->hasStreet();
    if (hasCity) {
        // The code of the street's part when a street is chosen by id, else the city's.
        const std::wstring prefix =
            streetById ? target_->getPostalCode() : target_->getCityPostalCode(false);
        const std::wstring name = target_->getCityName();
        city_.SetValue(prefix.empty() ? name : prefix + L" " + name);
    } else {
        city_.SetValue(placeholder_);
    }

    // A street by object id comes first, then one by id list, then bare coordinates; the
    // placeholder stays when there is none of them.
    std::wstring street = placeholder_;
    if (streetById)
        street = StreetRowText(target_->getStreetObjectName(), target_->getCountryId());
    else if (streetByIds)
        street = StreetRowText(target_->getStreetName(true), target_->getCountryId());
    else if (target_ && target_->hasCoordinates())
        street = target_->getCoordinatesText();
    street_.SetValue(street);

    // Coordinates in the street row do not count as a street, so crossing and house number stay
    // disabled for them. With a street index the target must also report house numbers; without an
    // index any street of a city will do.
    const bool hasStreet = hasCity && (streetById || streetByIds);
    const bool numbers = hasStreet && (!HasStreetIndex() || target_->hasHouseNumbers());
    crossing_.SetValue(target_ && HasCrossing() ? target_->getMapPoiName() : placeholder_);
    const std::wstring number = target_ ? target_->getHouseNumber() : std::wstring();
    if (Exists(houseNumber_))
        houseNumber_.SetWindowText(number.empty() ? L"-" : number.c_str());

    const auto enable = [](CWnd& control, bool on) {
        if (Exists(control))
            control.EnableWindow(on);
    };
    enable(street_, hasCity);
    enable(crossing_, hasStreet);
    enable(houseNumber_, numbers);
    enable(showInMap_, hasCity);
    enable(start_, hasCity);
    enable(save_, hasCity);
    for (CWnd* control :
         std::initializer_list<CWnd*>{&city_, &street_, &houseNumber_, &crossing_, &start_})
        if (Exists(*control))
            control->Invalidate(true);
}

void CAdressView::Activate(bool active) {
    CBaseView::Activate(active);
    if (!active)
        return;
    // The working target is made anew on each activation, so an edit in target_ that was not
    // accepted is dropped. Refresh must follow, as it reads the new target.
    PrepareTarget();
    Refresh();
}

void CAdressView::PrepareTarget() {
    CStrVanDoc* document = GetDocument();
    target_.reset();
    // A clone keeps the driver's edits away from the document's selected target until AcceptTarget
    // stores them.
    if (document != nullptr && document->GetSelectedTarget())
        target_ = document->GetSelectedTarget()->clone();
    else if (!GetNavLibCore().IsEmpty())
        GetNavLibCore()->TargetFactory(target_);
    if (!target_)
        return;
    // A point-of-interest result of another screen is not this view's to keep.
    target_->clearIndexObject();
    TargetHandle last = document != nullptr ? document->GetLastTarget() : TargetHandle();
    // The last target only fills a gap: a target that already has a city is left alone, and a last
    // target without one has nothing to build on.
    if (target_->hasCity() || !last || !last->hasCity())
        return;
    // The city has to be set first, because setting a city empties street, house number and
    // crossing. The street follows, and the details within it come last.
    target_->setCity(last->getCityId(), last->getCityPostalCode(false));
    const bool byIds = last->hasStreet();
    const bool byId = last->hasStreetObject();
    if (byIds)
        target_->setStreet(last->getStreetIds(), last->getStreetName(true));
    else if (byId)
        target_->setStreetObject(last->getStreetObjectId());
    if (byIds || byId) {
        // A house number wins over a crossing, so just one of the two is carried over. The number
        // goes in without an object of its own: kNone as id and 0, 0 as position.
        if (!last->getHouseNumber().empty()) {
            const std::wstring streetName = HasStreetIndex() ? last->getStreetName(true) : L"";
            target_->setHouseNumber(last->getHouseNumber(), streetName, TargetImpl::kNone, 0.0f,
                                    0.0f);
        } else if (last->hasMapPoi()) {
            GeoPointF at{0.0f, 0.0f};
            // Reset on failure, so that a partly written point is not passed on with the crossing.
            if (!last->getCoordinates(at))
                at = GeoPointF{0.0f, 0.0f};
            target_->setMapPoi(last->getMapPoiId(), at.x, at.y);
        }
    } else if (last->hasCoordinates()) {
        GeoPointF at{};
        if (last->getPosition(at))
            target_->setCoordinates(at);
    }
}

void CAdressView::OnMapClosing() {
    // From here until the next activation there is no target: the handlers leave without changing
    // an address, and Refresh would show placeholders and disable all but the city button.
    target_.reset();
}

void CAdressView::OnCity() {
    IAdressViewDialogs* dialogs = IAdressViewDialogs::Get();
    if (dialogs == nullptr)
        return;
    // The popup works on a clone, so nothing it does to the target survives a cancelled search.
    TargetHandle clone = target_ ? target_->clone() : TargetHandle();
    PopupListItemPtr entry;
    // Chosen takes the entry by reference and so reads it after the popup has returned, whatever
    // the order in which the arguments are evaluated. Any result but IDOK leaves the entry null.
    entry =
        Chosen(dialogs->Search(this, clone.get(), IAdressViewDialogs::kCitySearch, entry), entry);
    if (entry && target_) {
        const std::uint32_t city = static_cast<std::uint32_t>(entry->m_value1);
        const std::wstring postalCode = entry->m_valueText;
        // A new city empties street, house number and crossing (the target does so).
        ApplyToBoth([&](TargetImpl& target) { target.setCity(city, postalCode); });
    }
    Refresh();
}

void CAdressView::OnStreet() {
    IAdressViewDialogs* dialogs = IAdressViewDialogs::Get();
    if (dialogs == nullptr || !target_)
        return;
    TargetHandle clone = target_->clone();
    PopupListItemPtr entry;
    entry =
        Chosen(dialogs->Search(this, clone.get(), IAdressViewDialogs::kStreetSearch, entry), entry);
    if (!entry)
        return;
    {
        CWaitCursor wait;
        if (AddressRecord* record = RecordOf(entry)) {
            // Without a street index the record's object id is the whole street. With one, the ids
            // and the name are read from the record only after resolveStreet has worked on it.
            if (!HasStreetIndex()) {
                const auto id = static_cast<std::uint32_t>(record->m_objectId);
                ApplyToBoth([&](TargetImpl& target) { target.setStreetObject(id); });
            } else if (vexo::IntfPtr<AdressSearchImpl> search = Search()) {
                search->resolveStreet(*record);
                const std::vector<std::uint32_t> ids = record->m_idList;
                const std::wstring name = record->m_name;
                ApplyToBoth([&](TargetImpl& target) { target.setStreet(ids, name); });
            }
        }
    }
    Refresh();
}

void CAdressView::OnHouseNumber() {
    IAdressViewDialogs* dialogs = IAdressViewDialogs::Get();
    vexo::IntfPtr<AdressSearchImpl> search = Search();
    if (dialogs == nullptr || !search || !target_)
        return;
    const bool streetIndex = HasStreetIndex();
    // Declared outside the block because the second search, for the chosen number, needs the same
    // ids and name again. The search is given the name's address, so the string must outlive the
    // call.
    std::vector<std::uint32_t> ids;
    std::wstring streetName;
    std::vector<PopupListItemPtr> numbers;
    {
        CWaitCursor wait;
        bool started = false;
        if (!streetIndex) {
            started = search->startHouseNumberSearchById(target_->getStreetObjectId());
        } else {
            ids = target_->getStreetIds();
            streetName = target_->getStreetName(true);
            started = search->startHouseNumberSearch(
                {ids, &streetName, static_cast<std::int32_t>(target_->getCityAreaId())});
        }
        if (!started)
            return;
        std::wstring number;
        while (search->nextHouseNumber(number)) {
            PopupListItemPtr entry(new PopupListItem(number, number));
            entry->m_valueText = number;
            numbers.push_back(entry);
        }
    }
    IAdressViewDialogs::ListOptions options;
    // The same number can belong to several objects; the list shows it once, and the search for
    // matches below tells the objects apart.
    options.removeDuplicates = true;
    options.preselect = target_->getHouseNumber();
    PopupListItemPtr chosen;
    chosen = Chosen(dialogs->ChooseEntry(this, numbers, options, chosen), chosen);
    if (!chosen)
        return;
    const std::wstring number = chosen->m_valueText;
    // Without a street index the number is stored as text alone, with no search for the object
    // that carries it.
    if (!streetIndex) {
        {
            CWaitCursor wait;
            ApplyToBoth([&](TargetImpl& target) {
                target.setHouseNumber(number, L"", TargetImpl::kNone, 0.0f, 0.0f);
            });
        }
        Refresh();
        return;
    }
    std::vector<PopupListItemPtr> matches;
    AddressRecord taken;
    {
        CWaitCursor wait;
        if (search->findHouseNumber(
                {ids, &streetName, static_cast<std::int32_t>(target_->getCityAreaId())}, number)) {
            for (;;) {
                // The unique_ptr owns the record until an entry takes it, so the one fetched in
                // vain at the end of the matches is freed.
                auto record = std::make_unique<AddressRecord>();
                if (!search->nextHouseNumberMatch(*record))
                    break;
                // The first match is copied, so a single match needs no second popup and its
                // values do not depend on the list entries.
                if (matches.empty())
                    taken = *record;
                // The text must be built before release() below empties the pointer. Number 12
                // with the name "Main Street" is listed as "12 Main Street".
                const std::wstring text = number + L" " + record->m_name;
                PopupListItemPtr entry(new PopupListItem(text, text));
                entry->m_valueText = number;
                entry->SetData(record.release(), false);
                matches.push_back(entry);
            }
        }
    }
    // Without a match the target keeps its earlier house number.
    if (matches.empty())
        return;
    if (matches.size() > 1) {
        // Several objects carry the number: the driver picks one.
        PopupListItemPtr match;
        match = Chosen(
            dialogs->ChooseEntry(this, matches, IAdressViewDialogs::ListOptions(), match), match);
        if (!match)
            return;
        if (AddressRecord* record = RecordOf(match))
            taken = *record;
    }
    {
        CWaitCursor wait;
        const auto id = static_cast<std::uint32_t>(taken.m_houseNumberId);
        // The name stored with the number is that of the matched object, not the name the search
        // was started with.
        ApplyToBoth([&](TargetImpl& target) {
            target.setHouseNumber(number, taken.m_name, id, taken.m_houseNumberPos[0],
                                  taken.m_houseNumberPos[1]);
        });
    }
    Refresh();
}

void CAdressView::OnCrossing() {
    IAdressViewDialogs* dialogs = IAdressViewDialogs::Get();
    vexo::IntfPtr<AdressSearchImpl> search = Search();
    if (dialogs == nullptr || !search || !target_)
        return;
    std::vector<PopupListItemPtr> crossings;
    {
        CWaitCursor wait;
        bool started = false;
        if (!HasStreetIndex()) {
            started = search->startCrossingSearchById(target_->getStreetObjectId());
        } else {
            const std::wstring streetName = target_->getStreetName(true);
            started =
                search->startCrossingSearch({target_->getStreetIds(), &streetName,
                                             static_cast<std::int32_t>(target_->getCityAreaId())});
        }
        if (!started)
            return;
        // The crossings are read from the first one on, whatever position the search was left in.
        search->rewindCrossings();
        for (;;) {
            auto record = std::make_unique<AddressRecord>();
            if (!search->nextCrossing(*record))
                break;
            // The second text has two lines: name "A", extra text "B" and area "C" give "A," and
            // below it "B C"; without extra text the lower line is just "C".
            std::wstring second = record->m_name + L",\r\n";
            if (!record->m_extraText.empty())
                second += record->m_extraText + L" ";
            second += record->m_area2;
            PopupListItemPtr entry(new PopupListItem(record->m_name, second));
            entry->SetData(record.release(), false);
            crossings.push_back(entry);
        }
    }
    IAdressViewDialogs::ListOptions options;
    options.matchMode = 2;
    options.sort = true;
    if (HasCrossing())
        options.preselect = target_->getMapPoiName();
    PopupListItemPtr chosen;
    chosen = Chosen(dialogs->ChooseEntry(this, crossings, options, chosen), chosen);
    // A null record covers both a cancelled popup and an entry without data. The record is reached
    // through chosen, which therefore has to stay alive until the values are copied.
    AddressRecord* record = RecordOf(chosen);
    if (record == nullptr)
        return;
    {
        CWaitCursor wait;
        const auto id = static_cast<std::uint32_t>(record->m_crossingId);
        const float x = record->m_crossingPos[0];
        const float y = record->m_crossingPos[1];
        // The crossing takes the place of a house number and a point of interest.
        ApplyToBoth([&](TargetImpl& target) { target.setMapPoi(id, x, y); });
    }
    Refresh();
}

bool CAdressView::IsAddressComplete() {
    if (!target_ || !target_->hasCity())
        return false;
    // A city alone is complete, and so is any street when there is no street index. With an index,
    // a street of two ids and no further detail is incomplete; adding house number 12 completes
    // it.
    if (!HasStreetIndex() || !target_->hasStreet())
        return true;
    // A street of several parts needs the number or the crossing that tells which.
    return !target_->getHouseNumber().empty() || HasCrossing() || target_->hasCoordinates() ||
           target_->hasSingleStreetId();
}

bool CAdressView::AcceptTarget() {
    CStrVanDoc* document = GetDocument();
    if (!target_ || document == nullptr)
        return false;
    // The target is stored before the check, so even an incomplete address is kept and
    // PrepareTarget finds it again at the next activation. The document gets its own clone, apart
    // from target_.
    TargetHandle selected = target_->clone();
    document->SetSelectedTarget(selected);
    if (IsAddressComplete())
        return true;
    if (IShellDialogs* dialogs = IShellDialogs::Get())
        dialogs->MessageBox(this, kIncompleteText, 0);
    return false;
}

void CAdressView::OnStartNavigation() {
    if (AcceptTarget())
        StartTargetByPurpose(target_);
}

void CAdressView::OnShowInMap() {
    if (AcceptTarget())
        ShowTargetOnMap(target_, kShowBest);
}

void CAdressView::OnSave() {
    if (!AcceptTarget())
        return;
    // A separate clone goes to the favourites. The document needs no test here, since AcceptTarget
    // returns true only when there is one.
    TargetHandle favourite = target_->clone();
    GetDocument()->StoreTargetAsFavorite(favourite, this);
}

bool CAdressView::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The low word is the control's id. True marks the command as handled; ids of other controls
    // go on to the base view.
    switch (LOWORD(wParam)) {
    case kCityId:
        OnCity();
        return true;
    case kStreetId:
        OnStreet();
        return true;
    case kHouseNumberId:
        OnHouseNumber();
        return true;
    case kCrossingId:
        OnCrossing();
        return true;
    case kStartId:
        OnStartNavigation();
        return true;
    case kShowInMapId:
        OnShowInMap();
        return true;
    case kSaveId:
        OnSave();
        return true;
    default:
        return CBaseView::OnCommand(wParam, lParam);
    }
}
