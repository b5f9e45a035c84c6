#pragma once
// A target reduced to texts, ids and coordinates, so that it survives as one line of a text
// file ("recent.txt", "favorites.txt", route files, the settings file) into a later run:
// made from a target or a line, written as a line, shown as a display or detail text,
// compared with other records and targets, and turned back into a target on the open map.
//
// The line has 17 fields, each ended by "|"; an empty text is written as "-". The reader
// also takes the older 13- and 15-field forms. A "|", a carriage return, a line feed or a
// "%" inside a text is written as "%7C", "%0D", "%0A" or "%25", so that a typed label can
// never shift the fields; a text that is a lone "-" is written "%2D".

#include "framework/core/Event.h"
#include "framework/core/IntfPtr.h"
#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "navlib/IStoredTarget.h"
#include "navlib/TargetImpl.h"

#include <cstdint>
#include <string>
#include <vector>

class AddressRecord;
class NavLibCoreImpl;
class StoredTargetRecord;

// The question fillTarget asks its listeners when several candidates fit. It lives on the
// asking operation's stack for the time of the event.
struct StoredTargetChoice {
    static constexpr std::uint32_t kCity = 0;
    static constexpr std::uint32_t kStreetOrPoi = 1;
    static constexpr std::uint32_t kHouseNumber = 2;

    std::uint32_t kind;
    std::vector<AddressRecord>* candidates;
    // In: the default (-1 for cities, streets and points of interest; 0 for house-number
    // positions). Out: the chosen candidate's index, -1 for none.
    std::int32_t* chosen;
};

using StoredTargetHandle = vexo::IntfPtr<StoredTargetRecord>;
using StoredTargetPtr = vexo::RefCntPtr<StoredTargetRecord, vexo::MTModel>;

class StoredTargetRecord : public IStoredTarget {
public:
    // Match codes of the storage's duplicate test.
    static constexpr int kDifferent = 1;
    static constexpr int kSameLabel = 2;
    static constexpr int kSameTarget = 3;
    // Answers of fillTarget.
    static constexpr int kNothingFound = 0;
    static constexpr int kDeclined = 1;
    static constexpr int kFilled = 2;
    static constexpr int kCityOnly = 3;
    static constexpr int kFieldCount = 17;
    // How near a target's position must lie to the stored one to be the same target.
    static constexpr float kSamePositionTolerance = 0.00001f; // degrees

    // The facade is not owned and may be null: such a record still reads, writes, shows and
    // compares lines, but cannot copy the house-number street name or fill targets.
    explicit StoredTargetRecord(NavLibCoreImpl* core);
    ~StoredTargetRecord() override = default;
    StoredTargetRecord(const StoredTargetRecord&) = default;
    StoredTargetRecord& operator=(const StoredTargetRecord&) = default;

    static StoredTargetHandle Make(NavLibCoreImpl* core);

    // False, the handle deleted, for a target without country (or country id 0).
    bool assignFrom(TargetHandle target) override;
    // Finds the record's city, street or point of interest, house number and position again
    // in the open map: by the position when the record has one, else by its names. Where
    // several candidates fit and takeFirst is false, the choice event asks the listeners, on
    // this thread, before the call goes on. kNothingFound (also without street index),
    // kDeclined (a question left without a candidate chosen), kFilled, or kCityOnly (only
    // the city of a record naming neither street nor point of interest). The target is
    // cleared first, so a failed call leaves it partly filled. A record with a country and a
    // position but no city that the map places in no city keeps its country and position
    // (kFilled), so that a stored point is not lost. Changes the record only in
    // its street name (found by position on a map with house-number geometry) and its
    // geographic street name (a chosen house-number position).
    int fillTarget(TargetHandle target, bool takeFirst) override;
    // Connect to answer fillTarget's questions; a copied record has no listeners.
    vexo::Event<StoredTargetChoice*>* ChoiceEvent() const { return choiceEvent_.event; }
    // False, the record unchanged, for a line with fewer than 15 fields.
    bool parseLine(const std::wstring& line) override;
    std::wstring formatLine() override;
    void clear() override;
    bool equals(const StoredTargetRecord& other) override;
    std::wstring getDisplayText(bool multiLine) override;
    std::wstring getDetailText(bool multiLine) override;

    // The storage's duplicate test: kDifferent, kSameLabel or kSameTarget. A target or
    // record without a city is the same target only at the same position.
    int matchTarget(TargetHandle target);
    int matchStoredTarget(StoredTargetHandle other);

    // The fields, for the views and the tests.
    std::wstring label;
    std::wstring note;
    std::uint32_t countryId = 0;
    std::uint16_t federalStateId = 0;
    std::wstring cityPostalCode;
    std::wstring cityName;
    std::wstring streetPostalCode;
    std::wstring streetName;
    std::wstring houseNumber;
    std::wstring mapPoiPostalCode;
    std::wstring mapPoiName;
    std::wstring indexPoiPostalCode;
    std::wstring indexPoiName;
    float x = 0.0f;
    float y = 0.0f;
    std::wstring geoStreetName;
    float cityX = 0.0f;
    float cityY = 0.0f;
    std::int32_t indexPoiType = -1;

private:
    // The record's own event: a copy starts with an empty one and assignment keeps it.
    struct ChoiceEventHolder {
        ChoiceEventHolder() { vexo::Event<StoredTargetChoice*>::create(event); }
        ChoiceEventHolder(const ChoiceEventHolder&) : ChoiceEventHolder() {}
        ChoiceEventHolder& operator=(const ChoiceEventHolder&) { return *this; }
        ~ChoiceEventHolder() { vexo::Event<StoredTargetChoice*>::destroy(event); }
        vexo::Event<StoredTargetChoice*>* event = nullptr;
    };

    std::wstring StreetLine(bool exitForm) const;
    NavLibCoreImpl* core_;
    ChoiceEventHolder choiceEvent_;
};
