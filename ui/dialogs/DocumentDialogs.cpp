/*
 * Serves the document's requests for dialogs. Hints and the skin style go to CBaseDialog's static
 * functions, while the message box and the two popups are built on the stack, run modally and are
 * gone when the call returns. The answer is therefore read from the popup before the method ends.
 */
#include "ui/dialogs/DocumentDialogs.h"

#include "ui/dialogs/CBaseDialog.h"
#include "ui/dialogs/CMessageBoxDialog.h"
#include "ui/dialogs/CVeskInputPopupVariant.h"
#include "ui/dialogs/CVeskListPopup.h"

namespace {

constexpr int kMultiResultRows = 4;
constexpr const wchar_t* kMultiResultLayout = L"MultiResultPopup.ini";

} // namespace

void DocumentDialogs::UpdateAllDialogs(int hint) {
    CBaseDialog::UpdateAllDialogs(hint);
}

INT_PTR DocumentDialogs::MessageBox(CWnd* parent, UINT textId) {
    CMessageBoxDialog box(parent, textId, 0);
    return box.DoModal();
}

INT_PTR DocumentDialogs::ShowStoreTargetPopup(vexo::IntfPtr<StoredTargetRecord>& record,
                                              CWnd* parent, UINT titleId) {
    // The popup gets the address of the caller's handle, not a handle of its own.
    CVeskInputPopupVariant popup(parent, &record);
    popup.SetTitle(popup.LoadText(titleId));
    return popup.DoModal();
}

int DocumentDialogs::ShowMultiResultPopup(const std::wstring& title,
                                          const std::vector<MultiResultEntry>& entries) {
    CVeskListPopup popup(nullptr, kMultiResultRows, kMultiResultLayout);
    popup.SetSecondTextMode(true);
    // Plain text: the popup writes the page numbers after it, never through it.
    popup.SetTitle(title);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        PopupListItemPtr entry(new PopupListItem(entries[i].text, entries[i].text2));
        // The row carries its index in the vector, so two places with the same text stay distinct.
        // Choosing the second of three rows returns 1.
        entry->m_value1 = static_cast<std::int32_t>(i);
        popup.AddItem(entry);
    }
    popup.ScrollToItem(0);
    if (popup.DoModal() != IDOK)
        return -1;
    const PopupListItemPtr chosen = popup.GetSelectedItem();
    // A cancel and an OK without a selected row both give -1, which is never a valid index.
    return chosen ? chosen->m_value1 : -1;
}

void DocumentDialogs::SetSkinStyle(CSkinStyle* style) {
    CBaseDialog::SetSkinStyle(style);
}
