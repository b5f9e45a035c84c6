/*
 * Searches cities, streets or points of interest while the user types. OnInputChanged stores the
 * text and starts or wakes a worker thread; StartSearch and ContinueSearch fetch entries, AddItem
 * appends them under the result lock and posts a message, and the window then refreshes the three
 * visible rows. The result section guards the list and its current index, and textLock_ guards the
 * text and the mode. Each search gets a number, so that news about an outdated text can be
 * dropped. The thread must be stopped before the manager's search is ended or the popup goes away.
 */
#include "ui/dialogs/CVeskSearchPopup.h"

#include "platform/crt/WideText.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"
#include "ui/controls/CUnitFormatter.h"
#include "ui/dialogs/CVeskXtraPopup.h"
#include "ui/dialogs/SearchThread.h"
#include "ui/shell/CStrVanDoc.h"

namespace {

// The function object is created on first use and starts empty, which makes Pause use the system's
// Sleep. It has no lock, so it must be set while no other thread can call Pause.
std::function<void(DWORD)>& SleepFunction() {
    static std::function<void(DWORD)> sleep;
    return sleep;
}

// Takes a critical section for a scope through a lock handle of its own.
class ResultGuard {
public:
    // There is no explicit unlock: releasing the section rests on the handle's destruction at the
    // end of the scope. Keep scopes short, as the window and the search thread both wait on this
    // section.
    explicit ResultGuard(CountedCriticalSection& section) : handle_(&section) { handle_.Lock(); }

private:
    LockHandle handle_;
};

} // namespace

// The wake event resets itself after releasing one wait and starts unsignalled. Several signals
// set before the thread waits therefore count as one, so the thread must read the latest text and
// not count wakes.
CVeskSearchPopup::CVeskSearchPopup(CWnd* parent, TargetImpl* target)
    : CBaseDialog(parent, kPopupTemplate),
      target_(target != nullptr ? target->clone() : TargetHandle()),
      country_(target_ ? target_->getCountryId() : 0),
      wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
    fullScreen_ = true;
    layoutFile_ = kLayout;
    controls_.LoadTexts(*this);
    moreText_ = LoadText(kMoreResultsText);
    if (!core_.IsEmpty()) {
        core_->getAdressSearch(search_, true);
        streetIndex_ = core_->hasStreetIndexFlag();
    }
    // The document's last country and region take precedence over the country taken from the
    // target, which remains only when there is no document.
    if (CStrVanDoc* document = GetDocument()) {
        country_ = static_cast<std::uint32_t>(document->GetLastCountry());
        region_ = document->GetLastFederalState();
    }
}

CVeskSearchPopup::~CVeskSearchPopup() {
    StopSearchThread();
    CloseHandle(wake_);
}

void CVeskSearchPopup::SetSleepFunction(std::function<void(DWORD)> sleep) {
    SleepFunction() = std::move(sleep);
}

void CVeskSearchPopup::Pause(DWORD milliseconds) {
    if (SleepFunction())
        SleepFunction()(milliseconds);
    else
        Sleep(milliseconds);
}

// Takes effect with the next StartSearch; a search already under way is neither stopped nor
// repeated.
void CVeskSearchPopup::SetCountryAndRegion(std::uint32_t country, std::uint16_t region) {
    country_ = country;
    region_ = region;
}

void CVeskSearchPopup::SetUnits(bool imperial, bool feet) {
    imperial_ = imperial;
    feet_ = feet;
}

void CVeskSearchPopup::CreateControls() {
    controls_.Create(*this, false);
    CBaseDialog::CreateControls();
}

void CVeskSearchPopup::ApplyLayout() {
    CBaseDialog::ApplyLayout();
    controls_.ReadLayout(LayoutPath());
}

void CVeskSearchPopup::ApplyColors() {
    CBaseDialog::ApplyColors();
    controls_.ApplySkinStyle();
}

void CVeskSearchPopup::SetT9(bool on) {
    controls_.SetT9(on);
}

void CVeskSearchPopup::SetKeyboardMode(int mode) {
    controls_.SetKeyboardMode(mode);
}

void CVeskSearchPopup::OnSwitchT9() {
    SetT9(!controls_.t9On);
}

void CVeskSearchPopup::OnSwitchNr() {
    // Pressing the key again returns to mode 0, while from mode 2 it goes straight to 1.
    // OnSwitchSym does the same with 2.
    SetKeyboardMode(controls_.keyboardMode == 1 ? 0 : 1);
}

void CVeskSearchPopup::OnSwitchSym() {
    SetKeyboardMode(controls_.keyboardMode == 2 ? 0 : 2);
}

void CVeskSearchPopup::OnBackspace() {
    std::wstring text = controls_.input.GetText();
    if (text.empty())
        return;
    text.pop_back();
    // Goes through the same path as typing, so the shortened text is searched again, or the list
    // is cleared if nothing is left in city or street mode.
    OnInputChanged(text);
}

// The thread is stopped and the list emptied before the mode changes, because ContinueSearch picks
// its fetch call and entry format by mode. A change in the middle of a search would mix the two
// kinds.
void CVeskSearchPopup::SetSearchMode(int mode) {
    if (m_hWnd != nullptr) {
        StopSearchThread();
        ClearItem();
        RefreshList();
    }
    std::lock_guard<std::mutex> guard(textLock_);
    searchMode_ = mode;
}

void CVeskSearchPopup::SetPoiCategory(const AddressSearchResult& category) {
    if (m_hWnd != nullptr) {
        StopSearchThread();
        ClearItem();
        RefreshList();
    }
    // StartSearch reads the category without a lock, so it may change only after the thread has
    // been stopped above.
    category_ = category;
}

void CVeskSearchPopup::SetReferencePosition(float longitude, float latitude) {
    if (m_hWnd != nullptr) {
        StopSearchThread();
        ClearItem();
        RefreshList();
    }
    // The two coordinates are also read without a lock; stopping the thread first keeps a search
    // from using one old and one new value.
    position_[0] = longitude;
    position_[1] = latitude;
}

int CVeskSearchPopup::GetSearchMode() const {
    std::lock_guard<std::mutex> guard(textLock_);
    return searchMode_;
}

// More than a getter: taking a searchable text also resets the radius to the first step and marks
// the old list for replacement. The old entries stay visible until AddItem brings the first new
// one, which avoids an empty list between keystrokes.
std::wstring CVeskSearchPopup::GetInputText() {
    std::wstring text;
    int mode = 0;
    {
        std::lock_guard<std::mutex> guard(textLock_);
        text = text_;
        mode = searchMode_;
    }
    // An empty text counts as searchable in the point-of-interest modes, where it can list the
    // whole category.
    if (!text.empty() || mode >= kPoiInCity) {
        ResultGuard guard(resultSection_);
        clearOnNext_ = true;
        radiusStep_ = 0;
    }
    return text;
}

bool CVeskSearchPopup::IsPostalCode(const std::wstring& text, std::uint32_t enabled) const {
    // Accepts digits only, and only when the second argument is not 0. StartSearch passes the
    // target's country there, so without a target even 12345 is searched as a name.
    return enabled != 0 && !text.empty() &&
           text.find_first_not_of(L"0123456789") == std::wstring::npos;
}

// Starts the search for the current mode and fetches the first portion. In nearby mode the result
// tells whether entries were added; in the other modes it is true once the search has started,
// even if that portion was empty.
bool CVeskSearchPopup::StartSearch(const std::wstring& text, bool restart) {
    // Must come before anything is posted, since AddItem and the failure message below carry this
    // number.
    answering_ = NameAnswer(text);
    AdressSearchImpl* search = search_.get();
    const int mode = GetSearchMode();
    bool result = false;
    if (search != nullptr) {
        search->setCountry(country_);
        // The region narrows the search only when the street index is present; otherwise 0 is
        // passed.
        search->setRegion(streetIndex_ ? region_ : 0);
        const std::uint32_t targetCountry = target_ ? target_->getCountryId() : 0;
        // The street and point-of-interest searches are narrowed to the city's area; no city
        // reads as -1 to the search manager.
        const auto targetCity =
            static_cast<std::int32_t>(target_ ? target_->getCityAreaId() : TargetImpl::kNone);
        bool started = false;
        switch (mode) {
        case kCity:
            if (IsPostalCode(text, targetCountry))
                started = text.size() >= 3 && search->findCitiesByPostalCode(text);
            else
                started = search->findCitiesByName(text);
            break;
        case kStreet:
            started = streetIndex_ ? search->findStreetsInStreetTable(text, targetCity)
                                   : search->findStreetsInCity(text, targetCity);
            break;
        case kPoiInCity:
            started = search->findPOIsInCity(text, targetCity, category_);
            break;
        case kPoiNational:
            started = search->findPOIsInCountry(text, category_);
            break;
        case kPoiNearby: {
            // Clamped to 0 through 2 so the index stays inside the radius table, whatever the step
            // has been counted up to.
            const int step = radiusStep_;
            started = search->findPOIsNear(text, position_[0], position_[1],
                                           kRadii[step < 0   ? 0
                                                  : step > 2 ? 2
                                                             : step],
                                           category_);
            if (started) {
                int listed = 0;
                // After widening, the entries already listed are passed over by count. With 8
                // entries left in the list, the first 8 of the wider search are skipped and
                // fetching goes on with the ninth.
                if (restart) {
                    ResultGuard guard(resultSection_);
                    listed = static_cast<int>(results_.size());
                }
                return ContinueSearch(resultsPerStart_, listed);
            }
            // Offers a wider search only while another radius remains: at steps 0 and 1, but not
            // at 2.
            if (radiusStep_ + 1 < 3)
                AddMoreResultsEntry();
            return false;
        }
        default:
            break;
        }
        if (started) {
            ContinueSearch(resultsPerStart_, 0);
            result = true;
        }
    }
    if (!result && mode != kPoiNearby)
        PostMessage(kResults, answering_, 1);
    return result;
}

// Joins the two area names for the second line. Both present give a space, the first, the
// separator and the second; one alone follows just the space; none gives an empty string.
std::wstring CVeskSearchPopup::AreaLines(const AddressRecord& record) const {
    std::wstring lines;
    if (!record.m_area1.empty()) {
        lines += L" " + record.m_area1;
        if (!record.m_area2.empty())
            lines += kSeparator + record.m_area2;
    } else if (!record.m_area2.empty()) {
        lines += L" " + record.m_area2;
    }
    return lines;
}

// An ordinary list entry that OnChoose and OnShowList recognise by its text alone.
void CVeskSearchPopup::AddMoreResultsEntry() {
    AddItem(PopupListItemPtr(new PopupListItem(moreText_, moreText_)));
}

// Fetches up to count entries from the running search, first passing over skip of them in nearby
// mode. Running out of entries ends the portion early, and the result is true if at least one was
// added.
bool CVeskSearchPopup::ContinueSearch(int count, int skip) {
    AdressSearchImpl* search = search_.get();
    if (search == nullptr)
        return false;
    const int mode = GetSearchMode();
    if (mode == kPoiNearby && skip > 0) {
        // The popup takes no input while the results already listed are passed over; the
        // thread only asks for it.
        PostMessage(kEnable, 0, 0);
        AddressRecord skipped;
        for (int i = 0; i < skip && search->nextPOI(skipped); ++i) {
        }
        PostMessage(kEnable, 1, 0);
    }
    bool added = false;
    for (int i = 0; i < count; ++i) {
        PopupListItemPtr entry(new PopupListItem);
        if (mode == kCity) {
            AddressRecord city;
            if (!search->nextCity(city))
                break;
            entry->m_text = city.m_name;
            if (!city.m_extraText.empty())
                entry->m_text += L" (" + city.m_extraText + L")";
            entry->m_valueText = city.m_extraText;
            entry->m_value1 = city.m_cityId;
            entry->m_text2 = entry->m_text;
            // An area equal to the city's own name is left out, so the name does not appear twice.
            if (!city.m_area1.empty() && city.m_area1 != city.m_name)
                entry->m_text2 += kSeparator + city.m_area1;
            for (const std::wstring* area : {&city.m_area3, &city.m_area8})
                if (!area->empty())
                    entry->m_text2 += kSeparator + *area;
        } else if (mode == kStreet) {
            auto* street = new AddressRecord;
            const bool found =
                streetIndex_ ? search->nextStreetFromTable(*street) : search->nextStreet(*street);
            if (!found) {
                // No entry holds the record yet at this point, so it has to be deleted here.
                delete street;
                break;
            }
            entry->SetData(street, false);
            entry->m_text = street->m_name;
            const std::wstring& name = street->m_name;
            // The street table may give a name in brackets, so [12] is shown as Exit 12. The
            // length check comes first because front and back must not be called on an empty name.
            if (streetIndex_ && name.size() >= 2 && name.front() == L'[' && name.back() == L']')
                entry->m_text = L"Exit " + name.substr(1, name.size() - 2);
            entry->m_text2 = entry->m_text;
            if (!streetIndex_ || !street->m_extraText.empty())
                entry->m_text2 += kSeparator + street->m_extraText;
            entry->m_text2 += AreaLines(*street);
        } else {
            AddressRecord poi;
            if (!search->nextPOI(poi))
                break;
            entry->m_value1 = poi.m_objectId;
            if (mode == kPoiNearby) {
                const std::wstring distance =
                    CUnitFormatter::FormatDistance(poi.m_distance, imperial_, feet_);
                // If the distance formats as 300 m, a place named Museum is listed as [300 m]
                // Museum; an empty distance leaves the bare name.
                entry->m_text =
                    distance.empty() ? poi.m_name : L"[" + distance + L"] " + poi.m_name;
                entry->m_text2 = entry->m_text + kSeparator + poi.m_extraText;
                if (!poi.m_area1.empty())
                    entry->m_text2 += L" " + poi.m_area1;
                else if (!poi.m_area2.empty())
                    entry->m_text2 += L" " + poi.m_area2;
                entry->m_text2 += kSeparator;
            } else {
                entry->m_text = poi.m_name;
                entry->m_text2 = entry->m_text + kSeparator + poi.m_extraText + AreaLines(poi);
            }
        }
        AddItem(std::move(entry));
        added = true;
    }
    // The entry for a wider search appears only when a portion brings nothing at all. A portion
    // that is merely short still counts as added.
    if (mode == kPoiNearby && !added && radiusStep_ + 1 < 3)
        AddMoreResultsEntry();
    return added;
}

void CVeskSearchPopup::AddItem(PopupListItemPtr entry) {
    {
        ResultGuard guard(resultSection_);
        // The first entry of a new text throws out the previous text's list within the same lock,
        // so no reader sees old and new entries together.
        if (clearOnNext_) {
            clearOnNext_ = false;
            current_ = 0;
            results_.clear();
        }
        // Moved in: the entry's count changes only under the lock.
        results_.push_back(std::move(entry));
    }
    PostMessage(kResults, answering_, 0);
}

void CVeskSearchPopup::ClearItem() {
    ResultGuard guard(resultSection_);
    // Disabled at once so that an emptied list cannot be chosen from; RefreshList enables the
    // control again when there are entries.
    if (controls_.listCenter.m_hWnd != nullptr)
        controls_.listCenter.EnableWindow(false);
    current_ = 0;
    results_.clear();
}

std::vector<std::wstring> CVeskSearchPopup::ResultTexts() {
    ResultGuard guard(resultSection_);
    std::vector<std::wstring> texts;
    for (const PopupListItemPtr& entry : results_)
        texts.push_back(entry->m_text);
    return texts;
}

std::size_t CVeskSearchPopup::CurrentIndex() {
    ResultGuard guard(resultSection_);
    return current_;
}

PopupListItemPtr CVeskSearchPopup::GetSelectedItem() {
    ResultGuard guard(resultSection_);
    // An empty pointer is returned when the list is empty or the index lies past its end.
    return current_ < results_.size() ? results_[current_] : PopupListItemPtr();
}

void CVeskSearchPopup::RefreshList() {
    std::wstring top, centre, bottom;
    std::size_t count = 0;
    std::size_t current = 0;
    {
        // The texts are copied under the lock and the controls are updated after it, so the search
        // thread is not held up by window calls. With three entries and index 0, the top row is
        // empty, the centre shows the first and the bottom the second.
        ResultGuard guard(resultSection_);
        count = results_.size();
        current = current_;
        if (current > 0 && current - 1 < count)
            top = results_[current - 1]->m_text;
        if (current < count)
            centre = results_[current]->m_text;
        if (current + 1 < count)
            bottom = results_[current + 1]->m_text;
    }
    SearchControls& c = controls_;
    // Repainted only when the text differs, since this runs for every entry that arrives.
    if (std::wstring(c.listTop.GetText()) != top) {
        c.listTop.SetText(top);
        if (m_hWnd != nullptr)
            InvalidateRect(&c.listTop.GetRect(), true);
    }
    if (c.listCenter.m_hWnd != nullptr)
        c.listCenter.SetWindowText(centre.c_str());
    if (std::wstring(c.listBottom.GetText()) != bottom) {
        c.listBottom.SetText(bottom);
        if (m_hWnd != nullptr)
            InvalidateRect(&c.listBottom.GetRect(), true);
    }
    if (c.listCenter.m_hWnd == nullptr)
        return;
    c.listCenter.EnableWindow(count != 0);
    c.showList.EnableWindow(count != 0);
    c.listUp.EnableWindow(current != 0);
    // Written as an addition because the count is unsigned: count minus 1 would wrap around for an
    // empty list.
    c.listDown.EnableWindow(current + 1 < count);
}

void CVeskSearchPopup::OnListUp() {
    {
        ResultGuard guard(resultSection_);
        if (current_ > 0)
            --current_;
    }
    RefreshList();
}

void CVeskSearchPopup::OnListDown() {
    {
        ResultGuard guard(resultSection_);
        if (current_ + 1 < results_.size())
            ++current_;
    }
    RefreshList();
}

void CVeskSearchPopup::EndManagerSearch() {
    if (AdressSearchImpl* search = search_.get())
        search->endSearch();
}

void CVeskSearchPopup::OnChoose() {
    bool more = false;
    {
        ResultGuard guard(resultSection_);
        // The check for an empty text keeps an entry without text from being taken for the
        // wider-search entry when that text could not be loaded.
        more = current_ < results_.size() && !moreText_.empty() &&
               results_[current_]->m_text == moreText_;
    }
    if (more) {
        SearchWider();
        return;
    }
    // Input is blocked first so that no key starts another search. The thread has to end before
    // the manager's search does, because it fetches from that same search.
    EnableWindow(false);
    StopSearchThread();
    EndManagerSearch();
    OnOK();
}

void CVeskSearchPopup::OnBack() {
    EnableWindow(false);
    StopSearchThread();
    EndManagerSearch();
    OnCancel();
}

void CVeskSearchPopup::SearchWider() {
    {
        ResultGuard guard(resultSection_);
        if (current_ > 0)
            --current_;
        if (!results_.empty())
            results_.pop_back();
    }
    ++radiusStep_;
    context_.restart = true;
    // The request is counted before the event is set, so the thread cannot wake and finish before
    // the work is registered.
    AskThread();
    SetEvent(wake_);
}

void CVeskSearchPopup::OnShowList() {
    XtraPopupSettings settings;
    CVeskXtraPopup list(this, &results_, &listLock_, settings);
    list.SetMultiLineMode(true);
    list.SelectItem(CurrentIndex());
    {
        std::lock_guard<std::mutex> guard(openListLock_);
        // While this is set, kResults refreshes the open list instead of the three rows. It points
        // to a local object and so must be cleared before this method returns.
        openList_ = &list;
    }
    const INT_PTR result = list.DoModal();
    {
        std::lock_guard<std::mutex> guard(openListLock_);
        openList_ = nullptr;
    }
    RefreshList();
    if (result != IDOK)
        return;
    const std::size_t chosen = list.GetSelectedIndex();
    bool more = false;
    {
        ResultGuard guard(resultSection_);
        more =
            chosen < results_.size() && !moreText_.empty() && results_[chosen]->m_text == moreText_;
        current_ = more ? (chosen < 1 ? 0 : chosen - 1) : chosen;
    }
    if (more) {
        SearchWider();
        // Posted rather than called, so this call returns before the list opens again and repeated
        // widening does not nest dialogs.
        PostMessage(WM_COMMAND, SearchControls::kShowListId, 0);
        return;
    }
    OnChoose();
}

void CVeskSearchPopup::OnInputChanged(const std::wstring& text) {
    controls_.input.SetText(text);
    if (m_hWnd != nullptr)
        InvalidateRect(&controls_.input.GetRect(), true);
    int mode = 0;
    {
        std::lock_guard<std::mutex> guard(textLock_);
        text_ = text;
        mode = searchMode_;
    }
    if (!text.empty() || mode >= kPoiInCity) {
        AskThread();
        // A running thread is only woken and a new one is created otherwise. If creation fails,
        // the pending work is closed at once, as no thread is left to report it settled.
        if (!IsSearchThreadRunning()) {
            ++threadStarts_;
            thread_.thread = CreateThread(nullptr, 0, &SearchThread, this, 0, &thread_.threadId);
            if (thread_.thread == nullptr)
                EndWork();
        } else {
            ++wakes_;
            SetEvent(wake_);
        }
        return;
    }
    // No search runs for an empty city or street name.
    EnableWindow(false);
    StopSearchThread();
    ClearItem();
    RefreshList();
    EnableWindow(true);
}

void CVeskSearchPopup::OnModalLoopEnded() {
    // However the popup ends (also cancelled from outside), its thread ends with it.
    StopSearchThread();
    CBaseDialog::OnModalLoopEnded();
}

bool CVeskSearchPopup::IsSearchThreadRunning() const {
    // A wait of zero only polls. The handle stays set after the thread has ended by itself, so a
    // non-null handle alone does not mean that it runs.
    return thread_.thread != nullptr && WaitForSingleObject(thread_.thread, 0) == WAIT_TIMEOUT;
}

// Ends the thread and waits for it; without a thread it returns at once, so repeated calls do no
// harm.
void CVeskSearchPopup::StopSearchThread() {
    if (thread_.thread == nullptr)
        return;
    // The stop event is set before the wake event, so a thread woken from its wait already finds
    // the stop request.
    SetEvent(thread_.event);
    SetEvent(wake_);
    thread_.Join();
    thread_.threadId = 0;
    // A stop signal the thread did not take would end the next thread at once.
    ResetEvent(thread_.event);
    // What the thread had still to do is not done now; news it posted is still queued.
    EndWork();
}

void CVeskSearchPopup::AskThread() {
    ++requests_;
    // However many requests are made, only one piece of pending work is open at a time, and
    // EndWork closes it once.
    if (!workOpen_) {
        workOpen_ = true;
        platform::BeginPendingWork();
    }
}

void CVeskSearchPopup::EndWork() {
    if (workOpen_) {
        workOpen_ = false;
        platform::EndPendingWork();
    }
}

void CVeskSearchPopup::TakeRequests() {
    // Remembers which requests the coming search covers. If requests 1 to 3 have been made, 3 is
    // posted when it settles; a fourth made meanwhile leaves the work open.
    requestsSeen_ = requests_;
}

void CVeskSearchPopup::SearchSettled() {
    // Behind the news of the work, so the work ends once that news has been handled.
    PostMessage(kSettled, requestsSeen_, 0);
}

unsigned CVeskSearchPopup::NameAnswer(const std::wstring& text) {
    std::lock_guard<std::mutex> guard(answersLock_);
    // Numbers only go up, so the queue is sorted and AnswersTypedText can discard from its front.
    answers_.emplace_back(++lastAnswer_, text);
    return lastAnswer_;
}

// Tells whether news belongs to the text now in the input field. Number 0 is accepted without a
// check.
bool CVeskSearchPopup::AnswersTypedText(unsigned number) {
    if (number == 0)
        return true;
    std::wstring answered;
    {
        std::lock_guard<std::mutex> guard(answersLock_);
        // With 3, 4 and 5 queued, news numbered 5 drops 3 and 4 but keeps 5, since each entry
        // found posts the same number again. News numbered 4 arriving after that is refused.
        while (!answers_.empty() && answers_.front().first < number)
            answers_.pop_front();
        if (answers_.empty() || answers_.front().first != number)
            return false;
        answered = answers_.front().second;
    }
    std::lock_guard<std::mutex> guard(textLock_);
    // The thread takes texts that differ in case only for the same search.
    return _wcsicmp(answered.c_str(), text_.c_str()) == 0;
}

bool CVeskSearchPopup::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    case kResults:
        *result = 0;
        if (!AnswersTypedText(static_cast<unsigned>(wParam)))
            return true; // news of a text the driver has typed over
        // A non-zero value reports a search that did not start, so the old entries are removed.
        if (lParam != 0)
            ClearItem();
        {
            std::lock_guard<std::mutex> guard(openListLock_);
            if (openList_ != nullptr) {
                openList_->RefreshList();
                *result = 0;
                return true;
            }
        }
        RefreshList();
        *result = 0;
        return true;
    case kEnable:
        EnableWindow(wParam != 0);
        *result = 0;
        return true;
    case kSettled:
        // Earlier requests' news may come after a later request; only the last one's ends.
        if (static_cast<unsigned>(wParam) == requests_)
            EndWork();
        *result = 0;
        return true;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(m_hWnd, &paint);
        if (dc != nullptr)
            controls_.Draw(dc);
        EndPaint(m_hWnd, &paint);
        *result = 0;
        return true;
    }
    case WM_CHAR:
        if (wParam == VK_BACK)
            OnBackspace();
        else if (wParam >= L' ')
            OnInputChanged(std::wstring(controls_.input.GetText()) + static_cast<wchar_t>(wParam));
        *result = 0;
        return true;
    case WM_SHOWWINDOW:
        CBaseDialog::OnWndMsg(message, wParam, lParam, result);
        if (wParam != 0) {
            SetT9(controls_.t9On);
            SetKeyboardMode(controls_.keyboardMode);
            RefreshList();
            // Point-of-interest modes search right away with an empty text, so the list fills
            // before anything is typed.
            if (GetSearchMode() >= kPoiInCity)
                OnInputChanged(L"");
        }
        return true;
    default:
        return CBaseDialog::OnWndMsg(message, wParam, lParam, result);
    }
}

bool CVeskSearchPopup::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case SearchControls::kListUpId:
        OnListUp();
        return true;
    case SearchControls::kListDownId:
        OnListDown();
        return true;
    case SearchControls::kListCenterId:
        OnChoose();
        return true;
    case SearchControls::kBackId:
        OnBack();
        return true;
    case SearchControls::kSwitchT9Id:
        OnSwitchT9();
        return true;
    case SearchControls::kSwitchNrId:
        OnSwitchNr();
        return true;
    case SearchControls::kSwitchSymId:
        OnSwitchSym();
        return true;
    case SearchControls::kShowListId:
        OnShowList();
        return true;
    case SearchControls::kBackspaceId:
        OnBackspace();
        return true;
    default:
        return CBaseDialog::OnCommand(wParam, lParam);
    }
}
