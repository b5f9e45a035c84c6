/*
 * Runs the route views' popups on the stack and copies their answers into the caller's reference
 * parameters, so a modal popup never outlives its call. The text is written back only after OK,
 * whereas the chosen entry and the block distance are written after every result. The progress
 * dialog is modeless instead: the caller owns it and removes it from the screen by dropping the
 * pointer.
 */
#include "ui/dialogs/RouteViewDialogs.h"

#include "ui/dialogs/CSimpleProgressDialog.h"
#include "ui/dialogs/CVeskBlockPopup.h"
#include "ui/dialogs/CVeskInputPopup.h"
#include "ui/dialogs/CVeskXtraPopup.h"

namespace {

// A modeless simple progress dialog that hides and destroys its window when it goes.
class ShownSimpleProgress : public CSimpleProgressDialog {
public:
    ShownSimpleProgress(UINT textId, CWnd* parent)
        : CSimpleProgressDialog(textId, parent, CBaseDialog::kPopupTemplate) {}
    ~ShownSimpleProgress() override {
        // The handle is null when Create failed, and there is then no window to take down.
        if (m_hWnd != nullptr) {
            ShowWindow(SW_HIDE);
            DestroyWindow();
        }
    }
};

} // namespace

bool RouteViewDialogs::InputText(CWnd* parent, const std::wstring& prompt, std::wstring& text) {
    CVeskInputPopup popup(parent);
    popup.SetTitle(prompt);
    popup.SetText(text);
    if (popup.DoModal() != IDOK)
        return false;
    text = popup.GetText();
    return true;
}

INT_PTR RouteViewDialogs::ChooseEntry(CWnd* parent, const std::vector<PopupListItemPtr>& entries,
                                      const EntryHandler& onDelete, const EntryHandler& onEdit,
                                      PopupListItemPtr& chosen) {
    XtraPopupSettings settings;
    settings.editButtons = true;
    CVeskXtraPopup popup(parent, settings);
    for (const PopupListItemPtr& entry : entries)
        popup.AddItem(entry);
    // Sorting comes first so that index 0 is the top entry as shown, not the first one added.
    popup.SortItems();
    popup.SelectItem(0);
    // Empty handlers stay out of the event lists, so the popup never calls an empty function.
    if (onDelete)
        popup.DeleteEvent.push_back(onDelete);
    if (onEdit)
        popup.EditEvent.push_back(onEdit);
    const INT_PTR result = popup.DoModal();
    // Any result but IDOK empties chosen, even if the caller passed an entry in.
    chosen = result == IDOK ? popup.GetSelectedItem() : PopupListItemPtr();
    return result;
}

INT_PTR RouteViewDialogs::ChooseBlockDistance(CWnd* parent, std::int32_t& distance) {
    CVeskBlockPopup popup(parent);
    const INT_PTR result = popup.DoModal();
    // Copied after a cancel too, so the caller must look at the result before using the distance.
    distance = popup.GetChosenDistance();
    return result;
}

std::unique_ptr<IProgressCallback> RouteViewDialogs::ShowSimpleProgress(CWnd* parent, UINT textId) {
    auto dialog = std::make_unique<ShownSimpleProgress>(textId, parent);
    if (!dialog->Create(CBaseDialog::kPopupTemplate, parent))
        return nullptr;
    dialog->ShowWindow(SW_SHOW);
    // Paints at once, because the caller's work may keep the message loop from running.
    dialog->UpdateWindow();
    return dialog;
}
