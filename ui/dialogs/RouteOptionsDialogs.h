#pragma once
// The route options view's popups (IRouteOptionsDialogs): the list popup without edit
// buttons.

#include "ui/views/IRouteOptionsDialogs.h"

class RouteOptionsDialogs : public IRouteOptionsDialogs {
public:
    INT_PTR ChooseFromList(CWnd* parent, const std::vector<PopupListItemPtr>& entries,
                           std::int32_t preselect, PopupListItemPtr& chosen) override;
};
