#pragma once
// The streets of a search area on maps of the old format, which have no street files and
// no gathered candidates: every map object of the area that passes the scope's type filter
// gives one street result per name it carries (all languages, the primary name first),
// with the position of the name in the object's list as the key's name index. A name equal
// to the one given just before for the same object is passed over; an object already
// collected as a segment of an earlier street gives nothing.

#include "addressindex/StreetSource.h"
#include "mapdata/address/SearchRequest.h"
#include "mapdata/dataset/RectSelection.h"

#include <cstdint>
#include <deque>
#include <string>

class MapObjectStreetSource : public StreetSource {
public:
    // Selects the objects of the request's rectangle and stands on the first result.
    MapObjectStreetSource(StreetIndexModule* module, const SearchRequest& request);

    bool Next() override;

private:
    // Moves to the next selected object that passes the type filter, reading its names;
    // false when the selection has ended.
    bool AdvanceRequestCursor();
    void RestartStreetSource();

    SearchRequest request_;
    RectSelection objects_;
    bool started_ = false;
    std::uint32_t objectId_ = 0;
    bool objectSeen_ = false;
    std::deque<std::wstring> names_;
    std::wstring currentName_;
    std::uint32_t nameIndex_ = 0;
};
