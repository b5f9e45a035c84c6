#pragma once
// The settings' panel list for view tests that lead to the preferences view without the
// dialogs' panels: it answers as if a panel were on screen already, so the preferences
// view stays shown instead of going back, for as long as the object lives.

#include "ui/views/PreferencesServices.h"

namespace test_support {

class StayingPreferences : public PreferencesServices {
public:
    StayingPreferences() { Set(this); }
    ~StayingPreferences() override { Set(nullptr); }
    INT_PTR ShowPanelList(CWnd*, const std::wstring&, const std::vector<PopupListItemPtr>&,
                          std::size_t, PopupListItemPtr&) override {
        return IDOK;
    }
};

} // namespace test_support
