#pragma once
// The popup in which the driver finds a city, a street or a point of interest by typing:
// a search thread (SearchThread) asks the address search manager while the driver types and
// adds the results one at a time; the popup shows the previous, current and next result,
// steps through them, opens the whole list and chooses.
//
// The thread touches no window: it posts its news to the popup. The typed text and the
// search mode it reads are guarded by a lock of their own; the results, the current index
// and the clear flag by the result lock, under which every change of the entries' counts
// happens. The manager is reached only through its own locked operations.
//
// Each piece of news names the text of the search it answers; news for a text the driver no
// longer has in the input line is dropped, so that a search overtaken by typing cannot empty
// the list of the text typed after it. From the keystroke that asks the thread for work until
// the news of that work has been handled, the program counts as busy (pending work), so that
// a script waiting for the program to be idle sees the results.

#include "framework/core/CountedCriticalSection.h"
#include "framework/core/LockHandle.h"
#include "framework/core/WorkerThread.h"
#include "navlib/AddressSearchResult.h"
#include "navlib/AdressSearchImpl.h"
#include "navlib/TargetImpl.h"
#include "ui/dialogs/CBaseDialog.h"
#include "ui/dialogs/detail/SearchControls.h"
#include "ui/views/PopupListItem.h"

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class CVeskXtraPopup;

class CVeskSearchPopup : public CBaseDialog {
public:
    enum Mode { kCity = 1, kStreet = 2, kPoiInCity = 3, kPoiNational = 4, kPoiNearby = 5 };
    // The news of the search thread: wParam the number of the text it answers (0 for news
    // of no text in particular); lParam 1 empties the list first.
    static constexpr UINT kResults = WM_APP + 2087;
    // The thread asks for the popup to be disabled (wParam 0) or enabled (1) meanwhile.
    static constexpr UINT kEnable = WM_APP + 2088;
    // The thread has done the work asked of it up to the request numbered wParam and waits.
    static constexpr UINT kSettled = WM_APP + 2089;
    static constexpr UINT kMoreResultsText = 770;
    static constexpr const wchar_t* kLayout = L"VeskSearchPopuplt.ini";
    static constexpr const wchar_t* kSeparator = L",\r\n";

    // Searches in the country and city of a clone of the target (the destination being
    // edited); without a target, in no city and without postal codes.
    CVeskSearchPopup(CWnd* parent, TargetImpl* target);
    ~CVeskSearchPopup() override;

    void CreateControls() override;
    void ApplyLayout() override;
    void ApplyColors() override;

    virtual void OnListUp();
    virtual void OnListDown();
    virtual void OnChoose();
    virtual void OnBack();
    virtual void OnSwitchT9();
    virtual void OnSwitchNr();
    virtual void OnSwitchSym();
    virtual void OnShowList();
    virtual void OnBackspace();
    virtual void SetT9(bool on);
    virtual void SetKeyboardMode(int mode);
    virtual void SetSearchMode(int mode);
    virtual void SetPoiCategory(const AddressSearchResult& category);
    virtual void SetReferencePosition(float longitude, float latitude);
    // Called by the search thread.
    virtual int GetSearchMode() const;
    // A copy of the typed text; unless it is an empty city or street name, the next result
    // starts a new list (and the radius starts again).
    virtual std::wstring GetInputText();
    virtual bool StartSearch(const std::wstring& text, bool restart);
    virtual bool ContinueSearch(int count, int skip);
    virtual PopupListItemPtr GetSelectedItem();
    virtual bool IsPostalCode(const std::wstring& text, std::uint32_t enabled) const;
    virtual void AddItem(PopupListItemPtr entry);
    virtual void ClearItem();
    virtual void RefreshList();
    virtual void OnInputChanged(const std::wstring& text);
    virtual void SearchWider();
    virtual void StopSearchThread();
    // Called by the search thread: at each check, the requests for work made so far are
    // being answered; before it waits, it tells the popup it has answered them.
    void TakeRequests();
    void SearchSettled();

    // The country and region set on the manager before each search: the document's last
    // ones, else the target's country and no region.
    void SetCountryAndRegion(std::uint32_t country, std::uint16_t region);
    // The unit settings of the nearby distances.
    void SetUnits(bool imperial, bool feet);
    // The pause after each fetched result (Sleep unless set; null restores it).
    static void SetSleepFunction(std::function<void(DWORD)> sleep);
    static void Pause(DWORD milliseconds);

    // The search thread's own state, kept with the popup (one popup searches at a time).
    struct SearchContext {
        std::wstring searchedText;
        bool moreResults = false;
        std::atomic<bool> restart{false};
    };
    SearchContext& Context() { return context_; }
    WorkerThread& Thread() { return thread_; }
    HANDLE WakeEvent() const { return wake_; }
    bool IsSearchThreadRunning() const;
    // How often a thread was started and woken (tests).
    int ThreadStarts() const { return threadStarts_; }
    int Wakes() const { return wakes_; }

    // The results' texts and the current index, read under the result lock.
    std::vector<std::wstring> ResultTexts();
    std::size_t CurrentIndex();
    const std::wstring& MoreResultsText() const { return moreText_; }
    SearchControls& Controls() { return controls_; }
    int RadiusStep() const { return radiusStep_; }

    static constexpr int kRadii[] = {3000, 10000, 25000};

protected:
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnModalLoopEnded() override;

private:
    void EndManagerSearch();
    // The thread is asked for work: pending work begins unless it is open already.
    void AskThread();
    // Pending work ends, if it is open.
    void EndWork();
    // The number under which the thread's news will name the text of the search it starts.
    unsigned NameAnswer(const std::wstring& text);
    // Whether news naming that text number still answers the typed text; forgets the texts
    // of older numbers (the news comes in the order it was posted).
    bool AnswersTypedText(unsigned number);
    std::wstring AreaLines(const AddressRecord& record) const;
    void AddMoreResultsEntry();

    TargetHandle target_;
    vexo::IntfPtr<AdressSearchImpl> search_;
    bool streetIndex_ = false;
    std::uint32_t country_;
    std::uint16_t region_ = 0;
    bool imperial_ = false;
    bool feet_ = false;
    AddressSearchResult category_;
    float position_[2] = {0.0f, 0.0f};
    std::atomic<int> radiusStep_{0};

    CountedCriticalSection resultSection_;
    LockHandle listLock_{&resultSection_}; // the main thread's handle, for the open list
    std::vector<PopupListItemPtr> results_;
    bool clearOnNext_ = true;
    const int resultsPerStart_ = 1;
    std::size_t current_ = 0;

    mutable std::mutex textLock_;
    std::wstring text_;
    int searchMode_ = kCity;

    WorkerThread thread_;
    HANDLE wake_;
    SearchContext context_;
    int threadStarts_ = 0;
    int wakes_ = 0;

    // The texts the thread's searches answered, by number, the oldest first; the numbers
    // the thread hands its news.
    std::mutex answersLock_;
    std::deque<std::pair<unsigned, std::wstring>> answers_;
    unsigned lastAnswer_ = 0;
    unsigned answering_ = 0; // the search thread's: the number of the running search's text

    // The requests for work (keystrokes, a wider search), counted on the main thread; the
    // thread's count of those it has seen; whether the program counts as busy for them.
    std::atomic<unsigned> requests_{0};
    unsigned requestsSeen_ = 0;
    bool workOpen_ = false;

    std::mutex openListLock_;
    CVeskXtraPopup* openList_ = nullptr;

    SearchControls controls_;
    std::wstring moreText_;
};
