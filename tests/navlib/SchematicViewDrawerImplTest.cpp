/*
 * Drives a SchematicViewDrawerImpl through its public calls and checks the styles it holds, the
 * change events it fires and whether its two pictures show anything. Each test may fill an ini
 * text first; the fixture then writes it out and builds the drawer from that path. Routes and
 * advices follow, and their effect is read from three sides: the values a connected listener
 * collected, hasMain and hasSecond, and the pixels of a grey surface drawn on. An advice counts
 * only after a calculated route, so the order of onNewRoute and onNewAdvice is part of what is
 * tested.
 */
#include "navlib/SchematicViewDrawerImpl.h"

#include "tests/support/navlib/SchematicAdvice.h"
#include "tests/support/platform/DibSurface.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/framework/IniTextWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using test_support::DibSurface;
using test_support::MakeAdvice;
using test_support::RouteOnLink;
using test_support::SchematicItem;
using test_support::SchematicSentence;

const std::wstring kSettings = L"\\Prog\\NavLib.ini";
// All three channels are equal, so the value reads the same in either byte order of a COLORREF.
constexpr COLORREF kGrey = 0x7D7D7D;

// The surfaces are Rgb565 and keep only 5 or 6 bits of a channel, so a colour read back can differ
// by a few steps; 8 a channel absorbs that.
bool Near(COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= 8 &&
           std::abs(GetGValue(a) - GetGValue(b)) <= 8 && std::abs(GetBValue(a) - GetBValue(b)) <= 8;
}

// Records the values of the change event in order of arrival. The connection holds this object's
// address, so it can't be copied, and the drawer must outlive it: declare it after the drawer, and
// it disconnects first.
class ChangeListener {
public:
    explicit ChangeListener(ISchematicViewDrawer& drawer) : drawer_(drawer) {
        drawer_.schematicChangedEvent.connect(this, &ChangeListener::OnChanged);
    }
    ~ChangeListener() { drawer_.schematicChangedEvent.disconnect(this); }
    ChangeListener(const ChangeListener&) = delete;
    ChangeListener& operator=(const ChangeListener&) = delete;
    void OnChanged(std::uint16_t value) { values.push_back(value); }
    vexo::ConnectionList& GetConnectionList() { return connections_; }
    std::vector<std::uint16_t> values;

private:
    ISchematicViewDrawer& drawer_;
    vexo::ConnectionList connections_;
};

class SchematicViewDrawerImplTest : public ::testing::Test {
protected:
    // Writes the settings before constructing the drawer, so a test must set its keys before
    // calling this. Both rectangles match the 64 by 64 surface that the pixel checks draw on.
    std::unique_ptr<SchematicViewDrawerImpl> Make() {
        settings.WriteTo(root, kSettings);
        auto drawer = std::make_unique<SchematicViewDrawerImpl>(kSettings);
        drawer->setMainRect(RECT{0, 0, 64, 64});
        drawer->setSecondRect(RECT{0, 0, 64, 64});
        return drawer;
    }

    // Whether the main picture at the drawer's rectangle shows something.
    static bool Drawn(SchematicViewDrawerImpl& drawer, bool second = false) {
        DibSurface view(64, 64, DibSurface::Format::Rgb565);
        view.Fill(kGrey);
        if (second)
            drawer.drawSecond(view.Dc());
        else
            drawer.drawMain(view.Dc());
        // One pixel away from the grey fill is enough; a picture in nearly the same grey would
        // count as nothing drawn.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (!Near(view.Pixel(x, y), kGrey))
                    return true;
        return false;
    }

    TempDeviceRoot root;
    IniTextWriter settings;
    const RouteResult calculated{RouteResult::kCalculated};
};

TEST_F(SchematicViewDrawerImplTest, ASectionWithoutKeysGivesTheDefaultStyle) {
    settings.Set(L"secondSchematic", L"radius", 30).Set(L"secondSchematic", L"allcolor", L"00FF00");
    // Zero has to survive as a value of its own and not fall back to the default of 1.
    settings.Set(L"secondSchematic", L"borderwidth", 0);
    auto drawer = Make();
    const SchematicStyle& s = drawer->mainStyle();
    EXPECT_EQ(s.radius, 24);
    EXPECT_EQ(s.raRadius, 11);
    EXPECT_EQ(s.arrowSize, 8);
    EXPECT_EQ(s.routeWidth, 6);
    EXPECT_EQ(s.allWidth, 4);
    EXPECT_EQ(s.forWidth, 2);
    EXPECT_EQ(s.lineBorderWidth, 1);
    EXPECT_EQ(s.allColor, RGB(255, 255, 255));
    EXPECT_EQ(s.forColor, RGB(255, 0, 0));
    EXPECT_EQ(s.routeColor, RGB(0xBF, 0x82, 0));
    EXPECT_EQ(s.borderColor, RGB(255, 255, 255));
    EXPECT_EQ(s.backgroundColor, SchematicViewDrawerImpl::kBackground);
    EXPECT_EQ(drawer->secondStyle().radius, 30);
    EXPECT_EQ(drawer->secondStyle().allColor, RGB(0, 255, 0));
    EXPECT_EQ(drawer->secondStyle().lineBorderWidth, 0);
    EXPECT_FALSE(drawer->hasMain());
    EXPECT_FALSE(drawer->hasSecond());
}

TEST_F(SchematicViewDrawerImplTest, TheScaleMultipliesTheSizesOfBothStylesOnce) {
    auto drawer = Make();
    SchematicStyle style = drawer->mainStyle();
    style.radius = 20;
    style.arrowSize = 5;
    // The flag picks the style: false sets the main one, true the second.
    drawer->setStyle(style, false);
    drawer->setScale(2.0f);
    EXPECT_EQ(drawer->mainStyle().radius, 40);
    EXPECT_EQ(drawer->mainStyle().arrowSize, 10);
    EXPECT_EQ(drawer->mainStyle().routeWidth, 12);
    // The second style still has its default radius, so 24 * 2 = 48.
    EXPECT_EQ(drawer->secondStyle().radius, 48);
    EXPECT_EQ(drawer->mainStyle().routeColor, style.routeColor); // colours keep
    // Zero and negative factors are refused, and repeating the current 2 must not multiply again,
    // which would give a radius of 80.
    for (float ignored : {0.0f, -1.0f, 2.0f}) {
        drawer->setScale(ignored);
        EXPECT_EQ(drawer->mainStyle().radius, 40) << ignored;
        EXPECT_EQ(drawer->scale(), 2.0f);
    }
    // A style set now is scaled by the factor held.
    drawer->setStyle(style, true);
    EXPECT_EQ(drawer->secondStyle().radius, 40);
    // The factor applies to the sizes as they were set, not to the scaled ones: 20 * 3 = 60, where
    // scaling the held 40 would give 120.
    drawer->setScale(3.0f);
    EXPECT_EQ(drawer->mainStyle().radius, 60);
}

// The same route element, sentence and next sentence show the same pictures: the second advice
// hands nothing over (its item would draw another picture) and fires nothing.
TEST_F(SchematicViewDrawerImplTest, AnAdviceOfTheSameRouteAndSentencesChangesNothing) {
    auto drawer = Make();
    ChangeListener listener(*drawer);
    const RoutePtr route = RouteOnLink(42);
    // The first sentence always carries a second item, so whether there is a second picture
    // depends on the following flag and not on the number of items.
    auto advice = [&](std::int32_t type, std::uint32_t number, bool following) {
        return MakeAdvice(
            {SchematicSentence({SchematicItem(type), SchematicItem(8)}, route, number, following),
             SchematicSentence({SchematicItem(9)}, route, number + 1, false)});
    };
    drawer->onNewAdvice(advice(AdviceItem::kNoArms, 3, false)); // before any route: nothing
    EXPECT_FALSE(drawer->hasMain());
    drawer->onNewRoute(&calculated);
    drawer->onNewAdvice(advice(AdviceItem::kNoArms, 3, false));
    ASSERT_EQ(listener.values, (std::vector<std::uint16_t>{0x100}));
    EXPECT_TRUE(drawer->hasMain());
    EXPECT_FALSE(drawer->hasSecond());
    // drawSecond draws nothing without a following manoeuvre.
    EXPECT_FALSE(Drawn(*drawer, true));

    // Same route, number and flag as the advice before; only the item type differs, and that alone
    // doesn't count as a change.
    drawer->onNewAdvice(advice(AdviceItem::kUTurn, 3, false));
    EXPECT_EQ(listener.values.size(), 1u);
    DibSurface view(64, 64, DibSurface::Format::Rgb565);
    view.Fill(kGrey);
    drawer->drawMain(view.Dc());
    EXPECT_TRUE(Near(view.Pixel(32, 40), RGB(0xBF, 0x82, 0))); // still the arrival's line

    // A following manoeuvre gives another next index: a change, with the second picture.
    drawer->onNewAdvice(advice(AdviceItem::kJunction, 3, true));
    EXPECT_EQ(listener.values, (std::vector<std::uint16_t>{0x100, 1}));
    EXPECT_TRUE(drawer->hasSecond());
    EXPECT_TRUE(Drawn(*drawer, true));
    // The same once more changes nothing; a new route makes the same advice new again.
    drawer->onNewAdvice(advice(AdviceItem::kJunction, 3, true));
    // Still two events: the advice is compared with the last one taken over.
    EXPECT_EQ(listener.values.size(), 2u);
    drawer->onNewRoute(&calculated);
    drawer->onNewAdvice(advice(AdviceItem::kJunction, 3, true));
    EXPECT_EQ(listener.values.size(), 3u);
}

TEST_F(SchematicViewDrawerImplTest, AdvicesWithoutARouteOrAfterAFailedRouteLeaveThePictures) {
    auto drawer = Make();
    ChangeListener listener(*drawer);
    const RouteResult failed(RouteResult::kNoRoute);
    drawer->onNewRoute(&failed);
    // The last route result was a failure, so this otherwise usable advice is dropped.
    drawer->onNewAdvice(MakeAdvice({SchematicSentence({SchematicItem(0)}, RouteOnLink(4), 1, 0)}));
    // With a calculated route in place, the next three advices can only be turned down for what
    // they hold themselves: a route on link 0, a null pointer, and no sentences.
    drawer->onNewRoute(&calculated);
    drawer->onNewAdvice(MakeAdvice({SchematicSentence({SchematicItem(0)}, RouteOnLink(0), 1, 0)}));
    drawer->onNewAdvice(AdvicePtr());
    drawer->onNewAdvice(MakeAdvice({}));
    EXPECT_TRUE(listener.values.empty());
    EXPECT_FALSE(drawer->hasMain());
    EXPECT_FALSE(Drawn(*drawer));

    // The same item and number as above, now on link 4, is drawn, so the link made the difference.
    drawer->onNewAdvice(MakeAdvice({SchematicSentence({SchematicItem(0)}, RouteOnLink(4), 1, 0)}));
    EXPECT_TRUE(Drawn(*drawer));
    // The reset drops the picture itself: hasMain turns false and a further draw leaves the
    // surface grey.
    drawer->resetMapState();
    EXPECT_FALSE(drawer->hasMain());
    EXPECT_FALSE(Drawn(*drawer));
}

} // namespace
