#include "mapdata/dataset/ObjectNameAnalysis.h"

#include <gtest/gtest.h>

#include <list>
#include <string>

namespace {

using Names = std::list<std::wstring>;

TEST(ObjectNameAnalysisTest, ComponentsLeaveOutAlternativesAndMarkedParts) {
    struct Case {
        std::wstring name;
        Names components;
    };
    const Case cases[] = {
        {L"Main Road", {L"Main Road"}},
        {L"~Main", {L"Main"}},
        {L"/Main", {}},
        {L"/~Main", {}},
        {L"North\\~South", {L"North", L"South"}},
        {L"North~South", {L"North"}},
        {L"North\\South", {L"North", L"South"}},
        {L"North/South\\East", {L"North", L"East"}},
        {L"North/~South\\East", {L"North", L"East"}},
        // A token keeps its first character even when that is a separator.
        {L"A\\\\B", {L"A", L"\\B"}},
        // Separators at the end read nothing beyond the name.
        {L"North\\", {L"North"}},
        {L"North~", {L"North"}},
        {L"/", {}},
        {L"~", {}},
        {L"\\", {L"\\"}},
    };
    for (const Case& c : cases) {
        Names got;
        EXPECT_EQ(SplitNameComponents(c.name, got), !c.components.empty());
        EXPECT_EQ(got, c.components) << std::string(c.name.begin(), c.name.end());
    }
    Names none;
    EXPECT_FALSE(SplitNameComponents(L"", none));
}

TEST(ObjectNameAnalysisTest, AlternativesFollowEverySlash) {
    struct Case {
        std::wstring name;
        Names alternatives;
    };
    const Case cases[] = {
        {L"Main Road", {}},
        {L"/Main", {L"Main"}},
        {L"/~Main", {L"Main"}},
        {L"North/South", {L"South"}},
        {L"North/South/West\\East", {L"South", L"West"}},
        {L"North/South~West", {L"South"}},
        {L"North/", {L""}},
        {L"North//South", {L"", L"South"}},
        {L"North/~", {L""}},
    };
    for (const Case& c : cases) {
        Names got;
        EXPECT_EQ(SplitAlternativeNames(c.name, got), !c.alternatives.empty());
        EXPECT_EQ(got, c.alternatives) << std::string(c.name.begin(), c.name.end());
    }
}

} // namespace
