#pragma once
// The dialog that stands while the navigation library works on the main thread: it is the
// progress callback handed to the library's operation, shows the route text and the
// current part's bar, and offers a cancel button the library sees at its next query.
// Every report empties the thread's queue so that the screen repaints and the dialog's
// own input is served meanwhile; what would act on the program under the running
// operation (closing the program, a handed-over command line, device events, hot keys,
// input to other windows) is held and posted again when the dialog goes.
//
// The caller creates it modeless (Create with the popup template), shows it, runs the
// operation with it as the callback, then hides and destroys it.

#include "navlib/IProgressCallback.h"
#include "ui/controls/CLinkedButton.h"
#include "ui/controls/CProgressBar.h"
#include "ui/controls/CSkinStatic.h"
#include "ui/dialogs/CBaseDialog.h"

#include <string>
#include <vector>

class CProgressDialog : public CBaseDialog, public IProgressCallback {
public:
    static constexpr UINT kCancelId = 1;

    CProgressDialog();
    CProgressDialog(CWnd* parent, UINT templateId, HINSTANCE textModule = nullptr);
    ~CProgressDialog() override;

    bool QueryCancel() override;
    void SetCount(std::int32_t count) override;
    void SetIndex(std::int32_t index) override;
    void SetTotalProgress(std::int32_t percent) override;
    void SetPartProgress(std::int32_t percent) override;
    void SetTexts(const wchar_t* from, const wchar_t* to) override;

    void CreateControls() override;
    void ApplyLayout() override;
    void ApplyColors() override;
    // Sets the cancel flag and hides the dialog; the caller still ends it.
    void Close() override;

    // The text up to its third line break (CR LF), or the whole text with fewer breaks.
    static std::wstring FirstThreeLines(const wchar_t* text);

    bool IsCancelSet() const { return cancelled_; }
    CSkinStatic& Title() { return title_; }
    CSkinStatic& TitleFrom() { return titleFrom_; }
    CSkinStatic& RouteFrom() { return routeFrom_; }
    CProgressBar& CurrentProgress() { return currProgress_; }
    CLinkedButton& CancelButton() { return cancel_; }

protected:
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The statics and bars read their sections of the layout file; subclasses add theirs.
    virtual void ReadControlLayouts(const std::wstring& path);
    virtual void ApplyControlColors();
    // Draws the controls into the paint DC.
    virtual void PaintControls(HDC dc);
    // Empties the queue: paint and timers of every window and the dialog's own input are
    // dispatched, everything else is held until the dialog goes.
    void PumpMessages();
    void InvalidateElement(const RECT& rect);

    CSkinStatic title_{L"title"};
    CSkinStatic titleFrom_{L"title_from"};
    CSkinStatic routeFrom_{L"route_from"};
    CProgressBar currProgress_{L"curr_progress"};
    CLinkedButton cancel_{L"cancel"};

private:
    bool IsOwnWindow(HWND window) const;
    void RepostHeldMessages();

    bool cancelled_ = false;
    std::vector<MSG> held_;
};
