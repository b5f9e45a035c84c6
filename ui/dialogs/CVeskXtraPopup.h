#pragma once
// A list shown one entry at a time: the selected entry as a large button, the entry before
// it above and the five after it below as texts, "up" and "down" to move; optionally a
// delete button (asks first, then fires DeleteEvent and removes the entry) and an edit
// button (fires EditEvent), whose meaning the caller gives through its handlers.

#include "framework/core/LockHandle.h"
#include "ui/controls/CListCommandButton.h"
#include "ui/controls/CListItemButton.h"
#include "ui/controls/CSkinStatic.h"
#include "ui/dialogs/CVeskPopup.h"
#include "ui/views/PopupListItem.h"

#include <functional>
#include <memory>
#include <vector>

struct XtraPopupSettings {
    std::wstring layoutFile; // empty: "veskxtrapopuplt.ini"
    bool editButtons = false;
    bool save = false; // the edit button reads its layout from section "Save"
};

class CVeskXtraPopup : public CVeskPopup {
public:
    static constexpr UINT kUpId = 1701;
    static constexpr UINT kDownId = 1702;
    static constexpr UINT kDeleteId = 1703;
    static constexpr UINT kEditId = 1704;
    static constexpr UINT kChooseId = 1705;
    static constexpr UINT kDeleteQuestion = 201;
    static constexpr int kBelow = 5;
    static constexpr const wchar_t* kDefaultLayout = L"veskxtrapopuplt.ini";

    using EntryEvent = std::vector<std::function<void(const PopupListItemPtr&)>>;

    CVeskXtraPopup(CWnd* parent, const XtraPopupSettings& settings);
    CVeskXtraPopup(CWnd* parent, std::vector<PopupListItemPtr>* entries, LockHandle* lock,
                   const XtraPopupSettings& settings);
    ~CVeskXtraPopup() override;

    void CreateControls() override;
    void ApplyLayout() override;
    void ApplyColors() override;

    void AddItem(PopupListItemPtr entry);
    void SortItems();
    void SetMultiLineMode(bool on) { multiLine_ = on; }
    void SelectItem(std::size_t index);
    void SelectItemByText(const std::wstring& text);
    void SelectItemByData(std::int32_t value);
    PopupListItemPtr GetSelectedItem() const;
    std::size_t GetSelectedIndex() const { return selected_; }

    virtual bool RemoveItem(std::size_t index);
    virtual PopupListItemPtr GetItem(std::size_t index) const;
    virtual std::size_t GetItemCount() const;
    virtual void RefreshList();
    virtual void OnChoose();
    virtual void OnListUp();
    virtual void OnListDown();
    virtual void OnDelete();
    virtual void OnEdit();

    // The entry's long text cut to its first three lines (detail/TextLines).
    static std::wstring FirstThreeLines(const std::wstring& text);

    EntryEvent SelectionEvent;
    EntryEvent DeleteEvent;
    EntryEvent EditEvent;

    CListItemButton& ChooseButton() { return choose_; }
    CListCommandButton& UpButton() { return up_; }
    CListCommandButton& DownButton() { return down_; }
    CListCommandButton* DeleteButton() { return delete_.get(); }
    CListCommandButton* EditButton() { return edit_.get(); }
    CSkinStatic& Above() { return above_; }
    CSkinStatic& Below(int i) { return *below_[static_cast<std::size_t>(i)]; }

protected:
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC dc) override;

private:
    void Fire(const EntryEvent& event, const PopupListItemPtr& entry);
    void SetStaticText(CSkinStatic& text, const std::wstring& value);
    void AfterRemoval();

    CListItemButton choose_{L"ListItem1"};
    std::size_t selected_ = 0;
    CListCommandButton up_{L"up"};
    CListCommandButton down_{L"down"};
    std::unique_ptr<CListCommandButton> delete_;
    std::unique_ptr<CListCommandButton> edit_;
    bool multiLine_ = false;
    bool editButtons_;
    std::vector<PopupListItemPtr>* entries_;
    bool ownsEntries_;
    LockHandle* lock_;
    CSkinStatic above_{L"statictop1"};
    std::vector<std::unique_ptr<CSkinStatic>> below_;
};
