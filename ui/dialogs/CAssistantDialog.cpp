/*
 * Runs a modal wizard over a list of windowless pages; current_ selects the one that is drawn,
 * gets the characters and is asked whether the user may go on or close. RunFirstRunAssistant fills
 * the list before DoModal, because CreateControls prepares just the pages present at that moment.
 * Button commands arrive in OnCommand and change the index through MoveTo, after which
 * UpdateButtons brings captions and enabling in line. The page total is one value for the whole
 * process, from which pages 1 to 5 number their titles.
 */
#include "ui/dialogs/CAssistantDialog.h"

#include "framework/config/CProfileManager.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/dialogs/CAssistantPageIntroduction1.h"
#include "ui/dialogs/CAssistantPageIntroduction2.h"
#include "ui/dialogs/CAssistantPageIntroduction3.h"
#include "ui/dialogs/CAssistantPageIntroduction5.h"
#include "ui/dialogs/CAssistantPageIntroduction6.h"

#include <atomic>

namespace {

std::atomic<int> pageTotal{CAssistantDialog::kDefaultPageTotal};

template <class Page> CAssistantPagePtr MakePage(HINSTANCE module) {
    return CAssistantPagePtr(new Page(module));
}

} // namespace

CAssistantDialog::CAssistantDialog(CWnd* parent, HINSTANCE textModule)
    : CBaseDialog(parent, kPopupTemplate, textModule) {
    layoutFile_ = kLayout;
}

CAssistantDialog::~CAssistantDialog() = default;

int CAssistantDialog::GetPageTotal() {
    return pageTotal.load();
}

void CAssistantDialog::SetPageTotal(int total) {
    pageTotal.store(total);
}

void CAssistantDialog::RunFirstRunAssistant(CWnd* parent, const NavLibCorePtr& core,
                                            HINSTANCE module) {
    CAssistantDialog dialog(parent, module);
    dialog.SetCore(core);
    dialog.AddPage(MakePage<CAssistantPageIntroduction1>(module));
    dialog.AddPage(MakePage<CAssistantPageIntroduction2>(module));
    dialog.AddPage(MakePage<CAssistantPageIntroduction3>(module));
    dialog.AddPage(MakePage<CAssistantPageIntroduction5>(module));
    const std::wstring prefs = GetUserConfigFolder() + L"prefs.ini";
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(prefs, true);
    // Stored before DoModal, since the pages ask for the total when their titles are made: 5 gives
    // the first page the numbers 1 and 4, 6 gives it 1 and 5.
    SetPageTotal(profiles->ReadInt(prefs, L"StrVan", L"totalnumber", kDefaultPageTotal));
    profiles->CloseFile(prefs);
    if (GetPageTotal() == 6)
        dialog.AddPage(MakePage<CAssistantPageIntroduction6>(module));
    dialog.DoModal();
}

// A null page is dropped here, so the loops over pages_ can use each entry unchecked.
void CAssistantDialog::AddPage(const CAssistantPagePtr& page) {
    if (page)
        pages_.push_back(page);
}

// Null past the end, which also covers a dialog without pages; users of Current() test for it.
CAssistantPage* CAssistantDialog::GetPage(std::size_t index) const {
    return index < pages_.size() ? pages_[index].get() : nullptr;
}

CAssistantPage* CAssistantDialog::Current() const {
    return GetPage(current_);
}

void CAssistantDialog::CreateControls() {
    // A placeholder until ApplyLayout has the buttons read the layout file.
    const RECT provisional{0, 0, 40, 20};
    const DWORD style = WS_CHILD | WS_VISIBLE;
    cancel_.Create(LoadText(kCancelText, kCaptionSize).c_str(), style, provisional, this,
                   kCancelId);
    RegisterButton(&cancel_);
    previous_.Create(LoadText(kPreviousText, kCaptionSize).c_str(), style, provisional, this,
                     kPreviousId);
    RegisterButton(&previous_);
    next_.Create(LoadText(kNextText, kCaptionSize).c_str(), style, provisional, this, kNextId);
    RegisterButton(&next_);
    // Each page has the core before its Create runs and starts hidden; WM_SHOWWINDOW shows the
    // current one.
    for (const CAssistantPagePtr& page : pages_) {
        page->SetCore(core_);
        page->Create(this);
        page->Show(false);
    }
    CBaseDialog::CreateControls();
    next_.SetFocus();
}

void CAssistantDialog::ApplyColors() {
    CBaseDialog::ApplyColors();
    for (const CAssistantPagePtr& page : pages_)
        page->ApplySkinStyle();
    for (CLinkedButton* button : {&cancel_, &previous_, &next_}) {
        button->ApplySkinStyle();
        button->Invalidate(true);
    }
}

void CAssistantDialog::ApplyLayout() {
    const std::wstring path = LayoutPath();
    auto profiles = CProfileManager::GetInstance();
    // The file stays open until the buttons have read their sections; the pages open and close
    // layout files of their own in between.
    profiles->OpenFile(path, true);
    CBaseDialog::ApplyLayout();
    for (const CAssistantPagePtr& page : pages_)
        page->ReadLayout();
    for (CLinkedButton* button : {&cancel_, &previous_, &next_})
        button->ReadLayout(path);
    profiles->CloseFile(path);
}

void CAssistantDialog::UpdateButtons() {
    CAssistantPage* page = Current();
    const bool canGoNext = page == nullptr || page->CanGoNext();
    // Adding on the left avoids size() - 1, which would wrap round on an empty list. With four
    // pages, indexes 0 to 2 come here and 3 takes the finish caption; previous_ was enabled at
    // index 1 by then, so that branch leaves it alone.
    if (current_ + 1 < pages_.size()) {
        next_.SetWindowText(LoadText(kNextText, kCaptionSize).c_str());
        next_.EnableWindow(canGoNext);
        previous_.EnableWindow(current_ != 0);
    } else {
        next_.SetWindowText(LoadText(kFinishText, kCaptionSize).c_str());
        next_.EnableWindow(canGoNext);
    }
}

// Hides the old page before the index changes, because Current() follows current_. The buttons
// come after the switch, so that CanGoNext is asked of the new page. The index is not checked
// here; OnNext and OnPrevious keep it within the list.
void CAssistantDialog::MoveTo(std::size_t index) {
    if (CAssistantPage* page = Current())
        page->Show(false);
    current_ = index;
    if (CAssistantPage* page = Current())
        page->Show(true);
    UpdateButtons();
    Invalidate(true);
}

void CAssistantDialog::OnNext() {
    if (current_ + 1 >= pages_.size()) {
        CBaseDialog::OnOK();
        return;
    }
    MoveTo(current_ + 1);
}

void CAssistantDialog::OnPrevious() {
    // The button is disabled on the first page; a stray command there changes nothing.
    if (current_ == 0)
        return;
    MoveTo(current_ - 1);
}

// The current page can refuse the close through CanClose; with no page the dialog closes.
void CAssistantDialog::OnCloseButton() {
    if (CAssistantPage* page = Current(); page != nullptr && !page->CanClose())
        return;
    CBaseDialog::OnCancel();
}

void CAssistantDialog::DrawCurrentPage() {
    PAINTSTRUCT paint{};
    // BeginPaint and EndPaint run as a pair even with no page to draw; if the update region were
    // not validated, Windows would go on sending WM_PAINT.
    HDC dc = BeginPaint(m_hWnd, &paint);
    if (CAssistantPage* page = Current(); page != nullptr && dc != nullptr) {
        CDC attached(dc);
        page->Draw(&attached);
    }
    EndPaint(m_hWnd, &paint);
}

bool CAssistantDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    case WM_SHOWWINDOW:
        CBaseDialog::OnWndMsg(message, wParam, lParam, result);
        // wParam is nonzero when the window is being shown, not hidden.
        if (wParam != 0) {
            if (CAssistantPage* page = Current())
                page->Show(true);
            UpdateButtons();
        }
        return true;
    case WM_PAINT:
        DrawCurrentPage();
        *result = 0;
        return true;
    case WM_CHAR:
        if (CAssistantPage* page = Current())
            page->OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        // A character may change the page's answer to CanGoNext, so the buttons are refreshed
        // after each one.
        UpdateButtons();
        *result = 0;
        return true;
    default:
        return CBaseDialog::OnWndMsg(message, wParam, lParam, result);
    }
}

bool CAssistantDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Here 1 is cancel and 2 is next, while Windows uses these numbers for IDOK and IDCANCEL; the
    // commands are therefore handled here and not passed on to the base.
    switch (LOWORD(wParam)) {
    case kCancelId:
        OnCloseButton();
        return true;
    case kNextId:
        OnNext();
        return true;
    case kPreviousId:
        OnPrevious();
        return true;
    default:
        return CBaseDialog::OnCommand(wParam, lParam);
    }
}
