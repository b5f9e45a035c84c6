/*
 * Shows a vector of entries in pages of rowCount_ rows. top_ is the index of the first entry on
 * the page; paging and scrolling move it, and RefreshList turns it into row texts, pictures, the
 * title and the state of the arrows. AddItem, SetTitle and ScrollToItem change data without
 * redrawing, so while the popup is visible they need a RefreshList after them; showing the window
 * runs one by itself. A row tap is converted to an entry index through top_ and ends the popup.
 */
#include "ui/dialogs/CVeskListPopup.h"

#include "framework/config/CProfileManager.h"
#include "ui/controls/CLayoutResolution.h"

#include <string>

CVeskListPopup::CVeskListPopup(CWnd* parent, int rows, const std::wstring& layoutFile)
    : CVeskListPopup(parent, nullptr, nullptr, rows, layoutFile) {}

// A null vector, which the shorter constructor passes, is replaced by a new one, and ownsEntries_
// makes the destructor delete only that one; entries_ is therefore never null after construction.
// The row count is raised to at least 1 because the paging code divides by it.
CVeskListPopup::CVeskListPopup(CWnd* parent, std::vector<PopupListItemPtr>* entries,
                               LockHandle* lock, int rows, const std::wstring& layoutFile)
    : CVeskPopup(parent), rowCount_(rows < 1 ? 1 : rows),
      entries_(entries != nullptr ? entries : new std::vector<PopupListItemPtr>),
      ownsEntries_(entries == nullptr), lock_(lock) {
    layoutFile_ = layoutFile.empty() ? kDefaultLayout : layoutFile;
    // Control names count from 1, but rows_ and the command ids start at 0: "ListItem1" is
    // rows_[0] with id kFirstRowId.
    for (int i = 1; i <= rowCount_; ++i)
        rows_.push_back(std::make_unique<CListItemButton>(L"ListItem" + std::to_wstring(i)));
}

CVeskListPopup::~CVeskListPopup() {
    if (ownsEntries_)
        delete entries_;
}

void CVeskListPopup::CreateControls() {
    const RECT provisional{0, 0, 40, 20};
    const DWORD style = WS_CHILD | WS_VISIBLE;
    up_.Create(L"", style, provisional, this, kUpId);
    down_.Create(L"", style, provisional, this, kDownId);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i]->Create(L"", style, provisional, this, kFirstRowId + static_cast<UINT>(i));
        rows_[i]->SetPicturePosition(CSkinButton::kLeft, false);
    }
    CVeskPopup::CreateControls();
    rows_.front()->SetFocus();
}

void CVeskListPopup::ApplyLayout() {
    const std::wstring path = LayoutPath();
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(path, true);
    CVeskPopup::ApplyLayout();
    down_.ReadLayout(path);
    up_.ReadLayout(path);
    for (auto& row : rows_) {
        row->ReadLayout(path);
        // The mode is read at this point, so SetSecondTextMode has to come before the layout is
        // applied for the rows to wrap.
        row->SetTextFlags(secondText_ ? DT_WORDBREAK : DT_SINGLELINE);
    }
    profiles->CloseFile(path);
}

void CVeskListPopup::ApplyColors() {
    CVeskPopup::ApplyColors();
    for (CSkinButton* button : std::initializer_list<CSkinButton*>{&down_, &up_}) {
        button->ApplySkinStyle();
        button->Invalidate(true);
    }
    for (auto& row : rows_) {
        row->ApplySkinStyle();
        row->Invalidate(true);
    }
}

void CVeskListPopup::SetTitle(const std::wstring& text) {
    titleText_ = text;
}

void CVeskListPopup::AddItem(PopupListItemPtr entry) {
    entries_->push_back(std::move(entry));
}

bool CVeskListPopup::RemoveItem(std::size_t index) {
    if (index >= entries_->size())
        return false;
    entries_->erase(entries_->begin() + static_cast<std::ptrdiff_t>(index));
    // True only when the removal emptied the current page. With 5 rows, 11 entries and top_ 10,
    // removing one leaves 10 entries, and top_ goes back to 5. In other cases nothing is redrawn
    // here.
    if (top_ >= entries_->size()) {
        const auto rows = static_cast<std::size_t>(rowCount_);
        top_ = top_ < rows ? 0 : top_ - rows;
        if (m_hWnd != nullptr && IsWindowVisible())
            RefreshList();
    }
    return true;
}

PopupListItemPtr CVeskListPopup::GetItem(std::size_t index) const {
    return index < entries_->size() ? (*entries_)[index] : PopupListItemPtr();
}

std::size_t CVeskListPopup::GetItemCount() const {
    return entries_->size();
}

PopupListItemPtr CVeskListPopup::GetSelectedItem() const {
    // selected_ is -1 until a row is tapped; that, like an index past the end, gives an empty
    // pointer.
    return selected_ >= 0 ? GetItem(static_cast<std::size_t>(selected_)) : PopupListItemPtr();
}

void CVeskListPopup::ScrollToItem(std::size_t index) {
    const auto rows = static_cast<std::size_t>(rowCount_);
    // Rounds down to the start of a page, which keeps top_ a multiple of the row count: index 7
    // with 5 rows gives 5. The caller passes an index inside the list.
    top_ = index - index % rows;
}

void CVeskListPopup::ScrollToItemText(const std::wstring& text) {
    for (std::size_t i = 0; i < entries_->size(); ++i) {
        // Compares the short text even in second-text mode. The first match wins, and without a
        // match the page stays as it is.
        if ((*entries_)[i]->m_text == text) {
            ScrollToItem(i);
            return;
        }
    }
}

void CVeskListPopup::RefreshList() {
    // Held to the end of the method, so that the count and the entries read below belong together.
    // A return added in between would have to unlock first.
    if (lock_ != nullptr)
        lock_->Lock();
    const std::size_t count = entries_->size();
    const auto rows = static_cast<std::size_t>(rowCount_);
    for (std::size_t i = 0; i < rows; ++i) {
        CListItemButton& row = *rows_[i];
        // Rows without a window are skipped, which lets the list be refreshed before its controls
        // are created.
        if (row.m_hWnd == nullptr)
            continue;
        const std::size_t index = top_ + i;
        if (index < count) {
            const PopupListItem& entry = *(*entries_)[index];
            row.SetWindowText((secondText_ ? entry.m_text2 : entry.m_text).c_str());
            row.SetPicture(entry.m_picture, -1);
            row.ShowWindow(SW_SHOW);
        } else {
            // On a last page that is not full, the spare rows are cleared and hidden, so that
            // nothing from the previous page remains.
            row.RemovePictures(0);
            row.SetWindowText(L"");
            row.ShowWindow(SW_HIDE);
        }
    }
    // Rounds up: 11 entries in 5 rows give (5 + 11 - 1) / 5 = 3 pages, and top_ 10 is page 10 / 5
    // + 1 = 3.
    const std::size_t pages = (rows + count - 1) / rows;
    const std::size_t page = top_ / rows + 1;
    // The title is text, never a format: the page numbers are joined to it.
    std::wstring shown = titleText_;
    if (!shown.empty())
        shown += L' ';
    shown += std::to_wstring(page) + L"/" + std::to_wstring(pages);
    if (shown.size() > kTitleLength - 1)
        shown.resize(kTitleLength - 1);
    title_.SetText(shown);
    if (m_hWnd != nullptr)
        Invalidate(true);
    if (down_.m_hWnd != nullptr)
        down_.EnableWindow(top_ + rows < count);
    if (up_.m_hWnd != nullptr)
        up_.EnableWindow(top_ > 0);
    if (lock_ != nullptr)
        lock_->Unlock();
}

void CVeskListPopup::OnPageUp() {
    const auto rows = static_cast<std::size_t>(rowCount_);
    // top_ is unsigned, so it is compared before the subtraction, which would otherwise wrap to a
    // huge index.
    top_ = top_ < rows ? 0 : top_ - rows;
    RefreshList();
}

void CVeskListPopup::OnPageDown() {
    const auto rows = static_cast<std::size_t>(rowCount_);
    // On the last page top_ stays put, so paging cannot run past the entries.
    if (top_ + rows < entries_->size())
        top_ += rows;
    RefreshList();
}

void CVeskListPopup::OnRowClicked(int row) {
    // row counts from 1: with top_ 5, the second row selects entry 6. It is set before OnOK so
    // that the caller can read it once the popup has ended.
    selected_ = static_cast<int>(top_) + row - 1;
    OnOK();
}

bool CVeskListPopup::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_SHOWWINDOW) {
        CVeskPopup::OnWndMsg(message, wParam, lParam, result);
        if (wParam != 0)
            RefreshList();
        return true;
    }
    return CVeskPopup::OnWndMsg(message, wParam, lParam, result);
}

bool CVeskListPopup::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (id == kUpId) {
        OnPageUp();
        return true;
    }
    if (id == kDownId) {
        OnPageDown();
        return true;
    }
    // The ids reserved for rows are 1703 to 1712, but only those with an existing row are taken:
    // with 5 rows, 1708 goes on to the base class.
    if (id >= kFirstRowId && id < kFirstRowId + kRowCommands &&
        static_cast<int>(id - kFirstRowId) < rowCount_) {
        OnRowClicked(static_cast<int>(id - kFirstRowId) + 1);
        return true;
    }
    return CVeskPopup::OnCommand(wParam, lParam);
}
