#include "mapdata/address/LabelNameParts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A part written as text|index|flags, the flags as doubled tilde, slash, backslash, tilde.
std::wstring Describe(const LabelNamePart& p) {
    return p.text + L"|" + std::to_wstring(p.partIndex) + L"|" + std::to_wstring(p.doubledTilde) +
           std::to_wstring(p.slash) + std::to_wstring(p.backslash) + std::to_wstring(p.tilde);
}

TEST(LabelNamePartsTest, SplitsAtEachSeparatorWithItsFlags) {
    struct Case {
        std::wstring text;
        std::vector<std::wstring> parts;
    };
    const Case cases[] = {
        {L"Main Road", {L"Main Road|0|0000"}},
        {L"A/B", {L"A|0|0000", L"B|1|0100"}},
        {L"A\\B", {L"A|0|0000", L"B|1|0010"}},
        {L"A~B", {L"A|0|0000", L"B|1|0001"}},
        {L"A~~B", {L"A|0|0000", L"B|1|1001"}},
        {L"/A", {L"A|0|0100"}},
        {L"\\A", {L"A|0|0010"}},
        {L"~A", {L"A|0|1001"}},
        {L"/~A", {L"A|0|1101"}},
        {L"A//B", {L"A|0|0000", L"B|2|0100"}},
        // Slash and backslash replace each other; a tilde keeps the one before it.
        {L"A/B\\C", {L"A|0|0000", L"B|1|0100", L"C|2|0010"}},
        {L"A/B~C", {L"A|0|0000", L"B|1|0100", L"C|2|0101"}},
        {L"A/~B", {L"A|0|0000", L"B|1|1101"}},
        {L"A/", {L"A|0|0000"}},
        {L"", {}},
        {L"~", {}},
        {L"//", {}},
    };
    for (const Case& c : cases) {
        std::vector<LabelNamePart> parts;
        SplitLabelNameParts(c.text, parts);
        std::vector<std::wstring> got;
        for (const LabelNamePart& p : parts) {
            got.push_back(Describe(p));
        }
        EXPECT_EQ(got, c.parts) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(LabelNamePartsTest, AppendsToWhatTheListHolds) {
    std::vector<LabelNamePart> parts(1);
    SplitLabelNameParts(L"X/Y", parts);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[2].text, L"Y");
}

} // namespace
