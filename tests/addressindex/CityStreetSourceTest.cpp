#include "addressindex/CityStreetSource.h"

#include "addressindex/NamedEntryOrdering.h"
#include "addressindex/SearchResultList.h"
#include "tests/support/addressindex/StreetIndexMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Long Street: A and C labelled (candidates), B between them, and a far piece.
const char* const kStreets = R"(
road "Long Street" type 1010 attr 0x4000 : 13.3810 52.5310, 13.3850 52.5310
road "Long Street" type 1010 : 13.3850 52.5310, 13.3890 52.5310
road "Long Street" type 1010 attr 0x4000 : 13.3890 52.5310, 13.3930 52.5310
road "Long Street" type 1010 attr 0x4000 : 13.4300 52.5310, 13.4340 52.5310
road "Longer Street" type 1010 attr 0x4000 : 13.3850 52.5310, 13.3850 52.5330
)";

const GeoRect kCity{13370000, 52520000, 13440000, 52540000};

NameEntry Street(const wchar_t* name, std::uint32_t id) {
    NameEntry e;
    e.name = name;
    e.objectId = id;
    e.typeCode = 1010;
    return e;
}

struct Found {
    std::wstring name;
    std::uint32_t id;
    std::vector<std::uint32_t> segments;
};

std::vector<Found> Drain(IResultSource& source) {
    std::vector<Found> out;
    for (int guard = 0; source.HasCurrent() && guard < 100; ++guard) {
        SearchResultPtr street;
        source.GetCurrent(street);
        auto* list = static_cast<SearchResultList*>(street.get());
        out.push_back({street->GetName(), list->ObjectId(), street->GetSegmentIds()});
        source.Next();
    }
    return out;
}

std::vector<std::uint32_t> Ids(const std::vector<Found>& found) {
    std::vector<std::uint32_t> ids;
    for (const Found& f : found) {
        ids.push_back(f.id);
    }
    return ids;
}

class CityStreetSourceTest : public ::testing::Test {
protected:
    CityStreetSourceTest() : map_({}, 0, kStreets) {}

    // The module's street set as "ExStreet.stre" loads a city: for the city's rectangle.
    void LoadCity(std::vector<NameEntry> streets) {
        SortCandidates(streets);
        StreetSet& set = map_.Module().StreetSetToChange();
        set.Clear();
        set.rectangle = kCity;
        set.streets = std::move(streets);
    }

    SearchRequest Request(const wchar_t* text, std::uint32_t mode) {
        SearchRequest r(kCity, SearchScope{}, SearchRequest::kStreets);
        r.name = text;
        r.scope.matchMode = mode;
        return r;
    }

    std::uint32_t Id(const std::string& name, int nth) const {
        const auto& objects = map_.Map().Town().objects;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (objects[i].name == name && nth-- == 0) {
                return map_.Map().IdOf(i, 0);
            }
        }
        ADD_FAILURE() << "no object " << name;
        return 0;
    }

    StreetIndexMap map_;
};

TEST_F(CityStreetSourceTest, PassesFollowTheNameMatchMode) {
    using Ids32 = std::vector<std::uint32_t>;
    struct Case {
        const wchar_t* text;
        std::uint32_t mode;
        Ids32 expected;
    };
    const std::vector<Case> cases = {
        // Prefix matches, then spelling variants, then inner matches.
        {L"m\xFCll", 0, {3, 5}},
        {L"m\xFCll", 1, {3, 5, 2}},
        {L"m\xFCll", 2, {3, 5, 2, 4}},
        // Typed with the letter pair: its folded form ends pass 0 and stands for the
        // variants; the inner pass looks for the typed text again.
        {L"muell", 0, {2}},
        {L"muell", 1, {2, 3, 5}},
        {L"muell", 2, {2, 3, 5, 4}},
        {L"", 2, {4, 1, 2, 3, 5}},
        {L"xyz", 2, {}},
    };
    for (const Case& c : cases) {
        LoadCity({Street(L"Lindenweg", 1), Street(L"Muellerweg", 2),
                  Street(L"M\xFCllerstra\xDF"
                         L"e",
                         3),
                  Street(L"Am M\xFCllerhof", 4),
                  Street(L"M\xFCllerstra\xDF"
                         L"e",
                         5)});
        CityStreetSource source(&map_.Module(), Request(c.text, c.mode), 900, true);
        EXPECT_EQ(Ids(Drain(source)), c.expected)
            << std::string(c.text, c.text + wcslen(c.text)) << " mode " << c.mode;
        SearchResultPtr none;
        source.GetCurrent(none);
        EXPECT_EQ(none.get(), nullptr);
    }
}

TEST_F(CityStreetSourceTest, CityOutsideTheStreetFileCollectsEqualNamesIntoOneStreet) {
    const std::uint32_t a = Id("Long Street", 0);
    const std::uint32_t b = Id("Long Street", 1);
    const std::uint32_t c = Id("Long Street", 2);
    const std::uint32_t far = Id("Long Street", 3);
    LoadCity({Street(L"Long Street", a), Street(L"Long Street", c), Street(L"Long Street", far),
              Street(L"Longer Street", Id("Longer Street", 0))});
    CityStreetSource source(&map_.Module(), Request(L"long", 0), 0xFFFFFFFFu, false);
    const std::vector<Found> found = Drain(source);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].id, a);
    EXPECT_TRUE(std::binary_search(found[0].segments.begin(), found[0].segments.end(), b));
    EXPECT_TRUE(std::binary_search(found[0].segments.begin(), found[0].segments.end(), c));
    EXPECT_EQ(found[1].id, far) << "C was collected with A and is passed over";
    EXPECT_EQ(found[1].name, L"Long Street");
    EXPECT_EQ(found[2].name, L"Longer Street");
}

TEST_F(CityStreetSourceTest, SourceKeepsItsCityWhenTheNextSearchLoadsAnother) {
    LoadCity({Street(L"Lindenweg", 1), Street(L"Linienstrasse", 2)});
    CityStreetSource first(&map_.Module(), Request(L"lin", 0), 900, true);
    LoadCity({Street(L"Ahornweg", 7)});
    map_.Module().ResetStreetSet();
    EXPECT_EQ(Ids(Drain(first)), (std::vector<std::uint32_t>{1, 2}));
}

} // namespace
