#pragma once
// The preferences view's services as the dialogs give them: the makers of the settings
// panels built so far, one Register line each, and the panel list on the list popup.

#include "ui/views/PreferencesServices.h"

class PreferencesDialogs : public PreferencesServices {
public:
    PreferencesDialogs();

    // A list popup of 4 rows on "VeskListPopupSettingslt.ini".
    INT_PTR ShowPanelList(CWnd* parent, const std::wstring& title,
                          const std::vector<PopupListItemPtr>& entries, std::size_t shown,
                          PopupListItemPtr& chosen) override;
};
