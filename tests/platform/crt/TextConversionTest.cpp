#include "platform/crt/WideText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

TEST(TextConversionTest, EveryByteSurvivesTheRoundTrip) {
    std::string bytes;
    for (int b = 1; b < 256; ++b)
        bytes += static_cast<char>(b);
    wchar_t wide[256];
    ASSERT_EQ(AnsiToWide(wide, bytes.c_str(), 256), 255u);
    EXPECT_EQ(wide[0x80 - 1], L'\u20AC');
    EXPECT_EQ(wide[0x8A - 1], L'\u0160');
    EXPECT_EQ(wide[0x81 - 1], L'\u0081') << "undefined bytes keep their value";
    EXPECT_EQ(wide[0x9F - 1], L'\u0178');
    EXPECT_EQ(wide[0xE4 - 1], L'\u00E4');
    char back[256];
    ASSERT_EQ(WideToAnsi(back, wide, 256), 255u);
    EXPECT_EQ(std::string(back), bytes);
}

TEST(TextConversionTest, ContractOfTheCLibraryConversions) {
    EXPECT_EQ(AnsiToWide(nullptr, "abc\xE9", 0), 4u) << "length only";
    EXPECT_EQ(WideToAnsi(nullptr, L"abc", 0), 3u);
    wchar_t wide[4] = {L'x', L'x', L'x', L'x'};
    EXPECT_EQ(AnsiToWide(wide, "abcdef", 3), 3u);
    EXPECT_EQ(wide[3], L'x') << "no terminator without room";
    char narrow[8];
    EXPECT_EQ(WideToAnsi(narrow, L"\u4E2D\u00FC\u2122", 8), 3u);
    EXPECT_STREQ(narrow, "?\xFC\x99") << "unmappable characters become '?'";
}

TEST(TextConversionTest, IndependentOfTheCLocale) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    wchar_t wide[4];
    EXPECT_EQ(AnsiToWide(wide, "\xC4\xD6", 4), 2u);
    EXPECT_STREQ(wide, L"\u00C4\u00D6");
    std::setlocale(LC_CTYPE, "C");
}

TEST(TextConversionTest, CaseOfLatinOneLetters) {
    wchar_t text[] = L"stra\u00DFe m\u00FCnchen \u00E9t\u00E9 \u0161\u0153\u00FF 1\u00F7";
    EXPECT_EQ(CharUpperW(text), text);
    EXPECT_STREQ(text, L"STRA\u00DFE M\u00DCNCHEN \u00C9T\u00C9 \u0160\u0152\u0178 1\u00F7");
    CharLowerW(text);
    EXPECT_STREQ(text, L"stra\u00DFe m\u00FCnchen \u00E9t\u00E9 \u0161\u0153\u00FF 1\u00F7");

    // A single character in the low word of the pointer.
    LPWSTR single = CharUpperW(reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(L'\u00E4')));
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(single), static_cast<UINT_PTR>(L'\u00C4'));
    single = CharLowerW(reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(L'Q')));
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(single), static_cast<UINT_PTR>(L'q'));

    wchar_t buffer[] = L"abc\u00F6def";
    EXPECT_EQ(CharUpperBuffW(buffer, 4), 4u);
    EXPECT_STREQ(buffer, L"ABC\u00D6def");
    EXPECT_EQ(CharLowerBuffW(buffer, 2), 2u);
    EXPECT_STREQ(buffer, L"abC\u00D6def");
    wchar_t upper[] = L"\u00E0x";
    EXPECT_STREQ(_wcsupr(upper), L"\u00C0X");
    EXPECT_STREQ(_wcslwr(upper), L"\u00E0x");
}

TEST(TextConversionTest, CaseInsensitiveComparisons) {
    EXPECT_EQ(_wcsicmp(L"DUZED.ini", L"duzed.INI"), 0);
    EXPECT_EQ(_wcsicmp(L"M\u00DCNCHEN", L"m\u00FCnchen"), 0);
    EXPECT_LT(_wcsicmp(L"abc", L"ABD"), 0);
    EXPECT_GT(_wcsicmp(L"abcd", L"ABC"), 0);
    EXPECT_LT(_wcsicmp(L"_", L"A"), 0) << "compared as lower case";
    EXPECT_EQ(_wcsnicmp(L"MapInfo.txt", L"MAPINFO.dat", 8), 0);
    EXPECT_NE(_wcsnicmp(L"MapInfo.txt", L"MAPINFO.dat", 9), 0);
    EXPECT_EQ(_wcsnicmp(L"ab", L"AB", 10), 0);
    EXPECT_EQ(_stricmp("Stra\xDF"
                       "e \xC4",
                       "STRA\xDF"
                       "E \xE4"),
              0);
    EXPECT_GT(_stricmp("b", "A"), 0);
}

TEST(TextConversionTest, NumbersFromText) {
    struct Case {
        const wchar_t* text;
        long value;
    };
    const Case cases[] = {
        {L"42", 42},
        {L"  -17xyz", -17},
        {L"+8", 8},
        {L"abc", 0},
        {L"", 0},
        {L"99999999999", 2147483647},
        {L"-99999999999", -2147483647 - 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(_wtol(c.text), c.value) << c.text;
        EXPECT_EQ(_wtoi(c.text), static_cast<int>(c.value)) << c.text;
    }
    EXPECT_EQ(_wtof(L" 2.75abc"), 2.75);
    EXPECT_EQ(_wtof(L"x"), 0.0);
}

} // namespace
