#pragma once
// What the route manager view and the route view need of the popups, which lie above the
// views: the text input popup, the list popup with delete and edit buttons, the block
// distance popup and the simple progress dialog (message boxes of a composed text come
// through IRouteCalculationDialogs). The dialogs register their object when the program
// starts; tests register a fake.

#include "navlib/IProgressCallback.h"
#include "platform/mfc/CWnd.h"
#include "ui/views/PopupListItem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IRouteViewDialogs {
public:
    using EntryHandler = std::function<void(const PopupListItemPtr&)>;

    virtual ~IRouteViewDialogs() = default;

    // The text input popup headed by the prompt and preset with text; true when it ended
    // with OK, the typed text then in text.
    virtual bool InputText(CWnd* parent, const std::wstring& prompt, std::wstring& text) = 0;
    // The list popup with delete and edit buttons over the entries, sorted, the first one
    // selected; its delete button (after its own question) calls onDelete, its edit button
    // onEdit, with the entry. Answers the popup's result; with IDOK chosen is the selected
    // entry (empty when none is).
    virtual INT_PTR ChooseEntry(CWnd* parent, const std::vector<PopupListItemPtr>& entries,
                                const EntryHandler& onDelete, const EntryHandler& onEdit,
                                PopupListItemPtr& chosen) = 0;
    // The block distance popup; with IDOK distance is the chosen one, in metres.
    virtual INT_PTR ChooseBlockDistance(CWnd* parent, std::int32_t& distance) = 0;
    // The simple progress dialog headed by string textId, made modeless over the parent,
    // shown and painted; deleting it hides and destroys it.
    virtual std::unique_ptr<IProgressCallback> ShowSimpleProgress(CWnd* parent, UINT textId) = 0;

    // The registered dialogs, or null.
    static IRouteViewDialogs* Get();
    // Registers the dialogs (null removes them); the object must outlive its registration.
    static void Set(IRouteViewDialogs* dialogs);
};
