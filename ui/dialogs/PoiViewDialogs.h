#pragma once
// The popups of the point-of-interest views (IPoiViewDialogs): the category list popup and
// the city and point-of-interest search popup.

#include "ui/views/IPoiViewDialogs.h"

class PoiViewDialogs : public IPoiViewDialogs {
public:
    PopupListItemPtr ChooseFromList(CWnd* parent, const std::wstring& title,
                                    const std::vector<PopupListItemPtr>& entries,
                                    int scrollTo) override;
    // Nearby distances in the program's units.
    PopupListItemPtr SearchFor(CWnd* parent, TargetImpl* target, const Search& search) override;
};
