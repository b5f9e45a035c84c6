#pragma once
// The search popup's look without a search thread: the caller fills in every entry first
// and typing filters them, by their folded text: entries that begin with the typed text
// (match mode 1), then also those that hold it further in (match mode 2).

#include "ui/dialogs/CBaseDialog.h"
#include "ui/dialogs/detail/SearchControls.h"
#include "ui/views/PopupListItem.h"

#include <string>
#include <vector>

class CVeskSimpleSearchPopup : public CBaseDialog {
public:
    static constexpr const wchar_t* kLayout = L"VeskSimpleSearchPopuplt.ini";

    explicit CVeskSimpleSearchPopup(CWnd* parent);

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
    virtual void SetMatchMode(int mode) { matchMode_ = mode; }
    virtual PopupListItemPtr GetSelectedItem() const;
    virtual void AddItem(PopupListItemPtr entry);
    virtual PopupListItemPtr GetItem(std::size_t index) const;
    virtual std::size_t GetItemCount() const { return all_.size(); }
    virtual void ClearItems();
    virtual void SelectItemByText(const std::wstring& text);
    virtual void RemoveDuplicates();
    virtual void SortItems();
    // 1: the list with delete and edit (without those buttons), 0: the paged list.
    virtual void SetListKind(int kind) { listKind_ = kind; }
    virtual void RefreshList();
    virtual void OnInputChanged(const std::wstring& text);
    void SelectShownItemByText(const wchar_t* text);

    std::vector<std::wstring> ShownTexts() const;
    std::vector<std::wstring> AllTexts() const;
    std::size_t CurrentIndex() const { return current_; }
    SearchControls& Controls() { return controls_; }

protected:
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    int listKind_ = 1;
    int matchMode_ = 1;
    std::vector<PopupListItemPtr> shown_;
    std::vector<PopupListItemPtr> all_;
    std::size_t current_ = 0;
    std::wstring text_;
    SearchControls controls_;
};
