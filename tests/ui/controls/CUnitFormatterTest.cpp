/*
 * Checks the texts CUnitFormatter makes from metres and km/h. One table runs through three
 * distance calls, precise, rounded and number only, with flags for imperial units and for feet in
 * place of yards. A second test covers speeds, including the negative value that stands for no
 * speed.
 */
#include "ui/controls/CUnitFormatter.h"

#include <gtest/gtest.h>

namespace {

// Selects the function a table row is meant for. It is unscoped so that it prints as a number in
// the failure message.
enum Call { kPrecise, kRounded, kNumber };

TEST(CUnitFormatterTest, DistancesInEveryUnitAndMode) {
    struct Case {
        int metres;
        Call call;
        bool imperial;
        bool feet;
        const wchar_t* text;
    };
    // Short distances are cut down, not rounded: 195 m gives 190m and 999 m gives 900m. At 9999 m
    // the precise call prints 10.0km while the rounded one drops to 9.0km; from 10000 m there are
    // no decimals. The number call leaves the unit out. The feet flag also changes the unit of
    // miles from mls to mi.
    const Case cases[] = {
        {195, kPrecise, false, false, L"190m"},
        {250, kPrecise, false, false, L"200m"},
        {999, kPrecise, false, false, L"900m"},
        {1000, kPrecise, false, false, L"1.0km"},
        {9999, kPrecise, false, false, L"10.0km"},
        {9999, kRounded, false, false, L"9.0km"},
        {10000, kPrecise, false, false, L"10km"},
        {10000, kRounded, false, false, L"10km"},
        {123456, kPrecise, false, false, L"123km"},
        {1500, kNumber, false, false, L"1"},
        {150, kNumber, false, false, L"150"},
        // Imperial, short distances in yards or feet.
        {100, kPrecise, true, false, L"100yd"},
        {100, kPrecise, true, true, L"300ft"},
        {100, kRounded, true, false, L"100yd"},
        {190, kRounded, true, false, L"200yd"},
        {195, kRounded, true, false, L"200yd"},
        {195, kRounded, true, true, L"600ft"},
        {1200, kRounded, true, false, L"900yd"},
        {1200, kNumber, true, false, L"900"},
        // Imperial, miles.
        {2000, kRounded, true, false, L"1.0mls"},
        {2000, kRounded, true, true, L"1.0mi"},
        {10000, kRounded, true, false, L"6mls"},
        {1000, kPrecise, true, false, L"0.6mls"},
        {10000, kPrecise, true, true, L"6mi"},
        {5000, kNumber, true, false, L"3"},
    };
    for (const Case& c : cases) {
        const std::wstring text =
            c.call == kPrecise ? CUnitFormatter::FormatDistance(c.metres, c.imperial, c.feet)
            : c.call == kRounded
                ? CUnitFormatter::FormatDistanceRounded(c.metres, c.imperial, c.feet)
                : CUnitFormatter::FormatDistanceNumber(c.metres, c.imperial, c.feet);
        EXPECT_EQ(text, c.text) << c.metres << " m, call " << c.call << ", imperial " << c.imperial
                                << ", feet " << c.feet;
    }
}

TEST(CUnitFormatterTest, Speeds) {
    EXPECT_EQ(CUnitFormatter::FormatSpeed(50, false), L"50 km/h");
    // 50 km/h are 31.07 mph, shown without decimals.
    EXPECT_EQ(CUnitFormatter::FormatSpeed(50, true), L"31 mph");
    EXPECT_EQ(CUnitFormatter::FormatSpeed(0, true), L"0 mph");
    // A negative speed shows a dash and keeps the unit, whereas zero is an ordinary value.
    EXPECT_EQ(CUnitFormatter::FormatSpeed(-1, false), L"- km/h");
    EXPECT_EQ(CUnitFormatter::FormatSpeed(-1, true), L"- mph");
}

} // namespace
