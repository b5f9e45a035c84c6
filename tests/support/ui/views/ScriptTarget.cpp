/*
 * A target that takes its names and postal codes from tables keyed by id instead of from a map.
 * The setters work downwards from city to street to crossing or house number, and choosing on a
 * higher level clears what was chosen below it. Only ids are stored for cities, street objects and
 * crossings; the getters look the entry up on each call and give an empty text when there is none.
 */
#include "tests/support/ui/views/ScriptTarget.h"

#include <cstdio>

namespace test_support {

namespace {

// The pointer leads into the table itself and holds only as long as that entry does. Null means an
// unknown id.
const ScriptNames::Place* Find(const std::map<std::uint32_t, ScriptNames::Place>& table,
                               std::uint32_t id) {
    const auto found = table.find(id);
    return found != table.end() ? &found->second : nullptr;
}

} // namespace

void ScriptTarget::ClearStreetDetails() {
    crossing_ = kNone;
    houseNumber_.clear();
    houseNumberObject = kNone;
    x_ = y_ = 0.0f;
    indexObject_ = false;
}

// An unknown id leaves the target with no city and no postal code, and the street level is cleared
// in either case.
void ScriptTarget::setCity(std::uint32_t id, const std::wstring& postalCode) {
    city_ = Find(names_->cities, id) != nullptr ? id : kNone;
    postalCode_ = city_ != kNone ? postalCode : L"";
    streetObject_ = kNone;
    streetIds_.clear();
    streetName_.clear();
    ClearStreetDetails();
}

// Without a city the call changes nothing. Otherwise the ids and name replace a street object,
// since the two ways of naming a street exclude each other.
void ScriptTarget::setStreet(std::vector<std::uint32_t> ids, const std::wstring& name) {
    if (city_ == kNone)
        return;
    streetObject_ = kNone;
    streetIds_ = std::move(ids);
    streetName_ = name;
    ClearStreetDetails();
}

void ScriptTarget::setStreetObject(std::uint32_t id) {
    streetObject_ = Find(names_->streets, id) != nullptr ? id : kNone;
    streetIds_.clear();
    streetName_.clear();
    ClearStreetDetails();
}

// The id is not checked: an unknown one gives an empty name, but its position is kept. The street
// stays, and a house number is dropped.
void ScriptTarget::setMapPoi(std::uint32_t id, float x, float y) {
    indexObject_ = false;
    houseNumber_.clear();
    houseNumberObject = kNone;
    crossing_ = id;
    x_ = x;
    y_ = y;
}

void ScriptTarget::setHouseNumber(const std::wstring& text, const std::wstring&, std::uint32_t id,
                                  float x, float y) {
    if (text.empty() || (!hasStreet() && !hasStreetObject()))
        return;
    houseNumber_ = text;
    houseNumberObject = id;
    // The position is taken only with an id and when x and y are not both 0, so (0, 51.5) counts.
    // Otherwise the previous position stays.
    if (id != kNone && (x != 0.0f || y != 0.0f)) {
        x_ = x;
        y_ = y;
    }
    crossing_ = kNone;
    indexObject_ = false;
}

void ScriptTarget::setCoordinates(const GeoPointF& point) {
    x_ = point.x;
    y_ = point.y;
}

bool ScriptTarget::getCoordinates(GeoPointF& out) {
    if (!hasCoordinates())
        return false;
    out = GeoPointF{x_, y_};
    return true;
}

std::wstring ScriptTarget::getCityName() {
    const ScriptNames::Place* city = Find(names_->cities, city_);
    return city != nullptr ? city->name : L"";
}

std::wstring ScriptTarget::getCityPostalCode(bool ignoreOverride) {
    const ScriptNames::Place* city = Find(names_->cities, city_);
    if (city == nullptr)
        return L"";
    return !postalCode_.empty() && !ignoreOverride ? postalCode_ : city->postalCode;
}

std::wstring ScriptTarget::getStreetObjectName() {
    const ScriptNames::Place* street = Find(names_->streets, streetObject_);
    return street != nullptr ? street->name : L"";
}

std::wstring ScriptTarget::getMapPoiName() {
    const ScriptNames::Place* crossing = Find(names_->crossings, crossing_);
    return crossing != nullptr ? crossing->name : L"";
}

// The most exact place decides: crossing, then street object, then city. An entry that is found
// ends the search even if its code is empty, and the code given to setCity is ignored.
std::wstring ScriptTarget::getPostalCode() {
    if (const ScriptNames::Place* crossing = Find(names_->crossings, crossing_))
        return crossing->postalCode;
    if (const ScriptNames::Place* street = Find(names_->streets, streetObject_))
        return street->postalCode;
    return getCityPostalCode(true);
}

std::wstring ScriptTarget::getCoordinatesText() {
    if (!hasCoordinates())
        return L"";
    // Four decimals each: 8.5 and 49.25 give "8.5000 / 49.2500".
    wchar_t text[64];
    std::swprintf(text, 64, L"%01.4f / %01.4f", static_cast<double>(x_), static_cast<double>(y_));
    return text;
}

// Fields are copied one by one, so a new one must be added here too.
TargetHandle ScriptTarget::clone() {
    auto* copy = new ScriptTarget(names_, country_);
    copy->city_ = city_;
    copy->postalCode_ = postalCode_;
    copy->streetObject_ = streetObject_;
    copy->streetIds_ = streetIds_;
    copy->streetName_ = streetName_;
    copy->crossing_ = crossing_;
    copy->houseNumber_ = houseNumber_;
    copy->houseNumberObject = houseNumberObject;
    copy->x_ = x_;
    copy->y_ = y_;
    copy->indexObject_ = indexObject_;
    return TargetHandle(TargetPtr(copy));
}

} // namespace test_support
