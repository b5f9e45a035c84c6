#include "mapdata/database/NameConversion.h"

#include <gtest/gtest.h>

#include <string>

TEST(NameConversion, TitleCasesNamesWordByWord) {
    struct Case {
        const char* narrow; // Latin-1
        const wchar_t* wide;
    };
    const Case cases[] = {
        {"M\xDCNCHEN", L"M\u00FCnchen"},
        {"BAD T\xD6LZ", L"Bad T\u00F6lz"},
        {"sankt-augustin", L"Sankt-Augustin"},
        {"NEW YORK(USA);X,Y/Z\\W.V", L"New York(Usa);X,Y/Z\\W.V"},
        {"AD DIWANIYAH", L"AD Diwaniyah"},
        {"AS SALT", L"AS Salt"},
        {"AK ", L"Ak "}, // not longer than three characters
        {"AB CD", L"Ab Cd"},
        {"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.narrow);
        std::unique_ptr<wchar_t[]> wide = ConvertNameToWide(c.narrow, nullptr);
        ASSERT_NE(wide, nullptr);
        EXPECT_EQ(std::wstring(wide.get()), c.wide);
    }
}

TEST(NameConversion, StopsAtTheEndOrAtAZeroByte) {
    const char text[] = "HAMBURGXX\0YY";
    EXPECT_EQ(std::wstring(ConvertNameToWide(text, text + 7).get()), L"Hamburg");
    EXPECT_EQ(std::wstring(ConvertNameToWide(text, text + sizeof text).get()), L"Hamburgxx");
    EXPECT_EQ(ConvertNameToWide(nullptr, nullptr), nullptr);

    wchar_t buffer[] = L"KIEL HAFEN";
    TitleCaseName(buffer, buffer + 4);
    EXPECT_EQ(std::wstring(buffer), L"Kiel HAFEN");
}
