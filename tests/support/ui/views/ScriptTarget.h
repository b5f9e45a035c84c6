#pragma once
// A destination without a map for the view tests: it keeps the parts the views set and
// answers them back as the library's targets do (a new city empties street, house number,
// crossing and coordinates; a street empties house number and crossing; a crossing and a
// house number exclude each other). Names and postal codes come from a table the test fills.

#include "navlib/TargetImpl.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

struct ScriptNames {
    struct Place {
        std::wstring name;
        std::wstring postalCode;
    };
    std::map<std::uint32_t, Place> cities;
    std::map<std::uint32_t, Place> streets;   // streets by id
    std::map<std::uint32_t, Place> crossings; // the crossing's name and postal code
    // Streets by ids whose objects carry house numbers.
    bool streetsHaveNumbers = true;
};

class ScriptTarget : public TargetImpl {
public:
    ScriptTarget(std::shared_ptr<const ScriptNames> names, std::uint32_t country)
        : TargetImpl(nullptr), names_(std::move(names)), country_(country) {}

    void setCity(std::uint32_t id, const std::wstring& postalCode) override;
    void setStreet(std::vector<std::uint32_t> ids, const std::wstring& name) override;
    void setStreetObject(std::uint32_t id) override;
    void setMapPoi(std::uint32_t id, float x, float y) override;
    void setHouseNumber(const std::wstring& text, const std::wstring& streetName, std::uint32_t id,
                        float x, float y) override;
    void setCoordinates(const GeoPointF& point) override;
    void clearIndexObject() override { indexObject_ = false; }

    std::uint32_t getCountryId() override { return country_; }
    std::uint32_t getCityId() override { return city_; }
    std::uint32_t getCityAreaId() override { return city_; }
    std::uint32_t getStreetObjectId() override { return streetObject_; }
    std::uint32_t getMapPoiId() override { return crossing_; }
    bool getCoordinates(GeoPointF& out) override;
    bool getPosition(GeoPointF& out) override { return getCoordinates(out); }
    std::wstring getCityName() override;
    std::wstring getCityPostalCode(bool ignoreOverride) override;
    std::wstring getStreetObjectName() override;
    std::wstring getStreetName(bool) override { return hasStreet() ? streetName_ : L""; }
    std::vector<std::uint32_t> getStreetIds() override { return streetIds_; }
    std::wstring getMapPoiName() override;
    const std::wstring& getHouseNumber() override { return houseNumber_; }
    std::wstring getPostalCode() override;
    std::wstring getCoordinatesText() override;
    bool hasCity() override { return city_ != kNone; }
    bool hasStreet() override { return !streetIds_.empty(); }
    bool hasStreetObject() override { return streetObject_ != kNone; }
    bool hasMapPoi() override { return crossing_ != kNone; }
    bool hasIndexObject() override { return indexObject_; }
    bool hasHouseNumbers() override { return names_->streetsHaveNumbers; }
    bool hasCoordinates() override { return x_ != 0.0f && y_ != 0.0f; }
    bool hasSingleStreetId() override { return streetIds_.size() <= 1; }
    TargetHandle clone() override;

    // A point-of-interest result another screen left (the view drops it).
    bool indexObject_ = false;
    // The object id of the last house number set.
    std::uint32_t houseNumberObject = kNone;

private:
    void ClearStreetDetails();

    std::shared_ptr<const ScriptNames> names_;
    std::uint32_t country_;
    std::uint32_t city_ = kNone;
    std::wstring postalCode_;
    std::uint32_t streetObject_ = kNone;
    std::vector<std::uint32_t> streetIds_;
    std::wstring streetName_;
    std::uint32_t crossing_ = kNone;
    std::wstring houseNumber_;
    float x_ = 0.0f;
    float y_ = 0.0f;
};

} // namespace test_support
