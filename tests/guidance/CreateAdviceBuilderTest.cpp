/*
 * Draws a small town as text, calculates a route through it and checks the guidance built from
 * that route. A builder hands out an advice that steps through the manoeuvres, and each stop of it
 * builds a sentence with texts, junction pictures, distances and a route cursor. The first two
 * tests and the last read those sentences directly, while the spoken-distance test lets an
 * announcer choose the moment by metres driven. One test takes the failing path, where no builder
 * is returned and the reason is left in the thread's error info.
 */
#include "guidance/CreateAdviceBuilder.h"

#include "framework/core/ErrorInfo.h"
#include "guidance/AdviceAnnouncer.h"
#include "guidance/AdviceKind.h"
#include "guidance/GuidanceErrors.h"
#include "platform/crt/Utf8.h"
#include "tests/support/guidance/TextRoute.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The car starts on the road from s to a, facing s: it turns back at s, turns right at a, left
// at c, goes straight on at d, takes the second exit of the counter-clockwise ring p-u-r-q
// (the first leads to f) and arrives at e. A character is 0.0005 degrees: 34 m east-west and
// 56 m north-south.
const char* const kTown = "s---a---b\n"
                          "    |\n"
                          "    |\n"
                          "    |\n"
                          "g---c---d---p<--q\n"
                          "            v   ^\n"
                          "            u-->r-------e\n"
                          "            |\n"
                          "            f\n";

// The step must stay at 0.0005 degrees, because the distances and spoken texts expected below
// follow from it: a to c is 4 rows, so 4 x 0.0005 degrees of latitude, about 222 m.
TextNetworkOptions Small() {
    TextNetworkOptions options;
    options.step = 0.0005f;
    return options;
}

// One row per advice, in driving order. Angles are degrees clockwise from the direction of
// arrival, so 0 is straight ahead, 90 right and 270 left. The arms are the other roads at the
// junction, without the one taken or the one arrived by.
struct Expected {
    std::int32_t kind;
    std::int32_t itemType;
    float exitAngle;
    std::vector<float> arms;
    const wchar_t* tokens;
    const wchar_t* list;
    std::uint8_t followUp;
};

TEST(CreateAdviceBuilderTest, ADriveThroughTheTownGivesOneAdvicePerManoeuvre) {
    TextRoute town(kTown, Small());
    ASSERT_TRUE(town.fixture.loaded);
    town.Name('a', 'c', L"Mill Lane");
    town.Name('c', 'd', L"Station Road");
    town.Name('r', 'e', L"Harbour Road");
    // The letters are the points passed in order. The road between s and a is about 136 m long and
    // the car has two thirds of it behind it, so about 45 m remain to the U-turn at s.
    const RouteResult result = town.Calculate("sacdpure", 2.0f / 3.0f, true);
    AdviceBuilderPtr builder =
        CreateAdviceBuilder({}, result, L"\\ConfigFiles\\Advisor.SFS", {3, 1, 0, 0}, &town);
    ASSERT_TRUE(builder);

    // There is no row for d, since going straight on there needs no advice. The angles can be
    // traced on the map: at c the car arrives southwards, so d in the east is 270 and g in the
    // west is 90. At the ring it arrives and leaves eastwards, which makes the exit 0, and the
    // road to f points south, hence the arm at 90.
    const Expected expected[] = {
        {AdviceKind::UTurn,
         AdviceItem::kUTurn,
         180.0f,
         {},
         L"[UTurn] [Then] [TurnRight]",
         L"Make a U-turn",
         1},
        {AdviceKind::Right,
         AdviceItem::kJunction,
         90.0f,
         {0.0f},
         L"[TurnRight]",
         L"Turn right into Mill Lane",
         0},
        {AdviceKind::Left,
         AdviceItem::kJunction,
         270.0f,
         {90.0f},
         L"[TurnLeft]",
         L"Turn left into Station Road",
         0},
        {AdviceKind::Roundabout,
         AdviceItem::kRoundabout,
         0.0f,
         {90.0f},
         L"[Roundabout] [Exit2]",
         L"At the roundabout take exit 2 into Harbour Road",
         0},
        {AdviceKind::Arrival,
         AdviceItem::kNoArms,
         0.0f,
         {},
         L"[DestinationReached]@",
         L"Destination reached@",
         0},
    };
    AdvicePtr advice = builder->nextAdvice();
    ASSERT_TRUE(advice);
    std::int32_t total = 0;
    std::size_t n = 0;
    for (; advice->getFlag(); advice->nextIndex(), ++n) {
        // Stops the test before the table is read past its end if the builder gives more advices
        // than expected.
        ASSERT_LT(n, std::size(expected));
        const Expected& e = expected[n];
        SCOPED_TRACE(n);
        AdviceSentencePtr s = advice->buildOutput();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->getKind(), e.kind);
        EXPECT_EQ(s->getTokenText(), e.tokens);
        EXPECT_EQ(s->getListText(), e.list);
        EXPECT_EQ(s->getFollowUpFlag(), e.followUp);
        const std::vector<AdviceItemPtr> items = s->getAdviceItems();
        // A sentence with a follow-up carries a second item for the next manoeuvre. Here that is
        // the U-turn, whose text already names the right turn at a.
        ASSERT_EQ(items.size(), e.followUp ? 2u : 1u);
        EXPECT_EQ(items[0]->type, e.itemType);
        EXPECT_NEAR(items[0]->exitAngle, e.exitAngle, 0.5f);
        ASSERT_EQ(items[0]->armAngles.size(), e.arms.size());
        for (std::size_t k = 0; k < e.arms.size(); ++k) {
            EXPECT_NEAR(items[0]->armAngles[k], e.arms[k], 0.5f);
        }
        // The step values have to cover the route without gap or overlap, since their sum is
        // compared with the route's length after the loop.
        total += s->getStepValue();
        // The sentence's cursor stands on the element the manoeuvre leads into.
        RoutePtr at = s->getRoute();
        ASSERT_TRUE(at);
        ASSERT_TRUE(at->IsValid());
        if (e.kind == AdviceKind::Right) {
            EXPECT_EQ(at->GetCurrent()->linkId, town.Link('c', 'a'));
        }
        if (e.kind == AdviceKind::Roundabout) {
            EXPECT_EQ(at->GetCurrent()->linkId, town.Link('e', 'r'));
            EXPECT_EQ(items[0]->roundaboutDirection, 1);
        }
        if (e.kind == AdviceKind::UTurn) {
            EXPECT_LT(items[0]->uTurnValue, 0.0f);
        }
    }
    // The loop alone would also pass if the advices ended early; this makes sure each row was
    // reached.
    EXPECT_EQ(n, std::size(expected));
    EXPECT_EQ(total, result.length);
}

TEST(CreateAdviceBuilderTest, EachSentenceWalksACursorOfItsOwn) {
    TextRoute town(kTown, Small());
    ASSERT_TRUE(town.fixture.loaded);
    AdviceBuilderPtr builder = CreateAdviceBuilder({}, town.Calculate("acdpure"), L"", {});
    ASSERT_TRUE(builder);
    AdvicePtr advice = builder->nextAdvice();
    AdviceSentencePtr first = advice->buildOutput();
    // Built without moving the advice on, so both sentences describe the same left turn at c.
    AdviceSentencePtr again = advice->buildOutput();
    ASSERT_TRUE(first->getRoute());
    ASSERT_TRUE(again->getRoute());
    EXPECT_FALSE(first->getRoute() == again->getRoute());
    const std::uint32_t at = first->getRoute()->GetCurrent()->linkId;
    EXPECT_EQ(at, town.Link('d', 'c')) << "the left turn at c leads into c-d";
    // Moving the first cursor must disturb neither the second sentence nor one built afterwards. A
    // shared cursor would show up as a different link in the two checks that follow.
    ASSERT_TRUE(first->getRoute()->Next());
    EXPECT_EQ(again->getRoute()->GetCurrent()->linkId, at);
    EXPECT_EQ(advice->buildOutput()->getRoute()->GetCurrent()->linkId, at);
}

TEST(CreateAdviceBuilderTest, SpokenDistancesFollowTheCarAlongTheTownRoute) {
    TextRoute town(kTown, Small());
    ASSERT_TRUE(town.fixture.loaded);
    const RouteResult result = town.Calculate("acdpure");
    AdviceBuilderPtr builder = CreateAdviceBuilder({}, result, L"", {3, 0, 0, 0});
    ASSERT_TRUE(builder);
    AdviceAnnouncer announcer(builder);
    std::vector<std::wstring> heard;
    // The car moves in steps of 5 m and the announcer returns an advice only when one is due, so
    // one manoeuvre can be heard several times. The last step may end up to 4 m short of the
    // route's end, and the arrival must still be heard. The 516 m to the roundabout reach to its
    // exit at r: about 270 m from c to p, then some 245 m along the ring.
    for (std::int32_t driven = 0; driven <= result.length; driven += 5) {
        if (AdvicePtr advice = announcer.update(driven)) {
            heard.push_back(advice->buildOutput()->getTokenText());
        }
    }
    // Left at c after 222 m, the roundabout 516 m later, the target 270 m after it.
    const std::vector<std::wstring> expected = {L"[In] [200m] [TurnLeft]",
                                                L"[Now] [TurnLeft]",
                                                L"[In] [500m] [Roundabout] [Exit2]",
                                                L"[In] [300m] [Roundabout] [Exit2]",
                                                L"[Now] [Roundabout] [Exit2]",
                                                L"[In] [250m] [Destination]",
                                                L"[DestinationReached]@"};
    EXPECT_EQ(heard, expected);
}

TEST(CreateAdviceBuilderTest, ResultsWithoutACalculatedRouteGiveNoBuilder) {
    TextRoute town(kTown, Small());
    ASSERT_TRUE(town.fixture.loaded);
    const RouteResult calculated = town.Calculate("acd");
    // A builder needs both a calculated status and a route. The cases lack both, only the status,
    // and only the route.
    struct Case {
        const char* name;
        RouteResult result;
    } cases[] = {
        {"no route", RouteResult(RouteResult::kNoRoute)},
        {"failed with a route", RouteResult(19, calculated.route, 0, 0, {}, {})},
        {"calculated without a route", RouteResult(RouteResult::kCalculated)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(CreateAdviceBuilder({}, c.result, L"", {}));
        ASSERT_NE(GetThreadErrorInfo(), nullptr);
        EXPECT_EQ(GetThreadErrorInfo()->GetModuleId(), GuidanceError::kModuleId);
        EXPECT_EQ(GetThreadErrorInfo()->GetErrorCode(), GuidanceError::NoRoute);
    }
    // The counter-check: the same route under its own result does give a builder, so the second
    // case is refused for its status and not for its route.
    EXPECT_TRUE(CreateAdviceBuilder({}, calculated, L"", {}));
}

// The guidance panes' values, measured along the route's own shapes: the distance to each
// manoeuvre is the length of the road before the element it leads into, the distance and
// time to the stop the route's whole length and driving time.
TEST(CreateAdviceBuilderTest, TheSentencesDistancesAreThoseAlongTheRoute) {
    TextRoute town(kTown, Small());
    ASSERT_TRUE(town.fixture.loaded);
    town.Name('c', 'd', L"Station Road");
    const RouteResult result = town.Calculate("acdpure");
    ASSERT_TRUE(result.route);
    // Metres along each element's shape (equirectangular: the town spans a few hundred m).
    auto shapeLength = [](const std::vector<GeoPointF>& shape) {
        // Metres per degree of latitude on a sphere of 6371 km radius, about 111195.
        constexpr double kMetresPerDegree = 6371000.0 * 3.14159265358979 / 180.0;
        double metres = 0.0;
        for (std::size_t i = 1; i < shape.size(); ++i) {
            // A degree of longitude shrinks with the cosine of the latitude, which is why 0.0005
            // degrees are 34 m east-west but 56 m north-south. The mean of both ends is used for
            // each segment.
            const double lat = (shape[i].y + shape[i - 1].y) / 2.0 * 3.14159265358979 / 180.0;
            const double dx = (shape[i].x - shape[i - 1].x) * std::cos(lat) * kMetresPerDegree;
            const double dy = (shape[i].y - shape[i - 1].y) * kMetresPerDegree;
            metres += std::sqrt(dx * dx + dy * dy);
        }
        return metres;
    };
    std::vector<std::pair<std::uint32_t, double>> before; // link, metres before it
    double along = 0.0;
    std::int32_t seconds = 0;
    RoutePtr walk = result.route->NewFromStart();
    for (; walk->IsValid(); walk->Next()) {
        const RouteElement* element = walk->GetCurrent();
        // Stored before the element's own length is added, so the entry holds the metres up to its
        // start. For the road from c to d that is the length from a to c, about 222 m.
        before.emplace_back(element->linkId, along);
        along += shapeLength(element->shape);
        seconds += element->travelTime;
    }
    ASSERT_GT(before.size(), 3u);

    AdviceBuilderPtr builder = CreateAdviceBuilder({}, result, L"", {3, 1, 0, 0}, &town);
    ASSERT_TRUE(builder);
    AdvicePtr advice = builder->nextAdvice();
    ASSERT_TRUE(advice);
    std::size_t checked = 0;
    for (; advice->getFlag(); advice->nextIndex()) {
        AdviceSentencePtr s = advice->buildOutput();
        ASSERT_TRUE(s);
        SCOPED_TRACE(platform::WideToUtf8(s->getListText()));
        // Stop distance and time are the same in every sentence here: they count from the start of
        // the route, not from the manoeuvre described.
        EXPECT_NEAR(s->getStopDistance(), along, 3.0);
        EXPECT_EQ(s->getStopTime(), seconds);
        EXPECT_EQ(s->getApproachLevel(), 0);
        // The arrival leads into no further element, so its distance is the whole route and the
        // cursor lookup below is skipped.
        if (s->getKind() == AdviceKind::Arrival) {
            EXPECT_NEAR(s->getManoeuvreDistance(), along, 3.0);
            ++checked;
            continue;
        }
        RoutePtr at = s->getRoute();
        ASSERT_TRUE(at && at->IsValid());
        const std::uint32_t into = at->GetCurrent()->linkId;
        // A search by link id is enough because this route drives each road once; on a route that
        // doubles back the first match could be the wrong pass.
        auto found = std::find_if(before.begin(), before.end(),
                                  [&](const auto& entry) { return entry.first == into; });
        ASSERT_NE(found, before.end());
        // For the roundabout the element led into is the road from r to e, so the ring counts
        // towards the distance: 222 + 516 = 738 m.
        EXPECT_NEAR(s->getManoeuvreDistance(), found->second, 3.0);
        if (into == town.Link('c', 'd')) {
            EXPECT_EQ(s->getNextStreet(), L"Station Road");
        }
        ++checked;
    }
    EXPECT_EQ(checked, 3u); // left at c, the roundabout, the arrival
}

} // namespace
