#pragma once
// The search popup's thread: a small state machine that waits until the typed text
// changes (Wait), decides whether a search is due (Check), starts it (Run), and fetches its
// results one at a time with a pause after each (Continue), breaking off as soon as the
// text changes again. It only calls the popup's operations; before each wait it tells the
// popup that the work asked of it so far is done.

#include "platform/WinTypes.h"

#include <memory>

class CVeskSearchPopup;

// The thread routine; the argument is the popup.
DWORD SearchThread(LPVOID popup);

class SearchThreadState {
public:
    explicit SearchThreadState(CVeskSearchPopup& popup) : popup_(popup) {}
    virtual ~SearchThreadState() = default;
    virtual std::unique_ptr<SearchThreadState> DetermineNextState() = 0;
    virtual int Execute() = 0;

protected:
    CVeskSearchPopup& popup_;
};

class SearchThreadCheck : public SearchThreadState {
public:
    using SearchThreadState::SearchThreadState;
    std::unique_ptr<SearchThreadState> DetermineNextState() override;
    int Execute() override;

private:
    bool searchDue_ = false;
};

class SearchThreadRun : public SearchThreadState {
public:
    using SearchThreadState::SearchThreadState;
    std::unique_ptr<SearchThreadState> DetermineNextState() override;
    int Execute() override;
};

class SearchThreadContinue : public SearchThreadState {
public:
    static constexpr unsigned kStepLimit = 100;
    static constexpr DWORD kPauseMs = 50;
    using SearchThreadState::SearchThreadState;
    std::unique_ptr<SearchThreadState> DetermineNextState() override;
    int Execute() override;

private:
    bool interrupted_ = false;
};

class SearchThreadWait : public SearchThreadState {
public:
    using SearchThreadState::SearchThreadState;
    std::unique_ptr<SearchThreadState> DetermineNextState() override;
    int Execute() override;
};
