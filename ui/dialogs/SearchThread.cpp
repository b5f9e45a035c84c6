/*
 * Drives the search popup's background thread: each state works in Execute and then names its
 * successor, which the loop puts in its place. What must outlive a state, such as the searched
 * text, the restart request and the more-results flag, lies in the popup's SearchContext. A full
 * round goes Check, Run, Continue, Wait and back to Check; Check goes straight to Continue or Wait
 * when no search is due.
 */
#include "ui/dialogs/SearchThread.h"

#include "platform/crt/WideText.h"
#include "platform/kernel/Kernel.h"
#include "ui/dialogs/CVeskSearchPopup.h"

DWORD SearchThread(LPVOID parameter) {
    auto* popup = static_cast<CVeskSearchPopup*>(parameter);
    if (popup == nullptr)
        return 0;
    CVeskSearchPopup::SearchContext& context = popup->Context();
    context.searchedText.clear();
    context.restart = false;
    std::unique_ptr<SearchThreadState> state = std::make_unique<SearchThreadCheck>(*popup);
    // The zero time-out polls the end event between states only. Wait blocks without limit, so
    // ending an idle thread takes the end event first and then the wake event.
    while (WaitForSingleObject(popup->Thread().event, 0) != WAIT_OBJECT_0) {
        state->Execute();
        state = state->DetermineNextState();
    }
    return 0;
}

int SearchThreadCheck::Execute() {
    popup_.TakeRequests();
    CVeskSearchPopup::SearchContext& context = popup_.Context();
    // A restart repeats the last searched text without comparing it; the flag stays set for Run to
    // pass on.
    if (context.restart) {
        searchDue_ = true;
        context.moreResults = true;
        return 1;
    }
    const std::wstring text = popup_.GetInputText();
    const int mode = popup_.GetSearchMode();
    searchDue_ = false;
    // Case is ignored: after "berlin", "Berlin" starts no search but "berlin m" does.
    if (!text.empty() && _wcsicmp(text.c_str(), context.searchedText.c_str()) != 0) {
        searchDue_ = true;
        context.searchedText = text;
    } else if (text.empty() && mode >= CVeskSearchPopup::kPoiInCity) {
        // From kPoiInCity on, an empty text is searched too, at every check.
        searchDue_ = true;
        context.searchedText.clear();
    } else if (text.empty()) {
        // Forgetting the old text makes the same word count as new when it is typed again.
        context.searchedText.clear();
    }
    return 1;
}

std::unique_ptr<SearchThreadState> SearchThreadCheck::DetermineNextState() {
    if (searchDue_)
        return std::make_unique<SearchThreadRun>(popup_);
    if (popup_.Context().moreResults)
        return std::make_unique<SearchThreadContinue>(popup_);
    return std::make_unique<SearchThreadWait>(popup_);
}

int SearchThreadRun::Execute() {
    CVeskSearchPopup::SearchContext& context = popup_.Context();
    const std::wstring text = context.searchedText;
    context.moreResults = popup_.StartSearch(text, context.restart);
    // Cleared only once StartSearch has received it; left set, it would make the next Check search
    // again.
    context.restart = false;
    return 1;
}

std::unique_ptr<SearchThreadState> SearchThreadRun::DetermineNextState() {
    if (popup_.Context().moreResults)
        return std::make_unique<SearchThreadContinue>(popup_);
    return std::make_unique<SearchThreadWait>(popup_);
}

int SearchThreadContinue::Execute() {
    interrupted_ = false;
    unsigned steps = 0;
    bool more = true;
    // The pauses of a full run alone add up to 100 x 50 ms = 5 s.
    while (more && !interrupted_ && steps < kStepLimit) {
        more = popup_.ContinueSearch(1, 0);
        CVeskSearchPopup::Pause(kPauseMs);
        // A wake arriving with the last result is left to Wait, which then returns at once.
        if (more)
            interrupted_ = WaitForSingleObject(popup_.WakeEvent(), 1) == WAIT_OBJECT_0;
        ++steps;
    }
    return 1;
}

std::unique_ptr<SearchThreadState> SearchThreadContinue::DetermineNextState() {
    if (interrupted_)
        return std::make_unique<SearchThreadCheck>(popup_);
    OutputDebugStringW(L"SearchThreadContinue.DetermineNextState: Sleep\n");
    return std::make_unique<SearchThreadWait>(popup_);
}

int SearchThreadWait::Execute() {
    popup_.SearchSettled();
    WaitForSingleObject(popup_.WakeEvent(), INFINITE);
    // Reset before Check reads the text, so a change made from here on sets the event again and is
    // not lost.
    ResetEvent(popup_.WakeEvent());
    return 1;
}

std::unique_ptr<SearchThreadState> SearchThreadWait::DetermineNextState() {
    return std::make_unique<SearchThreadCheck>(popup_);
}
