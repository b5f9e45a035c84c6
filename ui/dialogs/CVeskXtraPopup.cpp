#include "ui/dialogs/CVeskXtraPopup.h"

#include "framework/config/CProfileManager.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/dialogs/CMessageBoxDialog.h"
#include "ui/dialogs/detail/TextLines.h"
#include "ui/shell/LanguageFormat.h"

#include <algorithm>

namespace {

// Holds the caller's lock, when one was given, for a scope; never nested.
class Locked {
public:
    explicit Locked(LockHandle* lock) : lock_(lock) {
        if (lock_ != nullptr)
            lock_->Lock();
    }
    ~Locked() {
        if (lock_ != nullptr)
            lock_->Unlock();
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    LockHandle* lock_;
};

} // namespace

CVeskXtraPopup::CVeskXtraPopup(CWnd* parent, const XtraPopupSettings& settings)
    : CVeskXtraPopup(parent, nullptr, nullptr, settings) {
    if (settings.editButtons && settings.save)
        edit_ = std::make_unique<CListCommandButton>(L"Save");
}

CVeskXtraPopup::CVeskXtraPopup(CWnd* parent, std::vector<PopupListItemPtr>* entries,
                               LockHandle* lock, const XtraPopupSettings& settings)
    : CVeskPopup(parent), editButtons_(settings.editButtons),
      entries_(entries != nullptr ? entries : new std::vector<PopupListItemPtr>),
      ownsEntries_(entries == nullptr), lock_(lock) {
    layoutFile_ = settings.layoutFile.empty() ? kDefaultLayout : settings.layoutFile;
    if (editButtons_) {
        delete_ = std::make_unique<CListCommandButton>(L"delete");
        edit_ = std::make_unique<CListCommandButton>(L"edit");
    }
    for (int i = 1; i <= kBelow; ++i)
        below_.push_back(std::make_unique<CSkinStatic>(L"staticbottom" + std::to_wstring(i)));
}

CVeskXtraPopup::~CVeskXtraPopup() {
    if (ownsEntries_)
        delete entries_;
}

void CVeskXtraPopup::CreateControls() {
    const RECT provisional{0, 0, 40, 20};
    const DWORD style = WS_CHILD | WS_VISIBLE;
    up_.Create(L"", style, provisional, this, kUpId);
    down_.Create(L"", style, provisional, this, kDownId);
    if (editButtons_) {
        delete_->Create(L"", style, provisional, this, kDeleteId);
        edit_->Create(L"", style, provisional, this, kEditId);
    }
    choose_.Create(L"", style, provisional, this, kChooseId);
    choose_.SetPicturePosition(CSkinButton::kLeft, false);
    CVeskPopup::CreateControls();
    choose_.SetFocus();
}

void CVeskXtraPopup::ApplyLayout() {
    const std::wstring path = LayoutPath();
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(path, true);
    CVeskPopup::ApplyLayout();
    down_.ReadLayout(path);
    up_.ReadLayout(path);
    if (editButtons_) {
        delete_->ReadLayout(path);
        edit_->ReadLayout(path);
    }
    choose_.ReadLayout(path);
    choose_.SetTextFlags(multiLine_ ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER);
    above_.ReadLayout(path);
    for (auto& text : below_)
        text->ReadLayout(path);
    profiles->CloseFile(path);
}

void CVeskXtraPopup::ApplyColors() {
    CVeskPopup::ApplyColors();
    std::vector<CSkinButton*> buttons{&up_, &down_, &choose_};
    if (editButtons_) {
        buttons.push_back(delete_.get());
        buttons.push_back(edit_.get());
    }
    for (CSkinButton* button : buttons) {
        button->ApplySkinStyle();
        button->Invalidate(true);
    }
    above_.ApplySkinStyle();
    for (auto& text : below_)
        text->ApplySkinStyle();
}

void CVeskXtraPopup::AddItem(PopupListItemPtr entry) {
    entries_->push_back(std::move(entry));
}

void CVeskXtraPopup::SortItems() {
    std::stable_sort(
        entries_->begin(), entries_->end(),
        [](const PopupListItemPtr& a, const PopupListItemPtr& b) { return a->Less(*b); });
}

void CVeskXtraPopup::Fire(const EntryEvent& event, const PopupListItemPtr& entry) {
    const EntryEvent handlers = event; // a handler may disconnect
    for (const auto& handler : handlers)
        handler(entry);
}

void CVeskXtraPopup::SelectItem(std::size_t index) {
    Locked guard(lock_);
    if (index >= entries_->size())
        return;
    selected_ = index;
    Fire(SelectionEvent, (*entries_)[index]);
}

void CVeskXtraPopup::SelectItemByText(const std::wstring& text) {
    std::size_t found = entries_->size();
    {
        Locked guard(lock_);
        for (std::size_t i = 0; i < entries_->size() && found == entries_->size(); ++i)
            if ((*entries_)[i]->m_text == text)
                found = i;
    }
    SelectItem(found);
}

void CVeskXtraPopup::SelectItemByData(std::int32_t value) {
    std::size_t found = entries_->size();
    {
        Locked guard(lock_);
        for (std::size_t i = 0; i < entries_->size() && found == entries_->size(); ++i)
            if ((*entries_)[i]->m_value1 == value)
                found = i;
    }
    SelectItem(found);
}

PopupListItemPtr CVeskXtraPopup::GetSelectedItem() const {
    return GetItem(selected_);
}

PopupListItemPtr CVeskXtraPopup::GetItem(std::size_t index) const {
    Locked guard(lock_);
    return index < entries_->size() ? (*entries_)[index] : PopupListItemPtr();
}

std::size_t CVeskXtraPopup::GetItemCount() const {
    Locked guard(lock_);
    return entries_->size();
}

void CVeskXtraPopup::AfterRemoval() {
    if (entries_->empty())
        selected_ = 0;
    else if (selected_ >= entries_->size())
        --selected_;
}

bool CVeskXtraPopup::RemoveItem(std::size_t index) {
    {
        Locked guard(lock_);
        if (index >= entries_->size())
            return false;
        entries_->erase(entries_->begin() + static_cast<std::ptrdiff_t>(index));
        AfterRemoval();
    }
    if (m_hWnd != nullptr && IsWindowVisible())
        RefreshList();
    return true;
}

std::wstring CVeskXtraPopup::FirstThreeLines(const std::wstring& text) {
    return ::FirstThreeLines(text);
}

void CVeskXtraPopup::SetStaticText(CSkinStatic& text, const std::wstring& value) {
    if (std::wstring(text.GetText()) == value)
        return;
    text.SetText(value);
    if (m_hWnd != nullptr)
        InvalidateRect(&text.GetRect(), true);
}

void CVeskXtraPopup::RefreshList() {
    if (lock_ != nullptr)
        lock_->Lock();
    const std::size_t count = entries_->size();
    SetStaticText(above_, selected_ > 0 && selected_ - 1 < count
                              ? (*entries_)[selected_ - 1]->m_text
                              : std::wstring());
    if (choose_.m_hWnd != nullptr) {
        if (selected_ >= count) {
            choose_.SetWindowText(L"");
            choose_.RemovePictures(0);
        } else {
            const PopupListItem& entry = *(*entries_)[selected_];
            choose_.SetWindowText(
                (multiLine_ ? FirstThreeLines(entry.m_text2) : entry.m_text).c_str());
            choose_.SetPicture(entry.m_picture, -1);
        }
    }
    for (std::size_t i = 0; i < below_.size(); ++i) {
        const std::size_t index = selected_ + 1 + i;
        SetStaticText(*below_[i], index < count ? (*entries_)[index]->m_text : std::wstring());
    }
    const bool any = count != 0;
    for (CSkinButton* button :
         std::initializer_list<CSkinButton*>{&choose_, delete_.get(), edit_.get()})
        if (button != nullptr && button->m_hWnd != nullptr)
            button->EnableWindow(any);
    if (up_.m_hWnd != nullptr)
        up_.EnableWindow(selected_ != 0);
    if (down_.m_hWnd != nullptr)
        down_.EnableWindow(selected_ + 1 < count);
    if (lock_ != nullptr)
        lock_->Unlock();
}

void CVeskXtraPopup::OnChoose() {
    OnOK();
}

void CVeskXtraPopup::OnListUp() {
    if (selected_ > 0)
        --selected_;
    RefreshList();
    Locked guard(lock_);
    if (selected_ < entries_->size())
        Fire(SelectionEvent, (*entries_)[selected_]);
}

void CVeskXtraPopup::OnListDown() {
    {
        Locked guard(lock_);
        if (selected_ + 1 < entries_->size())
            ++selected_;
    }
    RefreshList();
    Locked guard(lock_);
    if (selected_ < entries_->size())
        Fire(SelectionEvent, (*entries_)[selected_]);
}

void CVeskXtraPopup::OnDelete() {
    PopupListItemPtr entry = GetSelectedItem();
    if (entry.get() == nullptr)
        return;
    // Text 201 is a language text: formatted through the checked formatter only.
    std::wstring question;
    LanguageFormat::Format(LoadText(kDeleteQuestion, 128), {entry->m_text}, question);
    CMessageBoxDialog box(this, question, L"", 4);
    if (box.DoModal() != IDYES)
        return;
    Fire(DeleteEvent, entry);
    {
        Locked guard(lock_);
        auto found = std::find_if(entries_->begin(), entries_->end(), [&](const auto& candidate) {
            return candidate.get() == entry.get();
        });
        if (found != entries_->end())
            entries_->erase(found);
        AfterRemoval();
    }
    RefreshList();
}

void CVeskXtraPopup::OnEdit() {
    if (PopupListItemPtr entry = GetSelectedItem(); entry.get() != nullptr)
        Fire(EditEvent, entry);
    RefreshList();
}

void CVeskXtraPopup::Paint(HDC dc) {
    CVeskPopup::Paint(dc);
    above_.Draw(dc);
    for (auto& text : below_)
        text->Draw(dc);
}

bool CVeskXtraPopup::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_SHOWWINDOW) {
        CVeskPopup::OnWndMsg(message, wParam, lParam, result);
        mainMenu_.ShowWindow(SW_HIDE);
        mainMenu_.EnableWindow(false);
        if (wParam != 0)
            RefreshList();
        return true;
    }
    return CVeskPopup::OnWndMsg(message, wParam, lParam, result);
}

bool CVeskXtraPopup::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kUpId:
        OnListUp();
        return true;
    case kDownId:
        OnListDown();
        return true;
    case kChooseId:
        OnChoose();
        return true;
    case kDeleteId:
        if (editButtons_)
            OnDelete();
        return true;
    case kEditId:
        if (editButtons_)
            OnEdit();
        return true;
    default:
        return CVeskPopup::OnCommand(wParam, lParam);
    }
}
