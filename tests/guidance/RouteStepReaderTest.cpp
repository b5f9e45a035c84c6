/*
 * Reads calculated routes over a single crossing into steps and checks the roads found at the
 * junction, the names and the target. One test follows the same data on into the junction picture
 * of an advice, where compass headings have become angles seen from the arriving car. The last one
 * covers cursors placed by index and the answers for missing routes.
 */
#include "guidance/RouteStepReader.h"

#include "guidance/AdviceKind.h"
#include "guidance/CreateAdviceBuilder.h"
#include "tests/support/guidance/TextRoute.h"

#include <gtest/gtest.h>

namespace {

// A crossing j where the left turn from a into b is banned.
const char* const kCross = "    b\n"
                           "    |\n"
                           "a---j---c\n"
                           "    |\n"
                           "    d\n";

// Only the turn from a over j into b is banned; the road to b itself stays in the network, so it
// can still be reported as a forbidden road.
TextNetwork Banned() {
    TextNetwork net = ParseTextNetwork(kCross);
    net.BanTurn('a', 'j', 'b');
    return net;
}

TEST(RouteStepReaderTest, JunctionRoadsAreReadWithTheHeadingsTheyLeaveBy) {
    TextRoute cross(Banned());
    ASSERT_TRUE(cross.fixture.loaded);
    cross.Name('j', 'd', L"South Street");
    const RouteSteps steps = RouteStepReader::Read(cross.Calculate("ajd").route, &cross);
    ASSERT_EQ(steps.steps.size(), 2u);
    // One sum checks both counts, as neither can be negative.
    EXPECT_EQ(steps.steps[0].allowedRoads + steps.steps[0].forbiddenRoads, 0)
        << "no junction at the first element";
    EXPECT_EQ(steps.steps[0].streetName, L"");
    const RouteStep& at = steps.steps[1];
    EXPECT_EQ(at.streetName, L"South Street");
    // The road taken and the road arrived by are no other roads.
    EXPECT_EQ(at.allowedRoads, 1);
    ASSERT_EQ(at.allowedHeadings.size(), 1u);
    EXPECT_NEAR(at.allowedHeadings[0], 90.0f, 0.01f) << "c lies east";
    // The banned road is counted apart from the allowed ones, so c and b each appear in exactly
    // one list. Headings are compass degrees here, not yet relative to the car.
    EXPECT_EQ(at.forbiddenRoads, 1);
    ASSERT_EQ(at.forbiddenHeadings.size(), 1u);
    EXPECT_NEAR(at.forbiddenHeadings[0], 0.0f, 0.01f) << "b lies north";
    ASSERT_EQ(at.shape.size(), 2u);
    EXPECT_EQ(steps.target.x, cross.Point('d').x);
    EXPECT_EQ(steps.target.y, cross.Point('d').y);
}

TEST(RouteStepReaderTest, ABannedTurnIsAForbiddenArmOfTheJunctionPicture) {
    TextRoute cross(Banned());
    ASSERT_TRUE(cross.fixture.loaded);
    AdviceBuilderPtr builder = CreateAdviceBuilder({}, cross.Calculate("ajd"), L"", {});
    ASSERT_TRUE(builder);
    AdviceSentencePtr s = builder->nextAdvice()->buildOutput();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getKind(), AdviceKind::Right);
    const AdviceItemPtr item = s->getAdviceItems().at(0);
    // The car arrives eastwards, at heading 90, which is subtracted from each road's heading: d
    // gives 180 - 90 = 90, c gives 90 - 90 = 0, and b gives 0 - 90 = -90, which wraps to 270.
    EXPECT_NEAR(item->exitAngle, 90.0f, 0.01f);
    ASSERT_EQ(item->armAngles.size(), 1u);
    EXPECT_NEAR(item->armAngles[0], 0.0f, 0.01f);
    ASSERT_EQ(item->forbiddenArmAngles.size(), 1u);
    EXPECT_NEAR(item->forbiddenArmAngles[0], 270.0f, 0.01f);
}

TEST(RouteStepReaderTest, CursorsStandOnTheElementAsked) {
    TextRoute cross(kCross);
    ASSERT_TRUE(cross.fixture.loaded);
    const RouteResult result = cross.Calculate("ajc");
    // Indexes count from 0, so 1 is the road from j to c and 2 is already past the end of this
    // two-element route. An index past the end and an empty route both give an empty cursor.
    RoutePtr second = RouteStepReader::CursorAt(result.route, 1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetCurrent()->linkId, cross.Link('c', 'j'));
    EXPECT_FALSE(RouteStepReader::CursorAt(result.route, 2));
    EXPECT_FALSE(RouteStepReader::CursorAt(RoutePtr(), 0));
    EXPECT_TRUE(RouteStepReader::Read(RoutePtr(), nullptr).steps.empty());
    // Straight through the crossing: no advice but the arrival.
    AdviceBuilderPtr builder = CreateAdviceBuilder({}, result, L"", {});
    ASSERT_TRUE(builder);
    EXPECT_EQ(builder->manoeuvreCount(), 1u);
}

} // namespace
