#include "addressindex/RectStreetSource.h"

#include "addressindex/SearchResultList.h"
#include "addressindex/StreetNameSource.h"
#include "tests/support/addressindex/StreetIndexMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Long Street runs east in four touching segments A to D, E leaves A to the south, and a
// far piece of the same name lies further east; North Lane/~Long Street meets A. Labelled
// segments (attribute 0x4000) are the candidates: A, C, the far piece and the other
// streets.
const std::string kStreets = std::string(R"(
road "Long Street" type 1010 attr 0x4000 : 13.3810 52.5310, 13.3850 52.5310
road "Long Street" type 1010 : 13.3850 52.5310, 13.3890 52.5310
road "Long Street" type 1010 attr 0x4000 : 13.3890 52.5310, 13.3930 52.5310
road "Long Street" type 1010 : 13.3930 52.5310, 13.3970 52.5310
road "Long Street" type 1010 : 13.3810 52.5310, 13.3810 52.5290
road "Long Street" type 1010 attr 0x4000 : 13.4300 52.5310, 13.4340 52.5310
road "North Lane/~Long Street" type 1010 attr 0x4000 : 13.3810 52.5310, 13.3810 52.5350
road "Longer Street" type 1010 attr 0x4000 : 13.3850 52.5310, 13.3850 52.5330
road "Lindenweg" type 1010 attr 0x4000 : 13.3700 52.5320, 13.3750 52.5320
road "Mill Lane/~Long Street" type 1010 attr 0x4000 : 13.4200 52.5350, 13.4200 52.5380
)") + "road \"M\xc3\xbcller Street\" type 1010 attr 0x4000 : 13.3700 52.5300, 13.3750 52.5300\n";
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
        if (street.get() == nullptr) {
            ADD_FAILURE() << "a current result that is empty";
            break;
        }
        auto* list = static_cast<SearchResultList*>(street.get());
        out.push_back({street->GetName(), list->ObjectId(), street->GetSegmentIds()});
        source.Next();
    }
    SearchResultPtr none;
    source.GetCurrent(none);
    EXPECT_EQ(none.get(), nullptr) << "no current result after the last";
    return out;
}

class RectStreetSourceTest : public ::testing::Test {
protected:
    RectStreetSourceTest() : map_({}, 0, kStreets) {}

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

    SearchRequest Request(const wchar_t* text, std::uint32_t mode = SearchScope::kPrefixMatches) {
        SearchRequest r(GeoRect{13360000, 52520000, 13440000, 52540000}, SearchScope{},
                        SearchRequest::kStreets);
        r.name = text;
        r.scope.matchMode = mode;
        return r;
    }

    StreetIndexMap map_;
};

TEST_F(RectStreetSourceTest, EquallyNamedNeighboursComeOutAsOneStreet) {
    RectStreetSource source(&map_.Module(), Request(L"long"));
    const std::vector<Found> found = Drain(source);
    ASSERT_GE(found.size(), 3u);

    std::vector<std::uint32_t> street{Id("Long Street", 0), Id("Long Street", 1),
                                      Id("Long Street", 2), Id("Long Street", 3),
                                      Id("Long Street", 4), Id("North Lane/~Long Street", 0)};
    std::sort(street.begin(), street.end());
    EXPECT_EQ(found[0].name, L"Long Street");
    EXPECT_EQ(found[0].segments, street);

    bool far = false;
    bool longer = false;
    for (std::size_t i = 1; i < found.size(); ++i) {
        EXPECT_FALSE(std::binary_search(street.begin(), street.end(), found[i].id))
            << "a segment of the first street came out again: " << found[i].id;
        far = far || found[i].id == Id("Long Street", 5);
        longer = longer || found[i].name == L"Longer Street";
    }
    EXPECT_TRUE(far) << "the far piece of the same name is a street of its own";
    EXPECT_TRUE(longer);
    for (const Found& f : found) {
        EXPECT_EQ(f.name.compare(0, 4, L"Long"), 0);
    }
}

TEST_F(RectStreetSourceTest, StreetTypedWithoutItsUmlautAndWithItsSpellingVariant) {
    struct Case {
        const wchar_t* text;
        std::uint32_t mode;
        bool found;
    };
    const std::vector<Case> cases = {
        {L"", SearchScope::kPrefixMatches, true},
        {L"muller", SearchScope::kPrefixMatches, true},
        {L"mueller", SearchScope::kPrefixMatches, false},
        {L"mueller", SearchScope::kVariantMatches, true},
        {L"street", SearchScope::kVariantMatches, false},
        {L"ler street", SearchScope::kInnerMatches, true},
    };
    for (const Case& c : cases) {
        RectStreetSource source(&map_.Module(), Request(c.text, c.mode));
        const std::vector<Found> found = Drain(source);
        const auto hits = std::count_if(found.begin(), found.end(), [](const Found& f) {
            return f.name == L"M\xFCller Street";
        });
        const bool hit = hits != 0;
        EXPECT_LE(hits, 1) << "one street, given out once";
        EXPECT_EQ(hit, c.found) << std::string(c.text, c.text + wcslen(c.text)) << " mode "
                                << c.mode;
    }
}

TEST_F(RectStreetSourceTest, SourceStaysUsableWhenTheNextSearchReplacesTheCandidates) {
    std::vector<Found> alone;
    {
        RectStreetSource reference(&map_.Module(), Request(L"l"));
        alone = Drain(reference);
    }
    ASSERT_GE(alone.size(), 3u);

    // A source read after a search of another area (which gathers other candidates into
    // the module) and a reset of the module's street set gives what it gave alone.
    map_.Module().ResetStreetSet();
    RectStreetSource first(&map_.Module(), Request(L"l"));
    SearchRequest elsewhere = Request(L"");
    elsewhere.rectangle = GeoRect{13369000, 52529000, 13376000, 52533000};
    RectStreetSource second(&map_.Module(), elsewhere);
    map_.Module().ResetStreetSet();
    const std::vector<Found> later = Drain(first);
    ASSERT_EQ(later.size(), alone.size());
    for (std::size_t i = 0; i < later.size(); ++i) {
        EXPECT_EQ(later[i].name, alone[i].name) << i;
        EXPECT_EQ(later[i].id, alone[i].id) << i;
        EXPECT_EQ(later[i].segments, alone[i].segments) << i;
    }
    const std::vector<Found> other = Drain(second);
    ASSERT_EQ(other.size(), 2u) << "the second area holds Müller Street and Lindenweg";
}

TEST_F(RectStreetSourceTest, StreetNamesGroupEquallyNamedCandidatesIntoOneResult) {
    SearchRequest request = Request(L"long");
    request.kind = SearchRequest::kStreetNames;
    request.postalCode = L"12345";
    StreetNameSource source(&map_.Module(), request, 77);
    ASSERT_TRUE(source.HasCurrent());
    NameResultPtr result;
    source.GetCurrent(result);
    ASSERT_NE(result.get(), nullptr);
    EXPECT_EQ(result->GetName(), L"Long Street");
    EXPECT_EQ(result->GetPostalCodeFilter(), L"12345");
    EXPECT_EQ(result->GetAreaId(), 77u);
    std::vector<std::uint32_t> starts = result->GetStartIds();
    std::sort(starts.begin(), starts.end());
    std::vector<std::uint32_t> expected{Id("North Lane/~Long Street", 0),
                                        Id("Mill Lane/~Long Street", 0)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(starts, expected) << "only the parts after a tilde are street names";
    EXPECT_FALSE(source.Next());
    EXPECT_FALSE(source.HasCurrent());
    NameResultPtr none;
    source.GetCurrent(none);
    EXPECT_EQ(none.get(), nullptr);

    request.name = L"xyz";
    StreetNameSource nothing(&map_.Module(), request, StreetNameSource::kNoCity);
    EXPECT_FALSE(nothing.HasCurrent());
}

} // namespace
