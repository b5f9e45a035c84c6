/*
 * Holds a navigation target as plain texts and numbers, converts it to and from one line of text,
 * words it for display and compares it with other targets. assignFrom copies a live target into
 * the record; fillTarget goes the other way, handing the record and the street index to
 * TargetFiller. formatLine and parseLine must agree on the order of the fields. An empty text, an
 * id of 0, a coordinate of 0 and an index POI type of -1 mean "not set", and the texts and
 * comparisons rely on this.
 */
#include "navlib/StoredTargetRecord.h"

#include "addressindex/StreetIndexModule.h"
#include "mapdata/address/SearchScope.h"
#include "navlib/NavLibCoreImpl.h"
#include "navlib/detail/TargetFiller.h"
#include "platform/crt/WideText.h"

#include <cwchar>
#include <new>
#include <vector>

namespace {

constexpr std::uint32_t kGeoStreetsFlag = 0x10; // availability bit 4: house-number geometry

// Decides two orders: house number before street in StreetLine, and city before postal code in
// getDetailText.
bool UsesNumberFirst(std::uint32_t country) {
    return country == 49 || country == 10;
}

// The length test keeps front and back off an empty text and makes the cut of both brackets in
// StreetLine valid.
bool Bracketed(const std::wstring& street) {
    return street.size() >= 2 && street.front() == L'[' && street.back() == L']';
}

// A text field as written: "-" when empty, the separators and line ends escaped.
std::wstring Field(const std::wstring& text) {
    // An empty field must not be written as nothing: parseLine treats a run of bars as one
    // separator, so every later field would move up by one.
    if (text.empty()) {
        return L"-|";
    }
    if (text == L"-") {
        return L"%2D|"; // a lone "-" would read back as an empty text
    }
    std::wstring out;
    out.reserve(text.size() + 1);
    for (wchar_t c : text) {
        switch (c) {
        case L'|':
            out += L"%7C";
            break;
        case L'\r':
            out += L"%0D";
            break;
        case L'\n':
            out += L"%0A";
            break;
        case L'%':
            // The escape sign is escaped too, so a text that really contains "%7C" survives: it is
            // written as "%257C", and Unescape turns "%25" back into "%" and leaves "7C" alone.
            out += L"%25";
            break;
        default:
            out += c;
        }
    }
    return out + L'|';
}

// Undoes the escapes of Field in a single pass, so a "%" it has just produced is not read as the
// start of another code. An unknown or cut-off code, and a lower-case one such as "%7c", stays as
// it stands.
std::wstring Unescape(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'%' && i + 2 < text.size()) {
            const std::wstring code = text.substr(i + 1, 2);
            const wchar_t* found = code == L"7C"   ? L"|"
                                   : code == L"0D" ? L"\r"
                                   : code == L"0A" ? L"\n"
                                   : code == L"25" ? L"%"
                                   : code == L"2D" ? L"-"
                                                   : nullptr;
            if (found != nullptr) {
                out += found;
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// A text field as read: "-" is empty; a CR LF pair becomes a blank, leading blanks and
// tabs and trailing blanks, line ends and tabs go; then the escapes are undone.
std::wstring TextOf(const std::wstring& field) {
    if (field == L"-") {
        return std::wstring();
    }
    std::wstring text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == L'\r' && i + 1 < field.size() && field[i + 1] == L'\n') {
            text += L' ';
            ++i;
        } else {
            text += field[i];
        }
    }
    const std::size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos) {
        return std::wstring();
    }
    const std::size_t last = text.find_last_not_of(L" \r\n\t");
    // Trimming comes before unescaping, so line ends written as %0D and %0A are kept even at the
    // ends of a text. Blanks at the ends are not escaped by Field and are lost on reading.
    return Unescape(text.substr(first, last - first + 1));
}

// Writes "-" for a value that is not set. For the country and federal state ids parseLine needs no
// special case, because _wtol finds no digits in "-" and gives 0.
std::wstring Number(std::int64_t value, bool none) {
    if (none) {
        return L"-|";
    }
    wchar_t text[32];
    WideFormat(text, 32, L"%d|", static_cast<int>(value));
    return text;
}

// Writes two coordinates, or "-" for both when either is 0, since half a position is of no use:
// 8.5 and 50.25 give "8.50000|50.25000|", while 0 and 50.25 give "-|-|".
std::wstring Pair(float a, float b) {
    if (static_cast<double>(a) == 0.0 || static_cast<double>(b) == 0.0) {
        return L"-|-|";
    }
    wchar_t text[32];
    if (WideFormat(text, 32, L"%.5f|%.5f|", static_cast<double>(a), static_cast<double>(b)) < 0) {
        return L"-|-|"; // numbers this large are no position
    }
    return text;
}

float FloatOf(const std::wstring& field) {
    return field == L"-" ? 0.0f : static_cast<float>(std::wcstod(field.c_str(), nullptr));
}

// Four decimals for the screen, one fewer than Pair stores: 8.68213 and 50.11092 show as "8.6821 /
// 50.1109".
std::wstring PointText(float x, float y) {
    wchar_t text[48];
    WideFormat(text, 48, L"%01.4f / %01.4f", static_cast<double>(x), static_cast<double>(y));
    return text;
}

// Both empty or both equal; a non-empty text differs from an empty one.
bool BothSetAndDiffer(const std::wstring& a, const std::wstring& b) {
    // True only when both texts are set and unequal. An empty text on either side counts as
    // unknown and does not speak against a match: "Main St" against "" gives false.
    return !a.empty() && !b.empty() && a != b;
}

} // namespace

// The core may be null: assignFrom then fills no geographic street name, and fillTarget finds
// nothing.
StoredTargetRecord::StoredTargetRecord(NavLibCoreImpl* core) : core_(core) {
    clear();
}

StoredTargetHandle StoredTargetRecord::Make(NavLibCoreImpl* core) {
    StoredTargetRecord* record = new (std::nothrow) StoredTargetRecord(core);
    return record != nullptr ? StoredTargetHandle(StoredTargetPtr(record)) : StoredTargetHandle();
}

void StoredTargetRecord::clear() {
    label.clear();
    note.clear();
    countryId = 0;
    federalStateId = 0;
    cityPostalCode.clear();
    cityName.clear();
    streetPostalCode.clear();
    streetName.clear();
    houseNumber.clear();
    mapPoiPostalCode.clear();
    mapPoiName.clear();
    indexPoiPostalCode.clear();
    indexPoiName.clear();
    x = y = 0.0f;
    geoStreetName.clear();
    cityX = cityY = 0.0f;
    // The type uses -1 for "not set" because formatLine writes 0 as a real type, and parseLine
    // reads it back as one.
    indexPoiType = -1;
}

// Replaces the whole record by what the target holds. A null handle or a target without a country
// leaves the record cleared. A country id of 0 also gives false, but label, note and federal state
// have been copied by then.
bool StoredTargetRecord::assignFrom(TargetHandle handle) {
    clear();
    TargetImpl* t = handle.get();
    if (t == nullptr || !t->hasCountry()) {
        return false;
    }
    label = t->getLabel();
    note = t->getNote();
    countryId = t->getCountryId();
    // Kept in 16 bits, so matchTarget masks the target's id the same way before comparing.
    federalStateId = static_cast<std::uint16_t>(t->getFederalStateId());
    if (countryId == 0) {
        return false;
    }
    if (t->hasCity()) {
        cityPostalCode = t->getCityPostalCode(true);
        cityName = t->getCityName();
    }
    if (t->hasStreetObject()) {
        streetPostalCode = t->getPostalCode();
        streetName = t->getStreetObjectName();
    } else if (t->hasStreet()) {
        streetPostalCode = t->getPostalCode();
        streetName = t->getStreetName(true);
    }
    if (t->hasHouseNumberObject()) {
        houseNumber = t->getHouseNumber();
        StreetIndexPtr index;
        if (core_ != nullptr) {
            core_->getStreetIndex(index);
        }
        std::uint32_t availability = 0;
        if (index) {
            index->GetTableFlags(availability);
        }
        // The geographic name is taken only for a target with a house number, and only when the
        // index reports this geometry. Where it is set, StreetLine shows it instead of the plain
        // street name.
        if ((availability & kGeoStreetsFlag) != 0) {
            geoStreetName = t->getStreetName(false);
        }
    } else if (t->hasMapPoi()) {
        mapPoiName = t->getMapPoiName();
    }
    if (t->hasIndexObject()) {
        indexPoiPostalCode = t->getPostalCode();
        indexPoiName = t->getIndexObjectName();
        indexPoiType = t->getIndexObjectType();
    }
    GeoPointF at{};
    // A target without a position leaves 0 and 0 from clear, which reads as "not set" everywhere
    // else.
    if (t->getPosition(at)) {
        x = at.x;
        y = at.y;
    }
    GeoPointF city{};
    if (t->getCityPosition(city)) {
        cityX = city.x;
        cityY = city.y;
    }
    return true;
}

// Writes 17 fields, each closed by a bar, in the order parseLine indexes them from 0 to 16. Fields
// 6 and 7 serve two purposes: with an index POI type set they carry the POI's postal code and
// name, otherwise those of the street. Field 13, the type, tells a reader which it is.
std::wstring StoredTargetRecord::formatLine() {
    const bool poi = indexPoiType != -1;
    std::wstring line;
    line += Field(label);
    line += Field(note);
    line += Number(countryId, countryId == 0);
    line += Number(federalStateId, federalStateId == 0);
    line += Field(cityPostalCode);
    line += Field(cityName);
    line += Field(poi ? indexPoiPostalCode : streetPostalCode);
    line += Field(poi ? indexPoiName : streetName);
    line += Field(houseNumber);
    line += Field(mapPoiPostalCode);
    line += Field(mapPoiName);
    line += Pair(x, y);
    line += Number(indexPoiType, !poi);
    line += Field(geoStreetName);
    line += Pair(cityX, cityY);
    return line;
}

// Reads a line of the current form, one of 15 fields without the city position, or the older form.
// The record is changed only once at least 15 fields have been found, so a false answer leaves it
// as it was.
bool StoredTargetRecord::parseLine(const std::wstring& line) {
    std::wstring copy = line;
    std::size_t bars = 0;
    for (wchar_t c : line) {
        bars += c == L'|' ? 1 : 0;
    }
    if (bars != 0 && bars != 15 && bars != kFieldCount) {
        // The older 13-field form: no federal state after field 3 and no geographic street
        // name after field 13. The two fields go in after those bars of the line as read.
        std::wstring widened;
        std::size_t seen = 0;
        for (wchar_t c : line) {
            widened += c;
            if (c == L'|') {
                ++seen;
                // The bars counted are those of the line as read, not the inserted ones. An older
                // line with 13 bars thus gets a federal state as field 3 and a street name as
                // field 14, which makes 15 fields.
                if (seen == 3 || seen == 13) {
                    widened += L"-|";
                }
            }
        }
        copy = std::move(widened);
    }
    // Split as the C library's tokenizer does: runs of bars are one separator, so empty
    // fields are skipped.
    std::vector<std::wstring> fields;
    std::size_t i = 0;
    // Stops at the field limit, so anything further on the line is ignored. "a||b|" splits into
    // just "a" and "b", which is why unset fields are written as "-".
    while (i < copy.size() && fields.size() < kFieldCount) {
        while (i < copy.size() && copy[i] == L'|') {
            ++i;
        }
        if (i == copy.size()) {
            break;
        }
        const std::size_t end = copy.find(L'|', i);
        fields.push_back(copy.substr(i, end == std::wstring::npos ? std::wstring::npos : end - i));
        i = end == std::wstring::npos ? copy.size() : end;
    }
    if (fields.size() < 15) {
        return false;
    }
    // Read ahead of its turn because it decides where fields 6 and 7 go. "-" must be tested for,
    // as _wtol would make it 0, a type of its own.
    const std::int32_t type = fields[13] == L"-" ? -1 : _wtol(fields[13].c_str());
    const float fieldY = FloatOf(fields[12]);
    label = TextOf(fields[0]);
    note = TextOf(fields[1]);
    countryId = static_cast<std::uint32_t>(_wtol(fields[2].c_str()));
    federalStateId = static_cast<std::uint16_t>(_wtol(fields[3].c_str()));
    cityPostalCode = TextOf(fields[4]);
    cityName = TextOf(fields[5]);
    if (type == -1) {
        streetPostalCode = TextOf(fields[6]);
        streetName = TextOf(fields[7]);
    } else {
        indexPoiType = type;
        indexPoiPostalCode = TextOf(fields[6]);
        indexPoiName = TextOf(fields[7]);
    }
    houseNumber = TextOf(fields[8]);
    mapPoiPostalCode = TextOf(fields[9]);
    mapPoiName = TextOf(fields[10]);
    // A missing y makes x count as missing too.
    x = fields[12] == L"-" ? 0.0f : FloatOf(fields[11]);
    y = fieldY;
    geoStreetName = TextOf(fields[14]);
    // A line of 15 fields ends before the city position. It stays 0, which equals takes as
    // unknown.
    const bool cityPoint = fields.size() >= kFieldCount && fields[16] != L"-";
    cityX = cityPoint ? FloatOf(fields[15]) : 0.0f;
    cityY = cityPoint ? FloatOf(fields[16]) : 0.0f;
    return true;
}

// Joins street and house number in the order of the country: "12 Main St" where numbers come
// first, "Main St 12" elsewhere. In the first group, with exitForm, a bracketed name such as
// "[A5]" becomes "Exit A5".
std::wstring StoredTargetRecord::StreetLine(bool exitForm) const {
    const std::wstring& street = !geoStreetName.empty() ? geoStreetName : streetName;
    if (!UsesNumberFirst(countryId)) {
        return houseNumber.empty() ? street : street + L" " + houseNumber;
    }
    std::wstring line = houseNumber.empty() ? std::wstring() : houseNumber + L" ";
    if (exitForm && Bracketed(street)) {
        return line + L"Exit " + street.substr(1, street.size() - 2);
    }
    return line + street;
}

// The short text. A label stands alone; otherwise the city comes first, followed by the street if
// there is one, else the index POI, else the coordinates if both are set.
std::wstring StoredTargetRecord::getDisplayText(bool multiLine) {
    const std::wstring separator = multiLine ? L"\r\n" : L", ";
    if (!label.empty()) {
        return label;
    }
    if (streetName.empty() && geoStreetName.empty()) {
        if (!indexPoiName.empty()) {
            return cityName + separator + indexPoiName;
        }
        if (static_cast<double>(x) != 0.0 && static_cast<double>(y) != 0.0) {
            return cityName + separator + PointText(x, y);
        }
        return cityName;
    }
    return cityName + separator + StreetLine(true);
}

// The long text: unlike getDisplayText it puts the label in front of the address instead of
// replacing it. With label "Home", postal code "12345", city "Town" and street "Main St 12" it
// reads "Home, 12345 Town, Main St 12" in a country that does not write numbers first.
std::wstring StoredTargetRecord::getDetailText(bool multiLine) {
    const std::wstring separator = multiLine ? L"\r\n" : L", ";
    std::wstring text;
    if (!label.empty()) {
        text += label + separator;
    }
    // The most specific postal code that is set wins: index POI, then map POI, then street, then
    // city.
    const std::wstring& postal = !indexPoiPostalCode.empty() ? indexPoiPostalCode
                                 : !mapPoiPostalCode.empty() ? mapPoiPostalCode
                                 : !streetPostalCode.empty() ? streetPostalCode
                                                             : cityPostalCode;
    if (UsesNumberFirst(countryId)) {
        text += cityName;
        if (!postal.empty()) {
            text += L" " + postal;
        }
    } else {
        if (!postal.empty()) {
            text += postal + L" ";
        }
        text += cityName;
    }
    // An index POI takes the place of the street, so neither the street nor a map POI is added
    // after it. A map POI name appears only behind a street.
    if (!indexPoiName.empty()) {
        return text + separator + indexPoiName;
    }
    if (streetName.empty() && geoStreetName.empty()) {
        if (static_cast<double>(x) != 0.0 && static_cast<double>(y) != 0.0) {
            text += separator + PointText(x, y);
        }
        return text;
    }
    // StreetLine gives the exit form only for the countries that write numbers first.
    text += separator + StreetLine(true);
    if (!mapPoiName.empty()) {
        text += separator + mapPoiName;
    }
    return text;
}

// A tolerant comparison: ids of 0 and empty street, number or POI names match anything, while the
// city name and the position must be exactly equal. The same non-empty label settles it at once,
// whatever the addresses say.
bool StoredTargetRecord::equals(const StoredTargetRecord& b) {
    if (!label.empty() && label == b.label) {
        return true;
    }
    if ((countryId != 0 && b.countryId != 0 && countryId != b.countryId) ||
        (federalStateId != 0 && b.federalStateId != 0 && federalStateId != b.federalStateId)) {
        return false;
    }
    if (cityName != b.cityName || BothSetAndDiffer(streetName, b.streetName) ||
        BothSetAndDiffer(houseNumber, b.houseNumber) ||
        BothSetAndDiffer(mapPoiName, b.mapPoiName) ||
        BothSetAndDiffer(indexPoiName, b.indexPoiName)) {
        return false;
    }
    if (x != b.x || y != b.y) {
        return false;
    }
    // The geographic street names add nothing here: labels, address parts and positions
    // have matched, and the city positions decide.
    if ((cityX == 0.0f && cityY == 0.0f) || (b.cityX == 0.0f && b.cityY == 0.0f)) {
        return true;
    }
    return cityX == b.cityX && cityY == b.cityY;
}

// Stricter than equals: a street, number or POI name set on one side only makes the targets
// different. The answer also tells a match by label from one by address and position. Country and
// federal state ids of 0 still match any.
int StoredTargetRecord::matchStoredTarget(StoredTargetHandle handle) {
    const StoredTargetRecord* b = handle.get();
    if (b == nullptr) {
        return kDifferent;
    }
    if (b->cityName.empty()) {
        // Without a city only the same position is the same target.
        return x == b->x && y == b->y ? kSameTarget : kDifferent;
    }
    if (!label.empty() && label == b->label) {
        return kSameLabel;
    }
    if ((countryId != 0 && b->countryId != 0 && countryId != b->countryId) ||
        (federalStateId != 0 && b->federalStateId != 0 && federalStateId != b->federalStateId)) {
        return kDifferent;
    }
    if (cityName != b->cityName || streetName != b->streetName || houseNumber != b->houseNumber ||
        mapPoiName != b->mapPoiName || indexPoiName != b->indexPoiName) {
        return kDifferent;
    }
    return x == b->x && y == b->y ? kSameTarget : kDifferent;
}

// The counterpart of matchStoredTarget for a live target. Positions may differ here by less than
// the tolerance on each axis, instead of having to be equal.
int StoredTargetRecord::matchTarget(TargetHandle handle) {
    TargetImpl* t = handle.get();
    if (t == nullptr) {
        return kDifferent;
    }
    GeoPointF at{};
    // A target without a position is never at the same place, so only an equal label can still
    // match it.
    const bool placed = t->getPosition(at);
    const bool samePosition =
        placed && at.x < x + kSamePositionTolerance && at.x > x - kSamePositionTolerance &&
        at.y < y + kSamePositionTolerance && at.y > y - kSamePositionTolerance;
    if (!t->hasCity()) {
        // Without a city only the same position is the same target.
        return samePosition ? kSameTarget : kDifferent;
    }
    if (!label.empty() && label == t->getLabel()) {
        return kSameLabel;
    }
    const std::uint32_t country = t->getCountryId();
    const std::uint32_t state = t->getFederalStateId() & 0xFFFFu;
    if ((countryId != 0 && country != 0 && countryId != country) ||
        (federalStateId != 0 && state != 0 && federalStateId != state)) {
        return kDifferent;
    }
    if (cityName != t->getCityName()) {
        return kDifferent;
    }
    const std::wstring street = t->hasStreet()         ? t->getStreetName(true)
                                : t->hasStreetObject() ? t->getStreetObjectName()
                                                       : std::wstring();
    if (streetName != street) {
        return kDifferent;
    }
    // A part the target lacks is compared as an empty text, which is how the record keeps a
    // missing part. A number on one side only therefore makes them different.
    if (houseNumber != (t->hasHouseNumberObject() ? t->getHouseNumber() : std::wstring()) ||
        mapPoiName != (t->hasMapPoi() ? t->getMapPoiName() : std::wstring()) ||
        indexPoiName != (t->hasIndexObject() ? t->getIndexObjectName() : std::wstring())) {
        return kDifferent;
    }
    return samePosition ? kSameTarget : kDifferent;
}

// Empties the target first, so it does not keep its old content even when nothing is found.
int StoredTargetRecord::fillTarget(TargetHandle handle, bool takeFirst) {
    TargetImpl* t = handle.get();
    if (t == nullptr) {
        return kNothingFound;
    }
    t->clear();
    StreetIndexPtr index;
    if (core_ != nullptr) {
        core_->getStreetIndex(index);
    }
    if (!index) {
        return kNothingFound;
    }
    const SearchScope saved = index->GetSearchScope();
    // An index can only have come from core_, so core_ is not null here.
    int answer = TargetFiller(*this, *core_, *t, index, takeFirst).Run();
    // The index is shared through the core, so the search scope found on entry is put back
    // whatever the filler answered.
    index->SetSearchScope(saved);
    // Only a record without a city name gets this second chance. A named city that was not found
    // stays kNothingFound.
    if (answer == kNothingFound && cityName.empty() && countryId != 0 &&
        static_cast<double>(x) != 0.0 && static_cast<double>(y) != 0.0) {
        // A stored point in a country that the open map places in no city (as a route file
        // keeps one): its country and position, so that the stored target is not lost.
        t->clear();
        t->setCountry(countryId);
        t->setFederalState(federalStateId);
        t->setCoordinates(GeoPointF{x, y});
        t->setLabel(label);
        t->setNote(note);
        // The answer depends on whether the target really holds a country after setCountry.
        answer = t->hasCountry() ? kFilled : kNothingFound;
    }
    return answer;
}
