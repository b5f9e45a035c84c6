#pragma once
// The address view's popups (IAdressViewDialogs): the search popup of cities and streets
// and the simple search popup over the entries the view fills in.

#include "ui/views/IAdressViewDialogs.h"

class AdressViewDialogs : public IAdressViewDialogs {
public:
    INT_PTR Search(CWnd* parent, TargetImpl* target, int mode, PopupListItemPtr& chosen) override;
    INT_PTR ChooseEntry(CWnd* parent, const std::vector<PopupListItemPtr>& entries,
                        const ListOptions& options, PopupListItemPtr& chosen) override;
};
