#pragma once
// What the point-of-interest views need of the popups, which lie above them: the list
// popup that offers the categories and the search popup that finds a city or a point of
// interest. The dialogs register their object when the program starts; without one no
// popup opens and nothing is chosen.

#include "navlib/AddressSearchResult.h"
#include "ui/views/PopupListItem.h"

#include <string>
#include <vector>

class CWnd;
class TargetImpl;

class IPoiViewDialogs {
public:
    // The search popup's modes the views use.
    enum SearchMode { kCity = 1, kPoiInCity = 3, kPoiNational = 4, kPoiNearby = 5 };

    struct Search {
        int mode = kCity;
        // The category of a point-of-interest search; the default one is empty.
        AddressSearchResult category;
        // The place a nearby search runs around (longitude, latitude in degrees); (0, 0)
        // finds nothing.
        float longitude = 0.0f;
        float latitude = 0.0f;
    };

    virtual ~IPoiViewDialogs() = default;

    // The list popup of 4 rows in the default layout, titled with the text as it stands
    // (never a format), holding the entries; the page of the entry at scrollTo is shown
    // first (-1: the first page). The chosen entry when closed with OK, else null.
    virtual PopupListItemPtr ChooseFromList(CWnd* parent, const std::wstring& title,
                                            const std::vector<PopupListItemPtr>& entries,
                                            int scrollTo) = 0;
    // The search popup for a clone of the target (may be null). The chosen entry when
    // closed with OK, else null.
    virtual PopupListItemPtr SearchFor(CWnd* parent, TargetImpl* target, const Search& search) = 0;

    // The registered dialogs, or null.
    static IPoiViewDialogs* Get();
    // The object must outlive its registration; null removes it.
    static void Set(IPoiViewDialogs* dialogs);
};
