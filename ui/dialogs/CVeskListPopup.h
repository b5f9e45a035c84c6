#pragma once
// A list of entries shown page by page: each row a skinned button with the entry's text
// (or its long text, word-wrapped, in second-text mode) and picture, "up" and "down" turn
// the pages, the title carries the page number. A row tap chooses its entry (IDOK). The
// title is plain text: the page numbers are written after it, never through it.

#include "framework/core/LockHandle.h"
#include "ui/controls/CListCommandButton.h"
#include "ui/controls/CListItemButton.h"
#include "ui/dialogs/CVeskPopup.h"
#include "ui/views/PopupListItem.h"

#include <memory>
#include <vector>

class CVeskListPopup : public CVeskPopup {
public:
    static constexpr UINT kUpId = 1701;
    static constexpr UINT kDownId = 1702;
    static constexpr UINT kFirstRowId = 1703;
    static constexpr int kRowCommands = 10;
    static constexpr std::size_t kTitleLength = 128;
    static constexpr const wchar_t* kDefaultLayout = L"vesklistpopuplt.ini";

    // Entries of its own.
    CVeskListPopup(CWnd* parent, int rows, const std::wstring& layoutFile = L"");
    // The caller's entries, filled in under the caller's lock (either may be null).
    CVeskListPopup(CWnd* parent, std::vector<PopupListItemPtr>* entries, LockHandle* lock, int rows,
                   const std::wstring& layoutFile = L"");
    ~CVeskListPopup() override;

    void CreateControls() override;
    void ApplyLayout() override;
    void ApplyColors() override;
    void SetTitle(const std::wstring& text) override;

    void AddItem(PopupListItemPtr entry);
    virtual bool RemoveItem(std::size_t index);
    virtual PopupListItemPtr GetItem(std::size_t index) const;
    virtual std::size_t GetItemCount() const;
    virtual void RefreshList();
    virtual void OnPageUp();
    virtual void OnPageDown();
    virtual void OnRowClicked(int row);

    PopupListItemPtr GetSelectedItem() const;
    int GetSelectedIndex() const { return selected_; }
    void ScrollToItem(std::size_t index);
    void ScrollToItemText(const std::wstring& text);
    void SetSecondTextMode(bool on) { secondText_ = on; }

    std::size_t GetTopIndex() const { return top_; }
    // The title as shown: the title text, a blank and "page/pages".
    std::wstring GetShownTitle() const { return title_.GetText(); }
    CListItemButton& Row(int row) { return *rows_[static_cast<std::size_t>(row)]; }
    CListCommandButton& UpButton() { return up_; }
    CListCommandButton& DownButton() { return down_; }

protected:
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    std::size_t top_ = 0;
    int selected_ = -1;
    int rowCount_;
    std::vector<std::unique_ptr<CListItemButton>> rows_;
    CListCommandButton up_{L"up"};
    CListCommandButton down_{L"down"};
    bool secondText_ = false;
    std::wstring titleText_;
    std::vector<PopupListItemPtr>* entries_;
    bool ownsEntries_;
    LockHandle* lock_;
};
