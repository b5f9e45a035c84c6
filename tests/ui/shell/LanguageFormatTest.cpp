// Language texts with placeholders go through one checking formatter.

#include "ui/shell/LanguageFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(LanguageFormatTest, PlaceholdersMustMatchTheArguments) {
    using A = LanguageFormat::Argument;
    // When ok is false, result is the format itself, unchanged, so a caller still has a text to
    // show.
    struct Case {
        const wchar_t* format;
        std::vector<A> args;
        bool ok;
        const wchar_t* result;
    };
    // The failing cases cover too few arguments, a wrong argument type, unsupported placeholders,
    // a lone percent sign at the end and an argument left over. A doubled percent sign takes no
    // argument and gives one.
    const Case cases[] = {
        {L"Route %s saved", {A(std::wstring(L"Home"))}, true, L"Route Home saved"},
        {L"%d of %d", {A(2LL), A(7LL)}, true, L"2 of 7"},
        {L"100%% at %ls", {A(std::wstring(L"Mill Lane"))}, true, L"100% at Mill Lane"},
        {L"no placeholder", {}, true, L"no placeholder"},
        {L"%s and %s", {A(std::wstring(L"one"))}, false, L"%s and %s"},
        {L"%d", {A(std::wstring(L"text"))}, false, L"%d"},
        {L"%n writes", {A(1LL)}, false, L"%n writes"},
        {L"%x", {A(1LL)}, false, L"%x"},
        {L"ends in %", {}, false, L"ends in %"},
        {L"extra", {A(1LL)}, false, L"extra"},
    };
    for (const Case& c : cases) {
        // The marker shows that out is replaced on failure as well: it must never still read
        // "before".
        std::wstring out = L"before";
        EXPECT_EQ(LanguageFormat::Format(c.format, c.args, out), c.ok) << c.format;
        EXPECT_EQ(out, c.result) << c.format;
    }
}

TEST(LanguageFormatTest, InsertedTextsAreNeverFormatsThemselves) {
    std::wstring out;
    // The argument holds placeholders of its own. They must come out literally, so inserted text
    // may not be scanned again.
    ASSERT_TRUE(LanguageFormat::Format(L"City: %s", {std::wstring(L"%s%n%d")}, out));
    EXPECT_EQ(out, L"City: %s%n%d");
}

} // namespace
