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

#include "framework/core/IntfPtr.h"
#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "navlib/IStoredTarget.h"
#include "navlib/TargetImpl.h"

#include <cstdint>
#include <string>

class NavLibCoreImpl;
class StoredTargetRecord;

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
    static constexpr int kFilled = 2;
    static constexpr int kCityOnly = 3;
    static constexpr int kFieldCount = 17;
    // How near a target's position must lie to the stored one to be the same target.
    static constexpr float kSamePositionTolerance = 0.00001f; // degrees

    // The facade is not owned and may be null: such a record still reads, writes, shows and
    // compares lines, but cannot copy the house-number street name or fill targets.
    explicit StoredTargetRecord(NavLibCoreImpl* core);
    ~StoredTargetRecord() override = default;

    static StoredTargetHandle Make(NavLibCoreImpl* core);

    // False, the handle deleted, for a target without country (or country id 0).
    bool assignFrom(TargetHandle target) override;
    // Finds the record's city, street or point of interest, house number and position again
    // in the open map (see the source for how far it goes). 0 nothing found, 2 filled,
    // 3 only the city of a record naming neither street nor point of interest.
    int fillTarget(TargetHandle target, bool takeFirst) override;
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
    std::wstring StreetLine(bool exitForm) const;
    NavLibCoreImpl* core_;
};
