#pragma once
// The popups and dialogs of the main menu and the destination menu (IMenuViewDialogs): the
// old-map notice, the country choice on the simple search popup, the favourites and
// recent targets on the one-at-a-time list, and the naming popup of a favourite.

#include "ui/views/IMenuViewDialogs.h"

class MenuViewDialogs : public IMenuViewDialogs {
public:
    INT_PTR ShowOldMapNotice(CWnd* parent) override;
    INT_PTR ChooseCountry(CWnd* parent, const std::vector<PopupListItemPtr>& entries, int matchMode,
                          const std::wstring& preselect, PopupListItemPtr& chosen) override;
    INT_PTR ShowTargetList(CWnd* parent, const std::vector<PopupListItemPtr>& entries,
                           bool favourites, const TargetListHandlers& handlers,
                           PopupListItemPtr& chosen) override;
    INT_PTR RenameFavourite(CWnd* parent, StoredTargetHandle& record) override;
};
