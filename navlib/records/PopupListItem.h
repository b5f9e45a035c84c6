#pragma once
// One entry of a list or search popup: four texts, two numbers and an attached record.
// Entries are found, compared and sorted by their folded text, so that typed text without
// accents finds names with them ("koeln" finds Köln). Entries live on the heap behind a
// counted pointer of the single-thread model; the last release destroys the entry.

#include "framework/core/RefCntPtr.h"
#include "framework/core/STModel.h"
#include "navlib/records/AddressRecord.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class PopupListItem {
public:
    PopupListItem() = default;
    explicit PopupListItem(std::wstring text) : m_text(std::move(text)) {}
    PopupListItem(std::wstring text, std::wstring text2)
        : m_text(std::move(text)), m_text2(std::move(text2)) {}
    // Deletes the attached record unless it is borrowed.
    virtual ~PopupListItem();
    PopupListItem(const PopupListItem&) = delete;
    PopupListItem& operator=(const PopupListItem&) = delete;

    // The text lower-cased and with every accented letter of the folding table replaced;
    // the entry's own texts stay as they are.
    virtual std::wstring Fold(const std::wstring& text) const;
    // Where the folded text occurs in the folded m_text (counted in the folded text), -1
    // when it does not.
    virtual std::int32_t Find(const std::wstring& text) const;
    // The folded texts compared by their UTF-16 code units.
    virtual bool Less(const PopupListItem& other) const;
    virtual bool Equals(const PopupListItem& other) const;
    // Stores the record and the flag (nothing is freed); answers the previous flag.
    virtual std::uint8_t SetData(AddressRecord* data, std::uint8_t borrowed);
    virtual AddressRecord* GetData() const { return m_data; }

    // The pairs of the folding table: a set of letters, then what each is replaced by.
    // Built once from its text and shared with the search popups.
    static const std::vector<std::pair<std::wstring, std::wstring>>& FoldingTable();
    static constexpr const wchar_t* kFoldingText =
        L"\u00e1\u00e0\u00e5\u00e3\u00e2\u00e6|a|\u00e4|ae|\u00f9\u00fa\u00fb|u|\u00fc|ue|"
        L"\u00f2\u00f3\u00f4\u00f5\u00f8|o|\u00f6|oe|\u00e9\u00e8\u00ea|e|\u00ec\u00ed\u00ee\u00ef|"
        L"i|\u00df|ss|\u00e7|c|\u00f1|n|\u00fd|y";
    // The folding of any text, as every entry folds.
    static std::wstring FoldText(const std::wstring& text);

    std::wstring m_text;      // the key by which entries are found, sorted and compared
    std::wstring m_text2;     // the long text; may hold a line break
    std::wstring m_valueText; // handed back when the entry is chosen
    std::wstring m_picture;   // a picture's name
    std::int32_t m_value1 = 0;
    std::int32_t m_value2 = 0;
    AddressRecord* m_data = nullptr;
    std::uint8_t m_borrowed = 0; // non-zero: m_data is only referred to
};

using PopupListItemPtr = vexo::RefCntPtr<PopupListItem, vexo::STModel>;
