// Sentence formats: loading from a receiver-type section and from a table, framing and
// checksums, field reading and writing.
#include "positioning/SentenceFormat.h"

#include "tests/positioning/GpsTestSupport.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/positioning/NmeaSentenceWriter.h"
#include "tools/writers/framework/IniTextWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr wchar_t kIni[] = L"\\GPS\\DUZED.ini";
constexpr wchar_t kGga[] = L"GPGGA,utctime,latitude,ns,longitude,ew,quality,satellites,hdop,"
                           L"altitude,,,,,";
constexpr wchar_t kVtgKnots[] = L"GPVTG,course,,,,,speed,,";
const std::string kGgaExample =
    "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";

void Feed(SentenceFormat& format, const std::string& bytes) {
    format.Feed(bytes.data(), bytes.size());
}

std::wstring Text(const SentenceFormat& format, const wchar_t* name) {
    std::wstring text;
    EXPECT_TRUE(format.GetText(name, text)) << testing::PrintToString(name);
    return text;
}

class SentenceFormatTest : public ::testing::Test {
protected:
    // Loads a receiver type with the given inputs (and extra keys) from the ini file.
    void LoadType(SentenceFormat& format, const std::wstring& type,
                  const std::vector<std::wstring>& inputs,
                  const std::vector<std::pair<std::wstring, std::wstring>>& extra = {}) {
        IniTextWriter ini;
        for (size_t i = 0; i < inputs.size(); ++i)
            ini.Set(type, L"Input" + std::to_wstring(i + 1), inputs[i]);
        for (const auto& [key, value] : extra)
            ini.Set(type, key, value);
        ini.WriteTo(root, kIni);
        EXPECT_EQ(format.LoadFromProfile(kIni, type), 1);
    }

    TempDeviceRoot root;
};

TEST_F(SentenceFormatTest, TheGgaExampleFillsEveryNamedField) {
    SentenceFormat format;
    LoadType(format, L"NMEA", {kGga});
    Feed(format, kGgaExample);
    struct Case {
        const wchar_t* field;
        const wchar_t* text;
    } cases[] = {{L"utctime", L"123519"}, {L"latitude", L"4807.038"},
                 {L"ns", L"N"},           {L"longitude", L"01131.000"},
                 {L"ew", L"E"},           {L"quality", L"1"},
                 {L"satellites", L"08"},  {L"hdop", L"0.9"},
                 {L"altitude", L"545.4"}};
    for (const Case& c : cases)
        EXPECT_EQ(Text(format, c.field), c.text) << testing::PrintToString(c.field);
    float latitude = 0, longitude = 0;
    ASSERT_TRUE(format.GetCoordinate(L"latitude", latitude));
    ASSERT_TRUE(format.GetCoordinate(L"longitude", longitude));
    EXPECT_NEAR(latitude, 48.1173f, 1e-4f);
    EXPECT_NEAR(longitude, 11.516667f, 1e-4f);
    std::int32_t satellites = 0;
    ASSERT_TRUE(format.GetInt(L"satellites", satellites));
    EXPECT_EQ(satellites, 8);
    EXPECT_EQ(format.SentencesSeen(), 1);
    EXPECT_TRUE(format.HasCompleteSet());
}

TEST_F(SentenceFormatTest, AWrongChecksumCountsTheSentenceButSetsNoField) {
    SentenceFormat format;
    LoadType(format, L"NMEA", {kGga});
    Feed(format, NmeaSentenceWriter::FrameWithBadChecksum(
                     "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
    EXPECT_EQ(Text(format, L"utctime"), L"");
    EXPECT_EQ(format.SentencesSeen(), 1);
    EXPECT_FALSE(format.HasCompleteSet());
    // A sentence without a checksum delimiter is dropped without being counted.
    Feed(format, "$GPGGA,123519,4807.038,N\r\n");
    EXPECT_EQ(format.SentencesSeen(), 1);
    EXPECT_EQ(Text(format, L"utctime"), L"");
}

TEST_F(SentenceFormatTest, AChecksumDelimiterOfALaterSentenceIsNotThisOnes) {
    SentenceFormat format;
    LoadType(format, L"NMEA", {kGga});
    // The first sentence has no "*" of its own: the next one's must not be taken for it.
    Feed(format, "$GPGGA,999999,1,N,1,E\r\n" + kGgaExample);
    EXPECT_EQ(Text(format, L"utctime"), L"123519");
    EXPECT_EQ(format.SentencesSeen(), 2);
}

TEST_F(SentenceFormatTest, ASplitSentenceIsParsedWhenItsEndArrives) {
    SentenceFormat format;
    LoadType(format, L"NMEA", {kGga});
    Feed(format, "junk before $GPGGA,123519,4807.0");
    EXPECT_EQ(format.SentencesSeen(), 0);
    Feed(format, kGgaExample.substr(kGgaExample.find("38,N")));
    EXPECT_EQ(Text(format, L"latitude"), L"4807.038");
    EXPECT_EQ(format.SentencesSeen(), 1);
}

TEST_F(SentenceFormatTest, AnUnterminatedSentenceIsKeptUpTo220Characters) {
    SentenceFormat format;
    LoadType(format, L"NMEA", {kGga});
    Feed(format, "$" + std::string(219, 'A'));
    EXPECT_EQ(format.PendingChars(), 220u);
    Feed(format, "A");
    EXPECT_EQ(format.PendingChars(), 0u);
    Feed(format, kGgaExample);
    EXPECT_EQ(format.SentencesSeen(), 1);
}

TEST_F(SentenceFormatTest, ASetNeedsItsInputsInOrder) {
    const std::string gga = kGgaExample;
    const std::string vtg = NmeaSentenceWriter::Frame("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K");
    const std::string gsa =
        NmeaSentenceWriter::Frame("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1");
    struct Case {
        const char* name;
        std::vector<std::string> sentences;
        bool complete;
        std::int32_t position;
    } cases[] = {
        {"GGA GGA VTG", {gga, gga, vtg}, true, 2},
        {"VTG GGA", {vtg, gga}, false, 1},
        {"GGA GSA VTG (GSA not registered)", {gga, gsa, vtg}, true, 2},
        {"VTG alone", {vtg}, false, 0},
    };
    for (const Case& c : cases) {
        SentenceFormat format;
        LoadType(format, L"NMEA", {kGga, kVtgKnots});
        for (const std::string& s : c.sentences)
            Feed(format, s);
        EXPECT_EQ(format.HasCompleteSet(), c.complete) << c.name;
        EXPECT_EQ(format.SequencePosition(), c.position) << c.name;
    }
}

TEST_F(SentenceFormatTest, FieldsAreScaledByTheirMultiplierAndOffset) {
    SentenceFormat format;
    LoadType(format, L"NMEA", {kVtgKnots},
             {{L"speedMultiplier", L"1.851998"}, {L"courseOffset", L"-4"}});
    Feed(format, NmeaSentenceWriter::Frame("GPVTG,90.0,T,,M,,12.9,N,,K"));
    std::int32_t speed = 0, course = 0;
    ASSERT_TRUE(format.GetInt(L"speed", speed));
    EXPECT_EQ(speed, 22); // 12 x 1.851998 = 22.22: the integer reading stops at "."
    ASSERT_TRUE(format.GetInt(L"course", course));
    EXPECT_EQ(course, 86);
    float speedFloat = 0;
    ASSERT_TRUE(format.GetFloat(L"speed", speedFloat));
    EXPECT_NEAR(speedFloat, 12.9f * 1.851998f, 1e-4f);
    // Writing divides back out.
    ASSERT_TRUE(format.SetInt(L"speed", 37, L"%d"));
    EXPECT_EQ(Text(format, L"speed"), L"19");
    ASSERT_TRUE(format.SetFloat(L"course", 86.0f, L"%.1f"));
    EXPECT_EQ(Text(format, L"course"), L"90.0");
}

TEST_F(SentenceFormatTest, ATemplateBindsNamedTokensToTheirIndexes) {
    SentenceFormat format;
    LoadType(format, L"NMEA", {L"GPVTG,course,,,,,,speed,"});
    const SentenceTemplate* vtg = format.FindTemplate(L"GPVTG");
    ASSERT_NE(vtg, nullptr);
    EXPECT_EQ(vtg->fieldCount, 7);
    EXPECT_EQ(vtg->inputIndex, 1);
    ASSERT_EQ(vtg->positions.size(), 2u);
    EXPECT_EQ(vtg->positions.at(0)->fieldName, L"course");
    EXPECT_EQ(vtg->positions.at(6)->fieldName, L"speed");
    format.SetText(L"course", L"54.7");
    format.SetText(L"speed", L"10");
    std::wstring sentence;
    ASSERT_TRUE(format.BuildSentence(L"GPVTG", sentence));
    const std::string expected = NmeaSentenceWriter::Frame("GPVTG,54.7,,,,,,10");
    EXPECT_EQ(sentence, std::wstring(expected.begin(), expected.end()));
    std::wstring byIndex;
    ASSERT_TRUE(format.BuildInputSentence(1, byIndex));
    EXPECT_EQ(byIndex, sentence);
    EXPECT_FALSE(format.BuildInputSentence(2, byIndex));
    EXPECT_FALSE(format.BuildSentence(L"GPRMC", byIndex));
}

TEST_F(SentenceFormatTest, FrameAppendsTheChecksumInUpperCaseHex) {
    SentenceFormat format;
    std::wstring text = L"GPVTG,,T,,M,,N,,K";
    format.Frame(text);
    EXPECT_EQ(text, L"$GPVTG,,T,,M,,N,,K*4E\r\n");
    std::wstring small = L"A"; // checksum 0x41; a small one keeps its leading zero
    format.Frame(small);
    EXPECT_EQ(small, L"$A*41\r\n");
    std::wstring zero = L"AA";
    format.Frame(zero);
    EXPECT_EQ(zero, L"$AA*00\r\n");
}

TEST_F(SentenceFormatTest, CaretEscapesBecomeCharacters) {
    struct Case {
        std::wstring in;
        std::wstring out;
    } cases[] = {
        {L"^0D^0A", L"\r\n"},
        {L"^0d^0a", L"\r\n"},
        {L"^^0D", L"^^0D"},
        {L"x^0", L"x^0"},
        {L"^41^42c", L"ABc"},
        {L"^24^^41", L"$^^41"},
        {L"no escapes", L"no escapes"},
        {L"^G0", std::wstring(1, static_cast<wchar_t>(256))}, // digits are not checked
    };
    for (const Case& c : cases) {
        std::wstring text = c.in;
        SentenceFormat::DecodeCaretEscapes(text);
        EXPECT_EQ(text, c.out) << testing::PrintToString(c.in);
    }
}

TEST_F(SentenceFormatTest, DelimitersFromTheSectionMayUseCaretEscapes) {
    SentenceFormat format;
    LoadType(format, L"Custom", {L"PXYZ,utctime,latitude"},
             {{L"StartDelimiter", L"#"},
              {L"EndDelimiter", L"^0A"},
              {L"FieldDelimiter", L";"},
              {L"ChecksumDelimiter", L""},
              {L"Init1", L"PXYZ,INIT"}});
    EXPECT_EQ(format.StartDelimiter(), L"#");
    EXPECT_EQ(format.EndDelimiter(), L"\n");
    EXPECT_EQ(format.ChecksumDelimiter(), L"*"); // an empty value keeps the default
    const std::string checksum = NmeaSentenceWriter::Checksum("PXYZ,INIT");
    EXPECT_EQ(format.InitText(),
              L"#PXYZ,INIT*" + std::wstring(checksum.begin(), checksum.end()) + L"\n");
    const std::string body = "PXYZ;101010;12.5";
    Feed(format, "#" + body + "*" + NmeaSentenceWriter::Checksum(body) + "\n");
    EXPECT_EQ(Text(format, L"utctime"), L"101010");
    EXPECT_EQ(Text(format, L"latitude"), L"12.5");
}

TEST_F(SentenceFormatTest, TimesTakeTheUtcDateTheyBelongTo) {
    struct Case {
        const char* name;
        int nowHour, nowMinute, nowSecond;
        const char* time;
        std::uint32_t expected;
    } cases[] = {
        {"same day", 12, 0, 0, "123519", UtcSeconds(2026, 12, 27, 12, 35, 19)},
        {"just before midnight, read after it", 0, 0, 30, "235959",
         UtcSeconds(2026, 12, 26, 23, 59, 59)},
        {"just after midnight, clock still before it", 23, 59, 50, "000005",
         UtcSeconds(2026, 12, 28, 0, 0, 5)},
    };
    for (const Case& c : cases) {
        FrozenClock clock(2026, 12, 27, c.nowHour, c.nowMinute, c.nowSecond);
        SentenceFormat format;
        LoadType(format, L"NMEA", {kGga});
        const std::string body = std::string("GPGGA,") + c.time + ",4807.038,N,01131.000,E,1";
        Feed(format, NmeaSentenceWriter::Frame(body));
        std::uint32_t seconds = 0;
        ASSERT_TRUE(format.GetTime(L"utctime", seconds)) << c.name;
        EXPECT_EQ(seconds, c.expected) << c.name;
    }
}

TEST_F(SentenceFormatTest, ImpossibleTimesAreNoTimes) {
    FrozenClock clock(2026, 12, 27, 12, 0, 0);
    SentenceFormat format;
    LoadType(format, L"NMEA", {kGga});
    for (const char* time : {"246000", "126100", "120075", "-10000"}) {
        Feed(format, NmeaSentenceWriter::Frame(std::string("GPGGA,") + time + ",1,N,1,E,1"));
        std::uint32_t seconds = 0;
        EXPECT_FALSE(format.GetTime(L"utctime", seconds)) << time;
    }
}

TEST_F(SentenceFormatTest, DecimalDegreesFormatsReadPlainDegreesAndColonTimes) {
    FrozenClock clock(2026, 12, 27, 12, 0, 0);
    SentenceFormat format;
    LoadType(format, L"DUVE", {L"DUPOS,utctime,latitude,longitude"});
    ASSERT_TRUE(format.DecimalDegrees());
    Feed(format, NmeaSentenceWriter::Frame("DUPOS,12:34:56.6,48.1173,-11.5"));
    float latitude = 0, longitude = 0;
    ASSERT_TRUE(format.GetCoordinate(L"latitude", latitude));
    ASSERT_TRUE(format.GetCoordinate(L"longitude", longitude));
    EXPECT_FLOAT_EQ(latitude, 48.1173f);
    EXPECT_FLOAT_EQ(longitude, -11.5f);
    std::uint32_t seconds = 0;
    ASSERT_TRUE(format.GetTime(L"utctime", seconds));
    EXPECT_EQ(seconds, UtcSeconds(2026, 12, 27, 12, 34, 57)); // rounded to whole seconds
    ASSERT_TRUE(format.SetCoordinate(L"latitude", 48.5f));
    EXPECT_EQ(Text(format, L"latitude"), L" 48.5000000");
    // A text too short for hh:mm:ss is no time, and is not read past its end.
    for (const char* time : {"12:34", "12:34:", ""}) {
        Feed(format, NmeaSentenceWriter::Frame(std::string("DUPOS,") + time + ",1,2"));
        EXPECT_FALSE(format.GetTime(L"utctime", seconds)) << time;
    }
}

TEST_F(SentenceFormatTest, CoordinatesAreWrittenAsDegreesAndMinutes) {
    SentenceFormat format;
    LoadType(format, L"NMEA", {kGga});
    struct Case {
        float degrees;
        const wchar_t* text;
    } cases[] = {{48.5f, L"4830.0000"}, {8.5f, L" 830.0000"}, {0.25f, L"  15.0000"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(format.SetCoordinate(L"latitude", c.degrees));
        EXPECT_EQ(Text(format, L"latitude"), c.text) << c.degrees;
    }
    EXPECT_FALSE(format.SetTime(L"utctime", 5));
}

TEST_F(SentenceFormatTest, UnknownFieldsAnswerFalse) {
    SentenceFormat format;
    LoadType(format, L"NMEA", {kGga});
    std::wstring text;
    std::int32_t i = 0;
    float f = 0;
    std::uint32_t t = 0;
    wchar_t buffer[4];
    EXPECT_FALSE(format.GetText(L"date", text));
    EXPECT_FALSE(format.GetInt(L"date", i));
    EXPECT_FALSE(format.GetFloat(L"date", f));
    EXPECT_FALSE(format.GetCoordinate(L"date", f));
    EXPECT_FALSE(format.GetTime(L"date", t));
    EXPECT_FALSE(format.CopyText(L"date", buffer, 4));
    EXPECT_FALSE(format.SetText(L"date", L"x"));
    EXPECT_FALSE(format.SetInt(L"date", 1, L"%d"));
    EXPECT_FALSE(format.SetFloat(L"date", 1, L"%f"));
    EXPECT_FALSE(format.SetCoordinate(L"date", 1));
}

TEST_F(SentenceFormatTest, CopyTextCutsToTheBuffer) {
    SentenceFormat format;
    LoadType(format, L"NMEA", {kGga});
    format.SetText(L"utctime", L"123519.00000000");
    wchar_t buffer[10];
    ASSERT_TRUE(format.CopyText(L"utctime", buffer, 10));
    EXPECT_EQ(std::wstring(buffer), L"123519.00");
}

TEST_F(SentenceFormatTest, RegistrationRefusesDuplicatesAndIndexesBeyondTheFields) {
    SentenceFormat format;
    EXPECT_TRUE(format.RegisterSentence(L"GPGGA", 3, 1, SentenceTemplate::kInputKind));
    EXPECT_FALSE(format.RegisterSentence(L"GPGGA", 5, 2, SentenceTemplate::kInputKind));
    EXPECT_TRUE(format.RegisterField(L"GPGGA", 2, L"utctime", 1, 0));
    EXPECT_FALSE(format.RegisterField(L"GPGGA", 1, L"utctime", 1, 0));  // name bound
    EXPECT_FALSE(format.RegisterField(L"GPGGA", 3, L"latitude", 1, 0)); // beyond 3 fields
    EXPECT_FALSE(format.RegisterField(L"GPGGA", -1, L"latitude", 1, 0));
    EXPECT_FALSE(format.RegisterField(L"GPRMC", 0, L"latitude", 1, 0)); // no such sentence
    // A duplicate template in a section skips only that input.
    SentenceFormat loaded;
    LoadType(loaded, L"NMEA", {kGga, kGga, kVtgKnots});
    EXPECT_EQ(loaded.InputCount(), 2);
}

TEST_F(SentenceFormatTest, OutputTemplatesAreNeverParsed) {
    SentenceFormat format;
    ASSERT_TRUE(format.RegisterSentence(L"GPGGA", 2, 1, SentenceTemplate::kOutputKind));
    ASSERT_TRUE(format.RegisterField(L"GPGGA", 0, L"utctime", 1, 0));
    Feed(format, kGgaExample);
    EXPECT_EQ(Text(format, L"utctime"), L"");
    EXPECT_EQ(format.SentencesSeen(), 1);
}

TEST_F(SentenceFormatTest, TableLoadsReportMissingKeys) {
    const std::map<std::wstring, std::wstring> full = {{L"StartDelimiter", L"$"},
                                                       {L"EndDelimiter", L"^0D^0A"},
                                                       {L"ChecksumDelimiter", L"*"},
                                                       {L"FieldDelimiter", L","},
                                                       {L"Input1GGA", kGga},
                                                       {L"Input2VTG_M", kVtgKnots},
                                                       {L"speedMultiplierVTG_M", L"1.851998"}};
    SentenceFormat format;
    EXPECT_EQ(format.LoadFromTable(full, {L"GGA", L"VTG_M"}), 0);
    EXPECT_EQ(format.InputCount(), 2);
    EXPECT_EQ(format.EndDelimiter(), L"\r\n");
    Feed(format, kGgaExample + NmeaSentenceWriter::Frame("GPVTG,054.7,T,034.4,M,,005.5,N,,K"));
    EXPECT_TRUE(format.HasCompleteSet());
    float speed = 0;
    ASSERT_TRUE(format.GetFloat(L"speed", speed));
    EXPECT_NEAR(speed, 5.5f * 1.851998f, 1e-4f);

    auto withoutDelimiters = full;
    withoutDelimiters.erase(L"StartDelimiter");
    withoutDelimiters.erase(L"FieldDelimiter");
    SentenceFormat defaults;
    EXPECT_EQ(defaults.LoadFromTable(withoutDelimiters, {L"GGA"}),
              SentenceFormat::kTableIncomplete);
    EXPECT_EQ(defaults.StartDelimiter(), L"$");
    EXPECT_EQ(defaults.InputCount(), 1);

    SentenceFormat missingInput;
    EXPECT_EQ(missingInput.LoadFromTable(full, {L"GGA", L"RMC"}), SentenceFormat::kTableIncomplete);
    EXPECT_EQ(missingInput.InputCount(), 1);
}

TEST_F(SentenceFormatTest, ReloadingReplacesTemplatesAndFields) {
    SentenceFormat format;
    LoadType(format, L"NMEA", {kGga});
    Feed(format, kGgaExample);
    LoadType(format, L"Other", {kVtgKnots});
    EXPECT_EQ(format.InputCount(), 1);
    EXPECT_EQ(format.FindTemplate(L"GPGGA"), nullptr);
    std::wstring text;
    EXPECT_FALSE(format.GetText(L"latitude", text));
    EXPECT_EQ(format.TypeName(), L"Other");
}

} // namespace
