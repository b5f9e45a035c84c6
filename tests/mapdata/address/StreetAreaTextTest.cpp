#include "mapdata/address/StreetAreaText.h"

#include <gtest/gtest.h>

namespace {

TEST(StreetAreaTextTest, TakesTheAreaRightBeforeTheStreetName) {
    struct Case {
        std::wstring fullName;
        std::wstring street;
        std::wstring expected;
    };
    const Case cases[] = {
        {L"Upper/Middle/Lower~Main Road", L"Main Road", L"Lower"},
        {L"Upper\\Lower~Main Road", L"Main Road", L"Lower"},
        {L"Lower~Main Road", L"Main Road", L"Lower"},
        {L"Upper/Lower~Side Street/Main Road", L"Side Street", L"Lower"},
        // A separator in the first place does not count.
        {L"/Lower~Main Road", L"Main Road", L"/Lower"},
        // The street name itself when no area stands right before it.
        {L"~Main Road", L"Main Road", L"Main Road"},
        {L"Upper/~Main Road", L"Main Road", L"Main Road"},
        {L"Upper/Lower Main Road", L"Main Road", L"Main Road"},
        {L"", L"Main Road", L"Main Road"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StreetAreaText(c.fullName, c.street), c.expected)
            << std::string(c.fullName.begin(), c.fullName.end());
    }
}

} // namespace
