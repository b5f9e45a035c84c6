#pragma once
// One entry of a list or search popup: four texts, two numbers and an attached record.
// Entries find, sort and compare by their text folded: lower case with the accents of the
// folding table replaced ("Köln" folds to "koeln"), so typing without accents finds names
// with them. Passed around by a counted pointer of the single-thread model: a popup whose
// list another thread fills changes the counts only under that list's lock.

#include "framework/core/RefCntPtr.h"
#include "framework/core/STModel.h"

#include <cstdint>
#include <string>

class PopupListItem {
public:
    PopupListItem() = default;
    explicit PopupListItem(const std::wstring& text) : m_text(text) {}
    PopupListItem(const std::wstring& text, const std::wstring& text2)
        : m_text(text), m_text2(text2) {}
    // Deletes the attached record unless it is borrowed.
    virtual ~PopupListItem();
    PopupListItem(const PopupListItem&) = delete;
    PopupListItem& operator=(const PopupListItem&) = delete;

    // The folded form of a text.
    virtual std::wstring Fold(const std::wstring& text) const;
    // Where the folded text lies in the folded m_text; -1 when it does not.
    virtual std::int32_t Find(const std::wstring& text) const;
    // Find with a text already folded (a filter folds what was typed once for all entries).
    std::int32_t FindFolded(const std::wstring& folded) const;
    virtual bool Less(const PopupListItem& other) const;
    virtual bool Equals(const PopupListItem& other) const;
    // Attaches the record (an AddressRecord; a borrowed one is not deleted); answers the
    // previous borrowed flag. Nothing is freed.
    virtual bool SetData(void* data, bool borrowed);
    virtual void* GetData() const { return m_data; }

    // The folding table: sets of characters and their replacement, "|" between them.
    static const wchar_t* const kFoldingTable;

    std::wstring m_text;
    std::wstring m_text2;
    std::wstring m_valueText;
    std::wstring m_picture;
    std::int32_t m_value1 = 0;
    std::int32_t m_value2 = 0;
    void* m_data = nullptr;
    std::uint8_t m_borrowed = 0;

private:
    // m_text folded, made on first use and kept while m_text stays the same.
    const std::wstring& FoldedText() const;
    mutable std::wstring foldedOf_;
    mutable std::wstring folded_;
    mutable bool foldedValid_ = false;
};

using PopupListItemPtr = vexo::RefCntPtr<PopupListItem, vexo::STModel>;
