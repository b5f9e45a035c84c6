/*
 * Turns stored records into targets on a small fixture map and checks the result code, the
 * questions asked on the way and what the target then holds. Each case builds a fresh record and
 * target and connects a ChoiceListener before fillTarget runs, since the question is raised and
 * answered inside that call. The answer travels back through a pointer in the question. The
 * takeFirst argument decides whether several equal names lead to a question or to the first
 * candidate.
 */
#include "navlib/StoredTargetRecord.h"

#include "navlib/TargetImpl.h"
#include "navlib/records/AddressRecord.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/navlib/TownCore.h"
#include "tools/writers/addressindex/FixtureAddressWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Place objects of the towns; two streets of one name in one town, in its two postal areas;
// two towns of one name (the second one listed under the
// first one's name as well); and a country far away where
// one track starts 0.54 degrees from the only place there and another 0.58 degrees from it.
const char kTownExtras[] = R"(
poi "Bramwick" type 5 letter t attr 0x1 : 13.4200 52.5150
poi "Eastfield" type 5 letter t attr 0x1 : 13.4900 52.5150
road "Brook Lane" type 1004 houses 1-9 2-10 : 13.3900 52.5200, 13.3950 52.5200
road "Brook Lane" type 1004 houses 1-9 2-10 : 13.4500 52.5300, 13.4550 52.5300
city "Ashford" in "Riverside" box 13.300 52.432 13.315 52.440
city "Ashford Two" in "Riverside" box 13.320 52.432 13.335 52.440
poi "Ashford" type 5 letter t attr 0x1 : 13.3075 52.4360
poi "Ashford Two" type 5 letter t attr 0x1 : 13.3275 52.4360
country "Farland" code 11 box 14.000 50.000 16.000 52.000
city "Farby" in "Farland" box 15.530 50.990 15.550 51.010
poi "Farby" type 5 letter t attr 0x1 : 15.5400 51.0000
road "Lone Track" type 1005 : 15.0000 51.0000, 15.0000 51.0010
road "Far Track" type 1005 : 14.9600 51.5000, 14.9600 51.5010
)";

// Answers the record's questions with a fixed index and keeps what was asked.
class ChoiceListener {
public:
    // The same answer is given to every question, whether or not it is a valid index; judging it
    // is left to fillTarget.
    explicit ChoiceListener(std::int32_t answer) : answer_(answer) {}
    // Runs within fillTarget, which waits for the index written through question->chosen. The
    // names are copied out so that they can be checked after the call, without relying on the
    // question's lifetime.
    void OnChoice(StoredTargetChoice* const& question) {
        kinds.push_back(question->kind);
        // Read before the answer overwrites it. The tests expect -1 here, so a question nobody
        // answers would carry the same value as one that is declined.
        presets.push_back(*question->chosen);
        std::vector<std::wstring> names;
        for (const AddressRecord& candidate : *question->candidates) {
            names.push_back(candidate.m_name);
        }
        candidates.push_back(names);
        *question->chosen = answer_;
    }
    vexo::ConnectionList& GetConnectionList() { return connections_; }

    std::vector<std::uint32_t> kinds;
    std::vector<std::int32_t> presets;
    std::vector<std::vector<std::wstring>> candidates;

private:
    std::int32_t answer_;
    vexo::ConnectionList connections_;
};

class StoredTargetFillTest : public ::testing::Test {
protected:
    // SecondAshford is static, so it can be handed over as a plain function while the fixture is
    // still being constructed.
    StoredTargetFillTest() : town(kTownExtras, SecondAshford) {}

    // The second town is listed under the first one's name too.
    static void SecondAshford(FixtureAddressWriter& address) {
        // Adds a second index entry spelled "Ashford" whose key belongs to "Ashford Two". Both
        // candidates then show the same name, yet choosing the second one gives a target in
        // "Ashford Two".
        const std::uint32_t place = address.Tables().AddCity(
            "Ashford", address.CityKey("Ashford Two") << 1, FixtureAddressWriter::kPlaceClass);
        // Country 49 is the one the records in these tests name; listed under another country, the
        // entry would not make their lookup ambiguous.
        address.Tables().AddCityOfCountry(49, "Ashford", place);
    }

    TownCore town;
};

RUVATO_THREADED_SUITE(StoredTargetFillTest);

TEST_F(StoredTargetFillTest, StoredTargetsBecomeTargetsOnTheFixtureMap) {
    ASSERT_TRUE(town.IsOpen());
    // Differs from -1 because -1 is a real answer that declines. The value serves only as a mark
    // for cases in which no question may come up.
    constexpr std::int32_t kNoQuestion = -2;
    // A false keepsPosition means only that the position goes unchecked, not that it must differ
    // from the record's.
    struct Case {
        const char* what;
        std::wstring city, street, houseNumber;
        float x, y;
        std::uint32_t country; // 0 for a point alone, as the map control makes it
        bool takeFirst;
        std::int32_t answer; // the listener's answer; kNoQuestion: nothing may be asked
        int result;
        std::wstring targetCity, targetStreet, targetHouseNumber, targetMapPoi;
        std::size_t asked;  // the candidates of the one question, each named as the city
        bool keepsPosition; // the target stands at the record's position
    };
    // A square of 1.1 degrees reaches 0.55 degrees to each side. From 15.00 the place at 15.54 is
    // 0.54 away and is found; from 14.96 it is 0.58 away and is not. The last two cases share that
    // second point: with country 0 nothing is found, while with a country the target is filled at
    // the bare position, without names. With two candidates the valid answers are 0 and 1, so 2
    // counts as declined, just as -1 does.
    const Case cases[] = {
        {"a position on a road with house numbers", L"", L"", L"", 13.4050f, 52.5001f, 0, true,
         kNoQuestion, StoredTargetRecord::kFilled, L"Bramwick", L"Main Street", L"5", L"", 0,
         false},
        {"the end point where two roads meet", L"", L"", L"", 13.41995f, 52.504975f, 0, true,
         kNoQuestion, StoredTargetRecord::kFilled, L"Bramwick", L"Main Street", L"",
         L"Station Road", 0, false},
        {"a city unknown even cut to three characters", L"Qqqton", L"", L"", 0.0f, 0.0f, 49, true,
         kNoQuestion, StoredTargetRecord::kNothingFound, L"", L"", L"", L"", 0, false},
        {"a city alone", L"Bramwick", L"", L"", 0.0f, 0.0f, 49, true, kNoQuestion,
         StoredTargetRecord::kCityOnly, L"Bramwick", L"", L"", L"", 0, false},
        {"a street and house number by name", L"Bramwick", L"Main Street", L"5", 0.0f, 0.0f, 49,
         false, kNoQuestion, StoredTargetRecord::kFilled, L"Bramwick", L"Main Street", L"5", L"", 0,
         false},
        {"two equal-named cities, the question declined", L"Ashford", L"", L"", 0.0f, 0.0f, 49,
         false, -1, StoredTargetRecord::kDeclined, L"", L"", L"", L"", 2, false},
        {"two equal-named cities, an answer past the candidates", L"Ashford", L"", L"", 0.0f, 0.0f,
         49, false, 2, StoredTargetRecord::kDeclined, L"", L"", L"", L"", 2, false},
        {"two equal-named cities, the second chosen", L"Ashford", L"", L"", 0.0f, 0.0f, 49, false,
         1, StoredTargetRecord::kCityOnly, L"Ashford Two", L"", L"", L"", 2, false},
        {"two equal-named cities, the first taken", L"Ashford", L"", L"", 0.0f, 0.0f, 49, true,
         kNoQuestion, StoredTargetRecord::kCityOnly, L"Ashford", L"", L"", L"", 0, false},
        {"a far point with a place 0.54 degrees away", L"", L"", L"", 15.0f, 51.0f, 0, true,
         kNoQuestion, StoredTargetRecord::kFilled, L"Farby", L"Lone Track", L"", L"", 0, true},
        {"a far point whose place lies past the 1.1 degree square", L"", L"", L"", 14.96f, 51.5f, 0,
         true, kNoQuestion, StoredTargetRecord::kNothingFound, L"", L"", L"", L"", 0, false},
        {"a stored point whose place lies past the 1.1 degree square", L"", L"", L"", 14.96f, 51.5f,
         11, true, kNoQuestion, StoredTargetRecord::kFilled, L"", L"", L"", L"", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoredTargetRecord record(&town.Core());
        record.cityName = c.city;
        record.streetName = c.street;
        record.houseNumber = c.houseNumber;
        record.countryId = c.country;
        record.x = c.x;
        record.y = c.y;
        record.label = L"Label";
        ChoiceListener listener(c.answer);
        record.ChoiceEvent()->connect(&listener, &ChoiceListener::OnChoice);
        TargetHandle target = TargetImpl::Make(&town.Core());
        // Taken before the call, so the checks below look at the very object handed in; the handle
        // keeps it alive until the end of the case.
        TargetImpl* t = target.get();
        EXPECT_EQ(record.fillTarget(target, c.takeFirst), c.result);
        if (c.answer == kNoQuestion) {
            EXPECT_TRUE(listener.kinds.empty());
        } else {
            // Comparing whole vectors also pins the number of questions to one. The parenthesised
            // constructor makes c.asked copies of the name, here {"Ashford", "Ashford"}.
            EXPECT_EQ(listener.kinds, std::vector<std::uint32_t>{StoredTargetChoice::kCity});
            EXPECT_EQ(listener.presets, std::vector<std::int32_t>{-1});
            EXPECT_EQ(listener.candidates, (std::vector<std::vector<std::wstring>>{
                                               std::vector<std::wstring>(c.asked, c.city)}));
        }
        EXPECT_EQ(t->getCityName(), c.targetCity);
        EXPECT_EQ(t->getStreetObjectName(), c.targetStreet);
        EXPECT_EQ(t->getHouseNumber(), c.targetHouseNumber);
        EXPECT_EQ(t->getMapPoiName(), c.targetMapPoi);
        // The label is checked only where a target came about; for the other results nothing is
        // claimed about it.
        if (c.result == StoredTargetRecord::kFilled || c.result == StoredTargetRecord::kCityOnly) {
            EXPECT_EQ(t->getLabel(), L"Label");
        }
        GeoPointF at{};
        if (c.keepsPosition) {
            ASSERT_TRUE(t->getPosition(at));
            // Compared exactly, without a tolerance: the stored position must be taken over as it
            // is and not moved onto the nearby road.
            EXPECT_EQ(at.x, c.x);
            EXPECT_EQ(at.y, c.y);
        }
    }
}

// The town itself is unique, so the only question can be about the street. The two Brook Lanes
// share name and house numbers, which leaves the position as the sole way to tell which one was
// chosen.
TEST_F(StoredTargetFillTest, EqualStreetsOfATownAreChosenByTheListener) {
    ASSERT_TRUE(town.IsOpen());
    struct Case {
        const char* what;
        bool takeFirst;
        std::int32_t answer;
        int result;
        bool asked;
        float houseX; // the west end of the chosen street lies here; 0: no house number
    };
    // The first case pairs takeFirst with a listener that would decline, so a filled result is
    // possible only if the question is skipped.
    const Case cases[] = {
        {"the first taken", true, -1, StoredTargetRecord::kFilled, false, 13.39f},
        {"declined", false, -1, StoredTargetRecord::kDeclined, true, 0.0f},
        {"an answer past the candidates", false, 2, StoredTargetRecord::kDeclined, true, 0.0f},
        {"the second chosen", false, 1, StoredTargetRecord::kFilled, true, 13.45f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoredTargetRecord record(&town.Core());
        record.countryId = 49;
        record.cityName = L"Bramwick";
        record.streetName = L"Brook Lane";
        record.houseNumber = L"3";
        ChoiceListener listener(c.answer);
        record.ChoiceEvent()->connect(&listener, &ChoiceListener::OnChoice);
        TargetHandle target = TargetImpl::Make(&town.Core());
        EXPECT_EQ(record.fillTarget(target, c.takeFirst), c.result);
        if (c.asked) {
            EXPECT_EQ(listener.kinds, std::vector<std::uint32_t>{StoredTargetChoice::kStreetOrPoi});
            EXPECT_EQ(listener.presets, std::vector<std::int32_t>{-1});
            EXPECT_EQ(listener.candidates,
                      (std::vector<std::vector<std::wstring>>{{L"Brook Lane", L"Brook Lane"}}));
        } else {
            // With takeFirst set the first candidate is used silently, even though two exist.
            EXPECT_TRUE(listener.kinds.empty());
        }
        GeoPointF at{};
        if (c.houseX != 0.0f) {
            EXPECT_EQ(target->getStreetObjectName(), L"Brook Lane");
            EXPECT_EQ(target->getHouseNumber(), L"3");
            ASSERT_TRUE(target->getPosition(at));
            // Each Brook Lane is 0.005 degrees long, so the tolerance accepts a house along the
            // street from its west end. The other street starts 0.06 degrees away and cannot pass
            // by mistake.
            EXPECT_NEAR(at.x, c.houseX, 0.005f);
        } else {
            // A declined question must not leave a half-chosen street behind in the target.
            EXPECT_FALSE(target->hasStreetObject());
        }
    }
}

} // namespace
