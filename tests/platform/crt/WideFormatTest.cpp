#include "platform/crt/WideText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

std::wstring Format(const wchar_t* format, ...) {
    wchar_t buffer[256];
    va_list arguments;
    va_start(arguments, format);
    int length = WideFormatV(buffer, 256, format, arguments);
    va_end(arguments);
    EXPECT_GE(length, 0);
    return buffer;
}

TEST(WideFormatTest, WideTextAndTheDevicesConversions) {
    EXPECT_EQ(Format(L"%s\\%s%5X.tmp", L"\\Storage Card", L"prefs", 0xABCu),
              L"\\Storage Card\\prefs  ABC.tmp");
    EXPECT_EQ(Format(L"[%5X][%-5X][%05X]", 0x1Fu, 0x1Fu, 0x1Fu), L"[   1F][1F   ][0001F]");
    EXPECT_EQ(Format(L"%S|%hs|%ls|%ws", "narrow", "h", L"l", L"w"), L"narrow|h|l|w");
    EXPECT_EQ(Format(L"%c%C%lc%hc", L'\u20AC', 'x', L'y', 'z'), L"\u20ACxyz");
    EXPECT_EQ(Format(L"%S", "\x80\xE4"), L"\u20AC\u00E4") << "narrow text is Windows-1252";
    EXPECT_EQ(Format(L"%-6s|%6s|%.2s|%*s", L"ab", L"cd", L"efgh", 3, L"i"),
              L"ab    |    cd|ef|  i");
    EXPECT_EQ(Format(L"%s", static_cast<const wchar_t*>(nullptr)), L"(null)");
    EXPECT_EQ(Format(L"100%%"), L"100%");
}

TEST(WideFormatTest, NumbersAsOnTheDevice) {
    EXPECT_EQ(Format(L"%d %i %u", -5, 7, 4000000000u), L"-5 7 4000000000");
    EXPECT_EQ(Format(L"%ld %lu %lx", -1, 0xFFFFFFFFu, 255), L"-1 4294967295 ff")
        << "long is 32 bits";
    EXPECT_EQ(Format(L"%lld %I64d %I64X", -9000000000LL, 9000000000LL, 0x123456789ULL),
              L"-9000000000 9000000000 123456789");
    EXPECT_EQ(Format(L"%f|%.3f|%lf|%Lf", 1.5, 2.0, -0.25, 3.0),
              L"1.500000|2.000|-0.250000|3.000000");
    EXPECT_EQ(Format(L"Shape %d  x = %.3f , y = %.3f \n ", 2, 1.23456, -7.5),
              L"Shape 2  x = 1.235 , y = -7.500 \n ");
    EXPECT_EQ(Format(L"%e %g %+d %08.2f", 12345.678, 0.0001, 3, -3.14159),
              L"1.234568e+04 0.0001 +3 -0003.14");
    EXPECT_EQ(Format(L"Pwc%u%u%u", 1u, 22u, 333u), L"Pwc122333");
    EXPECT_EQ(Format(L"%hd %hhu", 70000, 257), L"4464 1");
    EXPECT_EQ(Format(L"%p", reinterpret_cast<void*>(0xBEEF)), L"000000000000BEEF");
}

TEST(WideFormatTest, DecimalPointStaysAPointInAnyLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = previous != nullptr ? previous : "C";
    bool comma = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"}) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr &&
            std::localeconv()->decimal_point[0] == ',') {
            comma = true;
            break;
        }
    }
    if (!comma) {
        std::setlocale(LC_NUMERIC, saved.c_str());
        GTEST_SKIP() << "no locale with a decimal comma on this machine";
    }
    EXPECT_EQ(Format(L"%.1f", 2.5), L"2.5");
    double value = 0;
    EXPECT_EQ(WideScan(L"3.25", L"%lf", &value), 1);
    EXPECT_EQ(value, 3.25);
    EXPECT_EQ(_wtof(L"1.5"), 1.5);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(WideFormatTest, TruncationIsReportedAndTerminated) {
    wchar_t buffer[6];
    EXPECT_EQ(WideFormat(buffer, 6, L"%s", L"12345"), 5);
    EXPECT_STREQ(buffer, L"12345");
    EXPECT_EQ(WideFormat(buffer, 6, L"%s", L"123456"), -1);
    EXPECT_STREQ(buffer, L"12345");
    EXPECT_EQ(WideFormat(buffer, 0, L"x"), -1);
    std::wstring big(500, L'x');
    wchar_t large[1000];
    EXPECT_EQ(WideFormat(large, 1000, L"%s|%.300f", big.c_str(), 1.0), 500 + 1 + 302);
}

TEST(WideScanTest, ConversionsAsOnTheDevice) {
    int number = 0;
    EXPECT_EQ(WideScan(L"COM3:", L"COM%d:", &number), 1);
    EXPECT_EQ(number, 3);
    EXPECT_EQ(WideScan(L"COMX:", L"COM%d:", &number), 0);
    EXPECT_EQ(WideScan(L"", L"%d", &number), -1);

    float single = 0;
    double twice = 0;
    EXPECT_EQ(WideScan(L" 1.25 -2.5e1", L"%f %lf", &single, &twice), 2);
    EXPECT_EQ(single, 1.25f);
    EXPECT_EQ(twice, -25.0);

    // "l" integers are 32 bits: the neighbours of the variable stay untouched.
    struct {
        LONG value;
        LONG guard;
    } longs{0, 0x5A5A5A5A};
    EXPECT_EQ(WideScan(L"-123", L"%ld", &longs.value), 1);
    EXPECT_EQ(longs.value, -123);
    EXPECT_EQ(longs.guard, 0x5A5A5A5A);
    long long big = 0;
    EXPECT_EQ(WideScan(L"9000000000", L"%I64d", &big), 1);
    EXPECT_EQ(big, 9000000000LL);

    wchar_t word[16] = {};
    wchar_t c = 0;
    unsigned hex = 0;
    EXPECT_EQ(WideScan(L"M\u00DCNCHEN z 1f", L"%15s %c %x", word, &c, &hex), 3);
    EXPECT_STREQ(word, L"M\u00DCNCHEN");
    EXPECT_EQ(c, L'z');
    EXPECT_EQ(hex, 0x1Fu);
    wchar_t key[16] = {};
    EXPECT_EQ(WideScan(L"Port = 4", L"%15[^ =] = %d", key, &number), 2);
    EXPECT_STREQ(key, L"Port");
    EXPECT_EQ(number, 4);
}

} // namespace
