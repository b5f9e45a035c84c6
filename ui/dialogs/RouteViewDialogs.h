/*
 * Declares modal choosers that answer through reference parameters, and a modeless progress
 * display that lives as long as the returned pointer.
 */
#pragma once
// The popups of the route manager view and the route view (IRouteViewDialogs).

#include "ui/views/IRouteViewDialogs.h"

class RouteViewDialogs : public IRouteViewDialogs {
public:
    bool InputText(CWnd* parent, const std::wstring& prompt, std::wstring& text) override;
    INT_PTR ChooseEntry(CWnd* parent, const std::vector<PopupListItemPtr>& entries,
                        const EntryHandler& onDelete, const EntryHandler& onEdit,
                        PopupListItemPtr& chosen) override;
    INT_PTR ChooseBlockDistance(CWnd* parent, std::int32_t& distance) override;
    // Null when the window cannot be created; otherwise destroying the result closes it.
    std::unique_ptr<IProgressCallback> ShowSimpleProgress(CWnd* parent, UINT textId) override;
};
