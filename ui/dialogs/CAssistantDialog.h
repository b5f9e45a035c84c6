#pragma once
// The first-run assistant: a skinned wizard of four or five windowless pages introducing
// the program, under the buttons cancel, previous and next. "next" on the last page ends
// it with IDOK; cancel or the Back key with IDCANCEL.

#include "ui/controls/CLinkedButton.h"
#include "ui/dialogs/CAssistantPage.h"
#include "ui/dialogs/CBaseDialog.h"

#include <vector>

class CAssistantDialog : public CBaseDialog {
public:
    static constexpr UINT kCancelId = 1;
    static constexpr UINT kNextId = 2;
    static constexpr UINT kPreviousId = 3;
    static constexpr UINT kCancelText = 45;
    static constexpr UINT kNextText = 386;
    static constexpr UINT kPreviousText = 387;
    static constexpr UINT kFinishText = 6;
    static constexpr int kCaptionSize = 128;
    static constexpr int kDefaultPageTotal = 5;
    static constexpr const wchar_t* kLayout = L"assistantdlglt.ini";

    // Without a text module the document's language library is taken.
    explicit CAssistantDialog(CWnd* parent, HINSTANCE textModule = nullptr);
    ~CAssistantDialog() override;

    // Runs the assistant from its first page: pages 1, 2, 3 and 5, and page 6 when
    // [StrVan] totalnumber of "prefs.ini" is 6.
    static void RunFirstRunAssistant(CWnd* parent, const NavLibCorePtr& core, HINSTANCE module);
    // The page total last read by RunFirstRunAssistant (5 before the first run).
    static int GetPageTotal();
    static void SetPageTotal(int total);

    void CreateControls() override;
    void ApplyColors() override;
    void ApplyLayout() override;

    virtual void UpdateButtons();
    virtual void AddPage(const CAssistantPagePtr& page);
    virtual void DrawCurrentPage();

    virtual void OnNext();
    virtual void OnPrevious();
    virtual void OnCloseButton();

    void SetCore(const NavLibCorePtr& core) { core_ = core; }
    std::size_t GetCurrentIndex() const { return current_; }
    std::size_t GetPageCount() const { return pages_.size(); }
    CAssistantPage* GetPage(std::size_t index) const;
    CLinkedButton& CancelButton() { return cancel_; }
    CLinkedButton& PreviousButton() { return previous_; }
    CLinkedButton& NextButton() { return next_; }

protected:
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CAssistantPage* Current() const;
    void MoveTo(std::size_t index);

    std::vector<CAssistantPagePtr> pages_;
    CLinkedButton cancel_{L"cancel"};
    CLinkedButton previous_{L"previous"};
    CLinkedButton next_{L"next"};
    std::size_t current_ = 0;
};
