// Receiver channels: fixes read from complete sentence sets and written back, pacing
// values and the raw log.
#include "positioning/ReceiverChannel.h"

#include "tests/positioning/GpsTestSupport.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/positioning/NmeaSentenceWriter.h"
#include "tools/writers/framework/IniTextWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

constexpr wchar_t kIni[] = L"\\GPS\\DUZED.ini";
// The sentence identifier comes first, then one name for each field position; an empty name leaves
// that field unread, such as the unit letters after the altitude.
constexpr wchar_t kGga[] = L"GPGGA,utctime,latitude,ns,longitude,ew,quality,satellites,hdop,"
                           L"altitude,,,,,";
// Speed is the seventh field, the km/h value that stands before the K, not the knots value in the
// fifth.
constexpr wchar_t kVtg[] = L"GPVTG,course,,,,,,speed,";

// Gives each test a device root with one ini file whose sections are the receiver types to load:
// NMEA needs two sentences for a set, the others one. RICH adds date, velocity and accuracy, while
// DUVE has no hemisphere fields. The root is a member, so it exists before SetUp writes the file
// into it.
class ReceiverChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        IniTextWriter ini;
        ini.Set(L"NMEA", L"Input1", kGga);
        ini.Set(L"NMEA", L"Input2", kVtg);
        ini.Set(L"GGAONLY", L"Input1", kGga);
        ini.Set(L"RICH", L"Input1",
                L"PRICH,utctime,latitude,ns,longitude,ew,date,velocity,accuracy");
        ini.Set(L"DUVE", L"Input1", L"DUPOS,utctime,latitude,longitude,quality");
        ini.WriteTo(root, kIni);
    }

    static void Feed(ReceiverChannel& channel, const std::string& bytes) {
        channel.Feed(bytes.data(), bytes.size());
    }

    // Reads a field as the format holds it, which shows what WriteFix put there even when no
    // sentence is produced.
    static std::wstring FieldText(ReceiverChannel& channel, const wchar_t* name) {
        std::wstring text;
        channel.Format()->GetText(name, text);
        return text;
    }

    TempDeviceRoot root;
};

TEST_F(ReceiverChannelTest, ACompleteSetBecomesAFix) {
    // The sentence carries a time but no date, so the day in the expected utcTime has to come from
    // the clock, which is frozen a few minutes after 12:35:19.
    FrozenClock clock(2026, 12, 27, 12, 40, 0);
    ReceiverChannel channel;
    channel.LoadFormat(kIni, L"NMEA");
    Feed(channel, NmeaSentenceWriter::Frame(
                      "GPGGA,123519,4807.038,S,01131.000,W,1,08,0.9,545.4,M,46.9,M,,"));
    EXPECT_FALSE(channel.HasCompleteSet());
    Feed(channel, NmeaSentenceWriter::Frame("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K"));
    ASSERT_TRUE(channel.HasCompleteSet());
    GPSFix fix;
    channel.ReadFix(fix);
    EXPECT_EQ(fix.positionValid, GPSFix::kSatellitePosition);
    // Coordinates arrive as degrees and minutes: 4807.038 is 48 + 7.038 / 60 = 48.1173, and S or W
    // makes the value negative. Course and speed below are cut to whole numbers, 54.7 to 54 and
    // 10.2 to 10.
    EXPECT_NEAR(fix.latitude, -48.1173f, 1e-4f);
    EXPECT_NEAR(fix.longitude, -11.516667f, 1e-4f);
    EXPECT_FLOAT_EQ(fix.altitude, 545.4f);
    EXPECT_EQ(fix.course, 54);
    EXPECT_EQ(fix.courseValid, 0);
    EXPECT_EQ(fix.speed, 10);
    EXPECT_EQ(fix.speedValid, 0);
    EXPECT_EQ(fix.satellites, 8);
    EXPECT_FLOAT_EQ(fix.hdop, 0.9f);
    EXPECT_EQ(fix.utcTime, UtcSeconds(2026, 12, 27, 12, 35, 19));
    EXPECT_EQ(fix.reserved, -1);
    EXPECT_EQ(std::wstring(fix.timeText), L"123519");
    EXPECT_EQ(fix.status, u'D'); // no accuracy field in this format
    EXPECT_EQ(fix.fixMode, 0);
}

TEST_F(ReceiverChannelTest, MissingFieldsGiveTheUnknownMarkers) {
    ReceiverChannel channel;
    channel.LoadFormat(kIni, L"DUVE"); // no altitude, course, speed, satellites, hdop
    Feed(channel, NmeaSentenceWriter::Frame("DUPOS,,,,"));
    ASSERT_TRUE(channel.HasCompleteSet());
    GPSFix fix;
    // Preset to the value for a known course, so the -1 below must have been written by ReadFix.
    fix.courseValid = 0;
    channel.ReadFix(fix);
    EXPECT_EQ(fix.altitude, GPSFix::kUnknownAltitude);
    EXPECT_EQ(fix.courseValid, -1);
    EXPECT_EQ(fix.speedValid, -1);
    EXPECT_EQ(fix.satellites, -1);
    EXPECT_EQ(fix.hdop, GPSFix::kHdopUnknown); // quality 0 in a decimal-degrees format
    EXPECT_EQ(fix.utcTime, 0u);

    ReceiverChannel unknownType;
    unknownType.LoadFormat(kIni, L"NOSUCHTYPE");
    GPSFix none;
    // Even without a loaded format ReadFix fills the fix with its unknown markers instead of
    // leaving it as it was.
    unknownType.ReadFix(none);
    EXPECT_EQ(none.positionValid, GPSFix::kNoPosition);
    EXPECT_EQ(none.hdop, GPSFix::kHdopUnknown);
    EXPECT_EQ(none.status, u'D');
    EXPECT_EQ(none.fixMode, 0);
}

// With quality 0 the fix stores -(hdop + 3): 0.9 becomes -3.9 and an empty hdop, read as 0,
// becomes -3.0. The negative sign marks the missing solution, and WriteFix undoes the step, so
// -5.5 is written as 2.50 again. With quality 1 the value passes through unchanged.
TEST_F(ReceiverChannelTest, AFixWithoutSolutionKeepsItsHdopRecoverable) {
    struct Case {
        const char* quality;
        const char* hdop;
        float fixHdop;
        const wchar_t* writtenHdop;
    } cases[] = {
        {"0", "0.9", -3.9f, L"0.90"},
        {"0", "", -3.0f, L"0.00"},
        {"1", "1.4", 1.4f, L"1.40"},
        {"", "2.5", -5.5f, L"2.50"}, // an empty quality reads as 0
    };
    for (const Case& c : cases) {
        ReceiverChannel channel;
        channel.LoadFormat(kIni, L"GGAONLY");
        Feed(channel,
             NmeaSentenceWriter::Frame(std::string("GPGGA,123519,4807.038,N,01131.000,E,") +
                                       c.quality + ",08," + c.hdop + ",545.4,M,,M,,"));
        GPSFix fix;
        channel.ReadFix(fix);
        EXPECT_NEAR(fix.hdop, c.fixHdop, 1e-5f) << c.quality << " " << c.hdop;
        std::wstring out;
        channel.WriteFix(fix, out);
        EXPECT_EQ(FieldText(channel, L"hdop"), c.writtenHdop);
        EXPECT_EQ(FieldText(channel, L"quality"), L"8"); // written sentences claim a fix
    }
}

TEST_F(ReceiverChannelTest, WrittenFixesBecomeSentencesThatReadBackTheSame) {
    ReceiverChannel writer;
    writer.LoadFormat(kIni, L"NMEA");
    GPSFix fix;
    // -8.5 degrees is 8 degrees 30 minutes west, written as W and a blank-padded magnitude, "
    // 830.0000"; 52.25 becomes 5215.0000. The reader must accept that blank for the round trip to
    // work.
    fix.longitude = -8.5f;
    fix.latitude = 52.25f;
    fix.altitude = 34.5f;
    fix.course = 270;
    fix.speed = 48;
    fix.satellites = 7;
    fix.hdop = 1.25f;
    std::wstring out;
    writer.WriteFix(fix, out);
    EXPECT_EQ(FieldText(writer, L"ew"), L"W");
    EXPECT_EQ(FieldText(writer, L"longitude"), L" 830.0000");
    EXPECT_EQ(FieldText(writer, L"ns"), L"N");
    EXPECT_EQ(FieldText(writer, L"latitude"), L"5215.0000");
    // One sentence for each of the two inputs of the NMEA type; the reader needs both to complete
    // its set.
    ASSERT_EQ(std::count(out.begin(), out.end(), L'$'), 2);
    EXPECT_TRUE(out.starts_with(L"$GPGGA,"));

    ReceiverChannel reader;
    reader.LoadFormat(kIni, L"NMEA");
    std::string bytes(out.begin(), out.end());
    Feed(reader, bytes);
    ASSERT_TRUE(reader.HasCompleteSet());
    GPSFix back;
    reader.ReadFix(back);
    EXPECT_NEAR(back.longitude, -8.5f, 1e-4f);
    EXPECT_NEAR(back.latitude, 52.25f, 1e-4f);
    EXPECT_FLOAT_EQ(back.altitude, 34.5f);
    EXPECT_EQ(back.course, 270);
    EXPECT_EQ(back.speed, 48);
    EXPECT_EQ(back.satellites, 7);
    EXPECT_FLOAT_EQ(back.hdop, 1.25f);
}

TEST_F(ReceiverChannelTest, OnlyPlainDecimalsOnTheEarthAreSatellitePositions) {
    using namespace std::string_literals;
    // The coordinate fields of one checksummed GGA sentence and the fix it gives: no fix at
    // all for a damaged sentence, an invalid position (at 0, 0) for a coordinate that is no
    // plain decimal or lies off the earth.
    enum Outcome { kNoFix, kInvalid, kValid };
    struct Case {
        // A std::string and not a character pointer, since a NUL inside the text would otherwise
        // end it early. The checksum is no help against a NUL, as XOR with 0 changes nothing.
        std::string coordinates; // latitude,ns,longitude,ew
        Outcome outcome;
        float latitude;
        float longitude;
    } cases[] = {
        {"4807.038,N,01131.000,E", kValid, 48.1173f, 11.516667f},
        {" 830.0000,S,4807.038,W", kValid, -8.5f, -48.1173f}, // blank-padded as written
        {"9000.000,N,18000.000,W", kValid, 90.0f, -180.0f},
        {"+4807.038,N,01131.000,E", kValid, 48.1173f, 11.516667f},
        {"nan,N,01131.000,E", kInvalid, 0.0f, 0.0f},
        {"4807.038,N,inf,E", kInvalid, 0.0f, 0.0f},
        {"4807.038,N,-INFINITY,E", kInvalid, 0.0f, 0.0f},
        {"0x1p999,N,01131.000,E", kInvalid, 0.0f, 0.0f},
        {"1e30,N,01131.000,E", kInvalid, 0.0f, 0.0f},
        {"4807.038,N,1131e0,E", kInvalid, 0.0f, 0.0f},
        {"4807.0.38,N,01131.000,E", kInvalid, 0.0f, 0.0f},
        {"4807.038,N,.,E", kInvalid, 0.0f, 0.0f},
        {"4807.038,N,01131.000 E,E", kInvalid, 0.0f, 0.0f},
        {"9959.99991,N,18100.000,E", kInvalid, 0.0f, 0.0f},          // 99.999985 N 181 E
        {"100039.6,N,100039.6,E", kInvalid, 0.0f, 0.0f},             // 1000.66, 1000.66
        {"9000.060,S,01131.000,E", kInvalid, 0.0f, 0.0f},            // 90.001 S
        {"4807.038,N,18000.060,W", kInvalid, 0.0f, 0.0f},            // 180.001 W
        {"4807.038,N,0"s + '\0' + "1131.000,E", kNoFix, 0.0f, 0.0f}, // a NUL keeps the checksum
        {"4807.038,N,"s + '\0' + "01131.000,E", kNoFix, 0.0f, 0.0f},
        {"4807.038,N,01131.000\x01,E"s, kNoFix, 0.0f, 0.0f},
        {"4807.038,N,01131.000,\tE"s, kNoFix, 0.0f, 0.0f},
        {"48\x7f"
         "07.038,N,01131.000,E",
         kNoFix, 0.0f, 0.0f},
        {"4807.038,N\r,01131.000,E"s, kNoFix, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.coordinates));
        ReceiverChannel channel;
        channel.LoadFormat(kIni, L"GGAONLY");
        Feed(channel, NmeaSentenceWriter::Frame("GPGGA,123519,"s + c.coordinates +
                                                ",1,08,0.9,545.4,M,46.9,M,,"));
        // A control character costs the whole sentence, so no set completes. A malformed or
        // out-of-range number still completes the set and is judged later, in ReadFix.
        ASSERT_EQ(channel.HasCompleteSet(), c.outcome != kNoFix);
        if (c.outcome == kNoFix)
            continue;
        GPSFix fix;
        channel.ReadFix(fix);
        EXPECT_EQ(fix.positionValid,
                  c.outcome == kValid ? GPSFix::kSatellitePosition : GPSFix::kNoPosition);
        EXPECT_NEAR(fix.latitude, c.latitude, 1e-4f);
        EXPECT_NEAR(fix.longitude, c.longitude, 1e-4f);
        // A rejected coordinate does not take the rest of the fix with it: the altitude is still
        // read.
        EXPECT_FLOAT_EQ(fix.altitude, 545.4f);
    }
}

// NaN, infinity, exponents and hexadecimal are refused although the C library's number parsing
// accepts them. Each field is judged by itself: the 61-digit altitude, 1e60, exceeds a float's
// range of about 3.4e38 and becomes unknown, while the hdop of 0.9 beside it and the position stay
// valid.
TEST_F(ReceiverChannelTest, OtherNumbersThatAreNoPlainDecimalsAreUnknown) {
    struct Case {
        std::string altitude;
        std::string hdop;
        float fixAltitude;
        float fixHdop;
    } cases[] = {
        {"545.4", "0.87", 545.4f, 0.87f},
        {"nan", "inf", GPSFix::kUnknownAltitude, GPSFix::kHdopUnknown},
        {"1e3", "0x1", GPSFix::kUnknownAltitude, GPSFix::kHdopUnknown},
        {"1" + std::string(60, '0'), "0.9", GPSFix::kUnknownAltitude, 0.9f}, // beyond a float
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.altitude + " " + c.hdop);
        ReceiverChannel channel;
        channel.LoadFormat(kIni, L"GGAONLY");
        Feed(channel, NmeaSentenceWriter::Frame(std::string("GPGGA,123519,4807.038,N,01131.000,E,"
                                                            "1,08,") +
                                                c.hdop + "," + c.altitude + ",M,46.9,M,,"));
        GPSFix fix;
        channel.ReadFix(fix);
        EXPECT_EQ(fix.positionValid, GPSFix::kSatellitePosition);
        EXPECT_FLOAT_EQ(fix.altitude, c.fixAltitude);
        EXPECT_FLOAT_EQ(fix.hdop, c.fixHdop);
    }
}

TEST_F(ReceiverChannelTest, PacingFollowsTheRateAndTheInputCount) {
    ReceiverChannel channel;
    EXPECT_FLOAT_EQ(channel.GetRate(), 1.0f);
    channel.LoadFormat(kIni, L"NMEA");
    // Loading a type sets the rate to its number of inputs, in sentences a second. A fix takes one
    // sentence of each input, so the interval is 2 * 1000 / 2 = 1000 ms, and 500 ms once the rate
    // is 4.
    EXPECT_FLOAT_EQ(channel.GetRate(), 2.0f);
    EXPECT_EQ(channel.FixInterval(), 1000u);
    const std::string gga =
        NmeaSentenceWriter::Frame("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,,M,,");
    // Three GGA sentences without a VTG complete no set, yet they count: pacing goes by sentences,
    // not by fixes.
    Feed(channel, gga + gga + gga);
    EXPECT_EQ(channel.PacedElapsed(), 1500u); // three sentences at two a second
    channel.SetRate(4.0f);
    EXPECT_EQ(channel.FixInterval(), 500u);
    // The elapsed time is worked out anew from the sentence count, 3 * 1000 / 4 = 750, and not
    // added up at the rate that held when each sentence came.
    EXPECT_EQ(channel.PacedElapsed(), 750u);
    // A rate of 0 gives 0 for both values and must not lead to a division by zero.
    channel.SetRate(0.0f);
    EXPECT_EQ(channel.FixInterval(), 0u);
    EXPECT_EQ(channel.PacedElapsed(), 0u);
}

// The text is cut at the first star and must then be exactly one character. "A*3C" leaves A, while
// "AB" is too long and "*A" leaves nothing, so both fall back to D.
TEST_F(ReceiverChannelTest, AccuracyIsOneCharacterBeforeAnyStar) {
    struct Case {
        const char* text;
        std::uint16_t accuracy;
    } cases[] = {{"A*3C", u'A'}, {"A", u'A'}, {"AB", u'D'}, {"", u'D'}, {"*A", u'D'}};
    for (const Case& c : cases) {
        ReceiverChannel channel;
        channel.LoadFormat(kIni, L"RICH");
        // The field is set directly because a star inside a framed sentence would be taken for the
        // start of its checksum.
        channel.Format()->SetText(L"accuracy", std::wstring(c.text, c.text + strlen(c.text)));
        GPSFix fix;
        channel.ReadFix(fix);
        EXPECT_EQ(fix.status, static_cast<std::int16_t>(c.accuracy)) << c.text;
    }
}

TEST_F(ReceiverChannelTest, DateAndTimeTextsAreCutToTheirFields) {
    ReceiverChannel channel;
    channel.LoadFormat(kIni, L"RICH");
    Feed(channel, NmeaSentenceWriter::Frame(
                      "PRICH,123519.000000000,4807.038,N,01131.000,E,27122026XXXXXXXX,3,A"));
    ASSERT_TRUE(channel.HasCompleteSet());
    GPSFix fix;
    channel.ReadFix(fix);
    // Both texts keep their first nine characters and still end with a terminator, so an overlong
    // field cannot run into its neighbours.
    EXPECT_EQ(std::wstring(fix.timeText), L"123519.00");
    EXPECT_EQ(std::wstring(fix.dateText), L"27122026X");
    EXPECT_EQ(fix.fixMode, 3);
    EXPECT_EQ(fix.status, u'A');
}

TEST_F(ReceiverChannelTest, BasicFieldsOnlyAndDecimalDegreesWriteNoSentences) {
    GPSFix fix;
    // Recognisable values that the sentence below would replace with A, 3 and 271226; that they
    // survive shows that ReadFix leaves these members alone when limited to basic fields.
    fix.status = u'Q';
    fix.fixMode = 9;
    wcscpy(fix.dateText, L"010199");
    {
        ReceiverChannel basic;
        basic.SetBasicFieldsOnly(true);
        basic.LoadFormat(kIni, L"RICH");
        Feed(basic, NmeaSentenceWriter::Frame("PRICH,123519,4807.038,N,01131.000,E,271226,3,A"));
        basic.ReadFix(fix);
        EXPECT_EQ(fix.status, u'Q');
        EXPECT_EQ(fix.fixMode, 9);
        EXPECT_EQ(std::wstring(fix.dateText), L"010199");
        EXPECT_NEAR(fix.latitude, 48.1173f, 1e-4f);
        std::wstring out;
        basic.WriteFix(fix, out);
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(FieldText(basic, L"ew"), L"E"); // basic fields are still set
    }
    ReceiverChannel decimal;
    decimal.LoadFormat(kIni, L"DUVE");
    std::wstring out;
    // The fix now holds the latitude 48.1173 read above, so the empty latitude field means that
    // nothing was written, not that the value was zero.
    decimal.WriteFix(fix, out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(FieldText(decimal, L"latitude"), L"");
}

TEST_F(ReceiverChannelTest, TheRawLogHoldsTheBytesAsReceived) {
    ReceiverChannel channel;
    const std::wstring path = L"\\GPS\\raw.nmea";
    channel.WriteRawLog("lost", 4); // no log open: skipped
    channel.OpenRawLog(path);
    // The explicit length of 12 covers the line end and two bytes that are no text, which must
    // reach the file unchanged.
    const std::string bytes("$GPGGA,1\r\n\x01\xff", 12);
    channel.WriteRawLog(bytes.data(), bytes.size());
    // Read while the log is still open, so the bytes must be in the file without waiting for
    // CloseRawLog.
    EXPECT_EQ(root.ReadHostFile(path), bytes); // flushed at once
    channel.OpenRawLog(path);                  // reopening empties it
    channel.WriteRawLog("x", 1);
    channel.CloseRawLog();
    channel.WriteRawLog("y", 1);
    EXPECT_EQ(root.ReadHostFile(path), "x");
    channel.OpenRawLog(L"\\NoSuchFolder\\raw.nmea");
    channel.WriteRawLog("z", 1); // cannot be opened: writes are skipped
}

TEST_F(ReceiverChannelTest, SetFormatReplacesTheFormatAndItsPacing) {
    ReceiverChannel channel;
    channel.LoadFormat(kIni, L"NMEA");
    ReceiverChannel other;
    other.LoadFormat(kIni, L"GGAONLY");
    // The format object is shared, not copied, so field texts set through one channel show in the
    // other. Input count and rate both drop from two to one with it, which keeps the pacing in
    // step with the new format.
    channel.SetFormat(other.Format());
    EXPECT_EQ(channel.InputCount(), 1);
    EXPECT_FLOAT_EQ(channel.GetRate(), 1.0f);
    EXPECT_EQ(channel.Format().get(), other.Format().get());
}

} // namespace
