#include "ui/dialogs/CVeskSimpleSearchPopup.h"

#include "ui/dialogs/CVeskListPopup.h"
#include "ui/dialogs/CVeskXtraPopup.h"

#include <algorithm>

CVeskSimpleSearchPopup::CVeskSimpleSearchPopup(CWnd* parent) : CBaseDialog(parent, kPopupTemplate) {
    fullScreen_ = true;
    layoutFile_ = kLayout;
    controls_.LoadTexts(*this);
}

void CVeskSimpleSearchPopup::CreateControls() {
    controls_.Create(*this, true);
    CBaseDialog::CreateControls();
}

void CVeskSimpleSearchPopup::ApplyLayout() {
    CBaseDialog::ApplyLayout();
    controls_.ReadLayout(LayoutPath());
}

void CVeskSimpleSearchPopup::ApplyColors() {
    CBaseDialog::ApplyColors();
    controls_.ApplySkinStyle();
}

void CVeskSimpleSearchPopup::SetT9(bool on) {
    controls_.SetT9(on);
}

void CVeskSimpleSearchPopup::SetKeyboardMode(int mode) {
    controls_.SetKeyboardMode(mode);
}

void CVeskSimpleSearchPopup::OnSwitchT9() {
    SetT9(!controls_.t9On);
}

void CVeskSimpleSearchPopup::OnSwitchNr() {
    SetKeyboardMode(controls_.keyboardMode == 1 ? 0 : 1);
}

void CVeskSimpleSearchPopup::OnSwitchSym() {
    SetKeyboardMode(controls_.keyboardMode == 2 ? 0 : 2);
}

void CVeskSimpleSearchPopup::OnBackspace() {
    std::wstring text = controls_.input.GetText();
    if (text.empty())
        return;
    text.pop_back();
    OnInputChanged(text);
}

void CVeskSimpleSearchPopup::AddItem(PopupListItemPtr entry) {
    all_.push_back(entry);
    shown_.push_back(std::move(entry));
}

void CVeskSimpleSearchPopup::ClearItems() {
    current_ = 0;
    all_.clear();
    shown_.clear();
}

PopupListItemPtr CVeskSimpleSearchPopup::GetItem(std::size_t index) const {
    return index < all_.size() ? all_[index] : PopupListItemPtr();
}

PopupListItemPtr CVeskSimpleSearchPopup::GetSelectedItem() const {
    return current_ < shown_.size() ? shown_[current_] : PopupListItemPtr();
}

void CVeskSimpleSearchPopup::SelectItemByText(const std::wstring& text) {
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        if (shown_[i]->m_text == text) {
            current_ = i;
            return;
        }
    }
}

void CVeskSimpleSearchPopup::SelectShownItemByText(const wchar_t* text) {
    if (text != nullptr)
        SelectItemByText(text);
}

void CVeskSimpleSearchPopup::RemoveDuplicates() {
    // Only neighbours: an entry equal to the one before it goes.
    auto end = std::unique(all_.begin(), all_.end(),
                           [](const PopupListItemPtr& a, const PopupListItemPtr& b) {
                               return a->m_text == b->m_text;
                           });
    all_.erase(end, all_.end());
    shown_ = all_;
}

void CVeskSimpleSearchPopup::SortItems() {
    std::stable_sort(
        all_.begin(), all_.end(),
        [](const PopupListItemPtr& a, const PopupListItemPtr& b) { return a->Less(*b); });
    shown_ = all_;
}

std::vector<std::wstring> CVeskSimpleSearchPopup::ShownTexts() const {
    std::vector<std::wstring> texts;
    for (const PopupListItemPtr& entry : shown_)
        texts.push_back(entry->m_text);
    return texts;
}

std::vector<std::wstring> CVeskSimpleSearchPopup::AllTexts() const {
    std::vector<std::wstring> texts;
    for (const PopupListItemPtr& entry : all_)
        texts.push_back(entry->m_text);
    return texts;
}

void CVeskSimpleSearchPopup::OnInputChanged(const std::wstring& text) {
    controls_.input.SetText(text);
    if (m_hWnd != nullptr)
        InvalidateRect(&controls_.input.GetRect(), true);
    text_ = text;
    current_ = 0;
    if (text.empty()) {
        shown_ = all_;
    } else {
        shown_.clear();
        // The typed text is folded once; each entry keeps its own text folded.
        const std::wstring folded = PopupListItem().Fold(text);
        for (const PopupListItemPtr& entry : all_)
            if (entry->FindFolded(folded) == 0)
                shown_.push_back(entry);
        if (matchMode_ == 2) {
            for (const PopupListItemPtr& entry : all_)
                if (entry->FindFolded(folded) > 0)
                    shown_.push_back(entry);
        }
    }
    RefreshList();
}

void CVeskSimpleSearchPopup::RefreshList() {
    SearchControls& c = controls_;
    const std::size_t count = shown_.size();
    const std::wstring top =
        current_ > 0 && current_ - 1 < count ? shown_[current_ - 1]->m_text : std::wstring();
    const std::wstring bottom =
        current_ + 1 < count ? shown_[current_ + 1]->m_text : std::wstring();
    if (std::wstring(c.listTop.GetText()) != top) {
        c.listTop.SetText(top);
        if (m_hWnd != nullptr)
            InvalidateRect(&c.listTop.GetRect(), true);
    }
    if (std::wstring(c.listBottom.GetText()) != bottom) {
        c.listBottom.SetText(bottom);
        if (m_hWnd != nullptr)
            InvalidateRect(&c.listBottom.GetRect(), true);
    }
    if (c.listCenter.m_hWnd == nullptr)
        return;
    if (current_ < count) {
        c.listCenter.SetWindowText(shown_[current_]->m_text.c_str());
        c.listCenter.SetPicture(shown_[current_]->m_picture, -1);
    } else {
        c.listCenter.SetWindowText(L"");
        c.listCenter.RemovePictures(0);
    }
    c.listCenter.EnableWindow(count != 0);
    c.showList.EnableWindow(count != 0);
    c.listUp.EnableWindow(current_ != 0);
    c.listDown.EnableWindow(current_ + 1 < count);
}

void CVeskSimpleSearchPopup::OnListUp() {
    if (current_ > 0)
        --current_;
    RefreshList();
}

void CVeskSimpleSearchPopup::OnListDown() {
    if (current_ + 1 < shown_.size())
        ++current_;
    RefreshList();
}

void CVeskSimpleSearchPopup::OnChoose() {
    OnOK();
}

void CVeskSimpleSearchPopup::OnBack() {
    OnCancel();
}

void CVeskSimpleSearchPopup::OnShowList() {
    INT_PTR result = IDCANCEL;
    int chosen = -1;
    if (listKind_ == 1) {
        CVeskXtraPopup list(this, &shown_, nullptr, XtraPopupSettings{});
        result = list.DoModal();
        chosen = static_cast<int>(list.GetSelectedIndex());
    } else {
        CVeskListPopup list(this, &shown_, nullptr, 4);
        result = list.DoModal();
        chosen = list.GetSelectedIndex();
    }
    if (result != IDOK || chosen < 0)
        return;
    current_ = static_cast<std::size_t>(chosen);
    OnChoose();
}

bool CVeskSimpleSearchPopup::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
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
        }
        return true;
    default:
        return CBaseDialog::OnWndMsg(message, wParam, lParam, result);
    }
}

bool CVeskSimpleSearchPopup::OnCommand(WPARAM wParam, LPARAM lParam) {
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
