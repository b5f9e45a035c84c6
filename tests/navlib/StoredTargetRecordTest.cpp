/*
 * Checks what a stored record can do without a map: reading and writing its line of fields
 * separated by "|", building its display texts and comparing itself with others. The records are
 * made with a null core, so none of these operations may depend on one. A line holds up to 17
 * fields, with "-" for an empty one, and shorter forms are read as well. Reading and writing are
 * tested against each other, so a change to the field order or the escaping has to be made on both
 * sides.
 */
#include "navlib/StoredTargetRecord.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A record of every field, as the favourites list keeps one.
StoredTargetRecord Full() {
    // The three postal codes differ, as do the street name and the geographic street name, so a
    // text built from this record shows which of them was preferred. The index point of interest
    // stays empty, because on a line it would occupy the same fields as the street.
    StoredTargetRecord r(nullptr);
    r.label = L"Home";
    r.note = L"Back door";
    r.countryId = 49;
    r.federalStateId = 3;
    r.cityPostalCode = L"12345";
    r.cityName = L"Bramwick";
    r.streetPostalCode = L"12346";
    r.streetName = L"Main Street";
    r.houseNumber = L"7a";
    r.mapPoiPostalCode = L"12347";
    r.mapPoiName = L"Town Hall";
    r.x = 13.40500f;
    r.y = 52.50100f;
    r.geoStreetName = L"Main St";
    r.cityX = 13.42f;
    r.cityY = 52.515f;
    return r;
}

TEST(StoredTargetRecordTest, LineForms) {
    struct Case {
        const wchar_t* line;
        bool read;
        std::wstring label{}, city{}, street{}, indexPoi{}, geoStreet{};
        std::uint32_t country = 0;
        std::uint16_t state = 0;
        float x = 0.0f, y = 0.0f, cityX = 0.0f, cityY = 0.0f;
        std::int32_t type = 0;
    };
    // Counted from 1, the full form has the country in field 3, the state in 4, the city in 6, the
    // street in 8, the position in 12 and 13, the type in 14 and the geographic street in 15. In
    // the 13-field form the missing state moves everything after the country forward by one, so
    // the city is read from field 5. Where no type is given, the expected value is -1.
    const Case cases[] = {
        // The 17-field form, with the newline the file reader keeps.
        {L"Home|-|49|3|12345|Bramwick|-|Main Street|7|-|-|13.40500|52.50100|-|Main St|13.42000|"
         L"52.51500|\n",
         true, L"Home", L"Bramwick", L"Main Street", L"", L"Main St", 49, 3, 13.405f, 52.501f,
         13.42f, 52.515f, -1},
        // The 15-field form: no city position.
        {L"-|-|49|3|-|Bramwick|-|Main Street|-|-|-|13.40500|52.50100|-|-|\n", true, L"",
         L"Bramwick", L"Main Street", L"", L"", 49, 3, 13.405f, 52.501f, 0.0f, 0.0f, -1},
        // The 13-field form: no federal state, no geographic street name.
        {L"-|-|49|-|Bramwick|-|Main Street|-|-|-|13.40500|52.50100|-|", true, L"", L"Bramwick",
         L"Main Street", L"", L"", 49, 0, 13.405f, 52.501f, 0.0f, 0.0f, -1},
        // A type in field 14: fields 7 and 8 are the index point of interest.
        {L"-|-|49|3|-|Bramwick|12345|Bramwick Station|-|-|-|13.44000|52.50500|7010|-|-|-|", true,
         L"", L"Bramwick", L"", L"Bramwick Station", L"", 49, 3, 13.44f, 52.505f, 0.0f, 0.0f, 7010},
        // A number in field 12 with "-" in field 13 is no position.
        {L"-|-|49|3|-|Bramwick|-|Main Street|-|-|-|13.40500|-|-|-|-|-|", true, L"", L"Bramwick",
         L"Main Street", L"", L"", 49, 3, 0.0f, 0.0f, 0.0f, 0.0f, -1},
        // A single hyphen is an empty label; text fields are trimmed.
        {L"-|  Mill  |7|-|-|Ashby|-|-|-|-|-|13.30000|52.40000|-|-|-|-|", true, L"", L"Ashby", L"",
         L"", L"", 7, 0, 13.3f, 52.4f, 0.0f, 0.0f, -1},
        // Fewer than 15 fields.
        {L"Home|-|49|3|12345|Bramwick|", false, L"", L"", L"", L"", L"", 0, 0, 0, 0, 0, 0, -1},
        {L"", false, L"", L"", L"", L"", L"", 0, 0, 0, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        StoredTargetRecord r(nullptr);
        // A marker for both outcomes: a line that is read must replace it, and a refused line must
        // leave the record as it was.
        r.cityName = L"unchanged";
        ASSERT_EQ(r.parseLine(c.line), c.read);
        if (!c.read) {
            EXPECT_EQ(r.cityName, L"unchanged");
            // The remaining columns of a refused case are mere fillers and would not match an
            // untouched record.
            continue;
        }
        EXPECT_EQ(r.label, c.label);
        EXPECT_EQ(r.cityName, c.city);
        EXPECT_EQ(r.streetName, c.street);
        EXPECT_EQ(r.indexPoiName, c.indexPoi);
        EXPECT_EQ(r.geoStreetName, c.geoStreet);
        EXPECT_EQ(r.countryId, c.country);
        EXPECT_EQ(r.federalStateId, c.state);
        EXPECT_FLOAT_EQ(r.x, c.x);
        EXPECT_FLOAT_EQ(r.y, c.y);
        EXPECT_FLOAT_EQ(r.cityX, c.cityX);
        EXPECT_FLOAT_EQ(r.cityY, c.cityY);
        EXPECT_EQ(r.indexPoiType, c.type);
    }
}

TEST(StoredTargetRecordTest, AClearedRecordIsSeventeenHyphens) {
    StoredTargetRecord r(nullptr);
    std::wstring expected;
    // Numbers that are zero have to come out as hyphens too, not as "0" or "0.00000".
    for (int i = 0; i < StoredTargetRecord::kFieldCount; ++i) {
        expected += L"-|";
    }
    EXPECT_EQ(r.formatLine(), expected);
}

TEST(StoredTargetRecordTest, LinesReadBackAsWritten) {
    // A line with a type must be written back into fields 7 and 8 as a point of interest and not
    // as a street, with five decimals, so that the text is identical to what was read.
    StoredTargetRecord poi(nullptr);
    ASSERT_TRUE(poi.parseLine(L"-|-|49|3|-|Bramwick|12345|Bramwick Station|-|-|-|13.44000|"
                              L"52.50500|7010|-|-|-|"));
    EXPECT_EQ(poi.formatLine(), L"-|-|49|3|-|Bramwick|12345|Bramwick Station|-|-|-|13.44000|"
                                L"52.50500|7010|-|-|-|");

    // Separators, line breaks and the escape character typed into texts survive the line.
    StoredTargetRecord full = Full();
    // A raw "|" would add a field and a raw line break would end the record early, as each record
    // is one line of the file.
    full.label = L"Work | Office\r\nFloor 2";
    full.note = L"50% off\nat noon";
    // A street really named "-" looks like the sign for an empty field, so it needs its own
    // treatment to come back as "-" and not as empty.
    full.streetName = L"-";
    const std::wstring line = full.formatLine();
    EXPECT_EQ(line.find_first_of(L"\r\n"), std::wstring::npos);
    StoredTargetRecord back(nullptr);
    ASSERT_TRUE(back.parseLine(line + L"\n"));
    EXPECT_EQ(back.label, full.label);
    EXPECT_EQ(back.note, full.note);
    EXPECT_EQ(back.streetName, L"-");
    EXPECT_EQ(back.countryId, 49u);
    EXPECT_EQ(back.mapPoiName, L"Town Hall");
    EXPECT_EQ(back.geoStreetName, L"Main St");
    EXPECT_FLOAT_EQ(back.cityY, 52.515f);
    // Writing the record a second time gives the same line, which would fail if a text were
    // escaped twice or a value drifted between reading and writing.
    EXPECT_EQ(back.formatLine(), line);
}

TEST(StoredTargetRecordTest, DisplayAndDetailTexts) {
    struct Case {
        std::uint32_t country;
        const wchar_t* street;
        const wchar_t* houseNumber;
        bool multiLine;
        const wchar_t* display;
        const wchar_t* detail;
    };
    // The country decides the order. For 49 and 10 a bracketed street turns into "Exit ...", with
    // the house number in front and the postal code after the city. For 1 the brackets stay, the
    // house number follows the street and the postal code comes first. With multiLine the parts
    // are split by a line break in place of the comma.
    const Case cases[] = {
        {49, L"[A1 Nord]", L"10", false, L"X, 10 Exit A1 Nord", L"X 12345, 10 Exit A1 Nord"},
        {10, L"[A1 Nord]", L"", false, L"X, Exit A1 Nord", L"X 12345, Exit A1 Nord"},
        {1, L"[A1 Nord]", L"10", false, L"X, [A1 Nord] 10", L"12345 X, [A1 Nord] 10"},
        {1, L"Main Street", L"", true, L"X\r\nMain Street", L"12345 X\r\nMain Street"},
        // No street: the position.
        {1, L"", L"", true, L"X\r\n8.5000 / 47.2500", L"12345 X\r\n8.5000 / 47.2500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        StoredTargetRecord r(nullptr);
        r.countryId = c.country;
        r.cityPostalCode = L"12345";
        r.cityName = L"X";
        r.streetName = c.street;
        r.houseNumber = c.houseNumber;
        // These values are exact in binary, so the four printed decimals do not hang on rounding.
        r.x = 8.5f;
        r.y = 47.25f;
        EXPECT_EQ(r.getDisplayText(c.multiLine), c.display);
        EXPECT_EQ(r.getDetailText(c.multiLine), c.detail);
    }
    StoredTargetRecord labelled = Full();
    // A label replaces the whole address in the display text, while the detail text puts it in
    // front of the address.
    EXPECT_EQ(labelled.getDisplayText(false), L"Home");
    // The first postal code of the point of interest, map object, street and city.
    EXPECT_EQ(labelled.getDetailText(false), L"Home, Bramwick 12347, 7a Main St, Town Hall");
}

TEST(StoredTargetRecordTest, EqualityAndMatches) {
    StoredTargetRecord a = Full();
    StoredTargetRecord b(nullptr);
    b.label = L"Home";
    // Everything else in b is empty, so an equal label alone is enough.
    EXPECT_TRUE(a.equals(b)); // equal labels decide

    StoredTargetRecord c = Full();
    c.label = L"Other";
    // Zero means that the city position is unknown, as in lines of the older forms, and must not
    // count as a difference.
    c.cityX = c.cityY = 0.0f;
    EXPECT_TRUE(a.equals(c)); // equal parts and positions, one without city position
    // A shift of 0.001 degrees in x is already too much, although every name still agrees.
    c.x += 0.001f;
    EXPECT_FALSE(a.equals(c));

    const StoredTargetRecord copy = Full();
    EXPECT_EQ(a.matchStoredTarget(StoredTargetRecord::Make(nullptr)),
              StoredTargetRecord::kDifferent); // no city, elsewhere
    // From here the same candidate is changed step by step, and each result builds on the previous
    // change: first the label matches, then only the address does, then not even that. The label
    // is judged first, so an identical record gives kSameLabel and not kSameTarget.
    StoredTargetHandle same = StoredTargetRecord::Make(nullptr);
    *same = copy;
    EXPECT_EQ(a.matchStoredTarget(same), StoredTargetRecord::kSameLabel);
    same->label = L"Elsewhere";
    EXPECT_EQ(a.matchStoredTarget(same), StoredTargetRecord::kSameTarget);
    same->houseNumber = L"9";
    EXPECT_EQ(a.matchStoredTarget(same), StoredTargetRecord::kDifferent);
    // A candidate without a city is the same target only at the same position.
    StoredTargetHandle noCity = StoredTargetRecord::Make(nullptr);
    // The position is copied and not typed in again, so both floats are identical. The label stays
    // empty, which keeps kSameLabel out of the picture.
    noCity->x = a.x;
    noCity->y = a.y;
    EXPECT_EQ(a.matchStoredTarget(noCity), StoredTargetRecord::kSameTarget);
}

} // namespace
