// The match log: the receiver's position sentence with the matched position in place of
// the received one, the file's life (append, disabled after a failed open, kept open
// after clear) and the names it accepts.
#include "positioning/MatchLog.h"

#include "navlib/records/GPSPosition.h"
#include "positioning/GPSReceiverSettings.h"
#include "positioning/GpsSource.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

GPSPosition Matched(float longitude, float latitude) {
    GPSPosition position;
    position.matchedA.x = longitude;
    position.matchedA.y = latitude;
    return position;
}

void SetMatcherLogDir(GPSReceiverSettings& settings, const std::wstring& folder) {
    OperationSection operation;
    settings.getOperation(operation);
    operation.matcherLogDir = folder;
    settings.setOperation(operation);
}

TEST(MatchLogTest, SentenceIndexFollowsTheFormatsInputCount) {
    EXPECT_EQ(MatchLog::SentenceIndex(3), 2);
    EXPECT_EQ(MatchLog::SentenceIndex(1), 1);
    EXPECT_EQ(MatchLog::SentenceIndex(2), 1);
    EXPECT_EQ(MatchLog::SentenceIndex(0), 1);
}

TEST(MatchLogTest, CoordinatesAreDegreesAndMinutesRunTogether) {
    struct Case {
        float degrees;
        const char* format;
        const wchar_t* text;
    } cases[] = {
        {48.25f, "%09.4f", L"4815.0000"},  {11.5f, "%010.4f", L"01130.0000"},
        {-41.15f, "%09.4f", L"4109.0001"}, {-8.6105f, "%010.4f", L"00836.6300"},
        {0.5f, "%09.4f", L"0030.0000"},    {179.75f, "%010.4f", L"17945.0000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchLog::CoordinateText(c.degrees, c.format), c.text) << c.degrees;
}

TEST(MatchLogTest, EditReplacesWholeCoordinateFieldsAndRecomputesTheChecksum) {
    struct Case {
        const wchar_t* sentence;
        int inputCount;
        bool ok;
        const wchar_t* line;
    } cases[] = {
        // Fields of the width the edit writes are replaced in place.
        {L"$GPGGA,123519,4807.0380,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n", 1, true,
         L"$GPGGA,123519,4815.0000,N,01130.0000,E,1,08,0.9,545.4,M,46.9,M,,*4E\n"},
        // Shorter fields grow; the commas after them stay where they belong.
        {L"$GPGGA,123519,4807.038,N,1131.0,E,1,08,0.9,545.4,M,46.9,M,,*47", 1, true,
         L"$GPGGA,123519,4815.0000,N,01130.0000,E,1,08,0.9,545.4,M,46.9,M,,*4E\n"},
        // Empty fields are filled.
        {L"$GPGGA,123519,,N,,E,1,08,0.9,545.4,M,46.9,M,,*00", 1, true,
         L"$GPGGA,123519,4815.0000,N,01130.0000,E,1,08,0.9,545.4,M,46.9,M,,*4E\n"},
        // A three-sentence format carries the position one field later.
        {L"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A", 3, true,
         L"$GPRMC,123519,A,4815.0000,N,01130.0000,E,022.4,084.4,230394,003.1,W*63\n"},
        // A checksum below 0x10 has one digit.
        {L"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,A,*11", 1, true,
         L"$GPGGA,123519,4815.0000,N,01130.0000,E,1,08,0.9,545.4,M,46.9,M,A,*F\n"},
        // The longitude is the last field before the "*".
        {L"$GPGLL,X,4807.038,N,01131.000*12", 1, true, L"$GPGLL,X,4815.0000,N,01130.0000*7D\n"},
        // No "*", or a field missing before it: nothing to write.
        {L"$GPGGA,123519,4807.038,N,01131.000,E,1", 1, false, L""},
        {L"$GPGGA,123519,4807.038,N*00,01131.000,E,1", 1, false, L""},
        {L"$GPRMC,123519,A,4807.038,N*6A", 3, false, L""},
        {L"", 1, false, L""},
        {L"*", 1, false, L""},
    };
    for (const Case& c : cases) {
        std::wstring line;
        EXPECT_EQ(MatchLog::EditSentence(c.sentence, c.inputCount, 11.5f, 48.25f, line), c.ok)
            << std::wstring(c.sentence).size();
        EXPECT_EQ(line, c.line);
    }
}

// A source whose last fix rebuilt into the given input sentences (index 1 first).
class SentenceSource : public GpsSource {
public:
    explicit SentenceSource(std::vector<std::wstring> sentences)
        : sentences_(std::move(sentences)) {}
    void Run() override {}
    void Stop() override {}
    void SetRate(float) override {}
    float GetRate() override { return 1.0f; }
    bool BuildInputSentence(std::int32_t inputIndex, std::wstring& out) override {
        if (inputIndex < 1 || inputIndex > static_cast<std::int32_t>(sentences_.size()))
            return false;
        out = sentences_[static_cast<std::size_t>(inputIndex - 1)];
        return true;
    }
    std::int32_t InputCount() override { return static_cast<std::int32_t>(sentences_.size()); }
    void OpenRawLog(const std::wstring&) override {}
    void CloseRawLog() override {}
    void SetPaused(std::uint8_t) override {}
    void ApplySettings(const GPSReceiverSettingsPtr&) override {}

private:
    std::vector<std::wstring> sentences_;
};

class MatchLogFileTest : public ::testing::Test {
protected:
    void SetUp() override { root.MakeHostFolder(L"\\Logs"); }
    TempDeviceRoot root;
    GPSReceiverSettings settings;
    MatchLog log;
};

TEST_F(MatchLogFileTest, WritesOneLinePerPositionAppendingToTheFile) {
    root.WriteHostFile(L"\\Logs\\day.txt", "earlier\r\n");
    ASSERT_EQ(log.setFile(L"\\Logs\\day.txt", settings), 0);
    EXPECT_TRUE(log.enabled());
    EXPECT_FALSE(log.isOpen());
    ASSERT_TRUE(log.open());
    const std::wstring gga = L"$GPGGA,123519,4807.0380,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,*47";
    log.writeLine(Matched(11.5f, 48.25f), 1, gga);
    // Without a match the rebuilt sentence goes out as the source framed it.
    log.writeLine(Matched(0.0f, 48.25f), 1, gga + L"\r\n");
    log.writeLine(Matched(11.5f, 0.0f), 1, L"$GPGGA,raw\r\n");
    // A sentence without coordinate fields writes nothing.
    log.writeLine(Matched(11.5f, 48.25f), 1, L"$GPGGA,1*00");
    log.close();
    EXPECT_EQ(root.ReadHostFile(L"\\Logs\\day.txt"),
              "earlier\r\n"
              "$GPGGA,123519,4815.0000,N,01130.0000,E,1,08,0.9,545.4,M,46.9,M,,*4E\r\n"
              "$GPGGA,123519,4807.0380,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"
              "$GPGGA,raw\r\n");
}

TEST_F(MatchLogFileTest, TheSourcesPositionSentenceIsTheOneEdited) {
    ASSERT_EQ(log.setFile(L"\\Logs\\s.txt", settings), 0);
    ASSERT_TRUE(log.open());
    // One input: the first sentence; three inputs: the second, one field further on.
    SentenceSource one({L"$GPGGA,1,4807.0380,N,01131.0000,E*47\r\n"});
    SentenceSource three(
        {L"$GPGSA,A,3*00\r\n", L"$GPRMC,2,A,4807.038,N,01131.000,E*00\r\n", L"$GPVTG,1*00\r\n"});
    SentenceSource two({L"$GPGGA,3,4807.0380,N,01131.0000,E*47\r\n", L"$GPVTG,1,2,3,4,5*00"});
    SentenceSource none({});
    log.writeLine(Matched(11.5f, 48.25f), one);
    log.writeLine(Matched(11.5f, 48.25f), three);
    log.writeLine(Matched(11.5f, 48.25f), two);
    log.writeLine(Matched(11.5f, 48.25f), none);
    log.close();
    EXPECT_EQ(root.ReadHostFile(L"\\Logs\\s.txt"), "$GPGGA,1,4815.0000,N,01130.0000,E*7B\r\n"
                                                   "$GPRMC,2,A,4815.0000,N,01130.0000,E*8\r\n"
                                                   "$GPGGA,3,4815.0000,N,01130.0000,E*79\r\n");
}

TEST_F(MatchLogFileTest, NothingIsWrittenUntilOpenedOrWhenDisabled) {
    const std::wstring gga = L"$GPGGA,1,4807.0380,N,01131.0000,E*47";
    log.writeLine(Matched(11.5f, 48.25f), 1, gga);
    ASSERT_TRUE(log.open()); // disabled: nothing to open
    EXPECT_FALSE(log.isOpen());
    ASSERT_EQ(log.setFile(L"\\Logs\\a.txt", settings), 0);
    log.writeLine(Matched(11.5f, 48.25f), 1, gga); // not open yet
    EXPECT_FALSE(root.HostFileExists(L"\\Logs\\a.txt"));

    ASSERT_TRUE(log.open());
    log.writeLine(Matched(11.5f, 48.25f), 1, gga);
    // Clearing stops the lines at once; the file stays open until it is closed.
    log.clear();
    EXPECT_FALSE(log.enabled());
    EXPECT_EQ(log.path(), L"");
    EXPECT_TRUE(log.isOpen());
    log.writeLine(Matched(12.5f, 48.25f), 1, gga);
    log.close();
    EXPECT_FALSE(log.isOpen());
    EXPECT_EQ(root.ReadHostFile(L"\\Logs\\a.txt"), "$GPGGA,1,4815.0000,N,01130.0000,E*7B\r\n");
}

TEST_F(MatchLogFileTest, AFileThatCannotBeOpenedDisablesTheLog) {
    ASSERT_EQ(log.setFile(L"\\Missing\\a.txt", settings), 0);
    EXPECT_FALSE(log.open());
    EXPECT_FALSE(log.enabled());
    EXPECT_FALSE(log.isOpen());
    // Enabled again by the next name.
    ASSERT_EQ(log.setFile(L"\\Logs\\a.txt", settings), 0);
    EXPECT_TRUE(log.open());
    EXPECT_TRUE(log.isOpen());
}

TEST_F(MatchLogFileTest, AnEmptyNameUsesAFileInsideMatcherLogDir) {
    // Neither a name nor a folder: 22, and the earlier name stays.
    ASSERT_EQ(log.setFile(L"\\Logs\\a.txt", settings), 0);
    EXPECT_EQ(log.setFile(L"", settings), 22);
    EXPECT_EQ(log.path(), L"\\Logs\\a.txt");
    EXPECT_TRUE(log.enabled());

    SetMatcherLogDir(settings, L"\\Logs");
    ASSERT_EQ(log.setFile(L"", settings), 0);
    EXPECT_EQ(log.path(), L"\\Logs\\MatchLog.txt");
    ASSERT_TRUE(log.open());
    log.writeLine(Matched(11.5f, 48.25f), 1, L"$GPGGA,1,4807.0380,N,01131.0000,E*47");
    log.close();
    EXPECT_EQ(root.ReadHostFile(L"\\Logs\\MatchLog.txt"),
              "$GPGGA,1,4815.0000,N,01130.0000,E*7B\r\n");
    // With a folder configured, names outside it are refused.
    EXPECT_EQ(log.setFile(L"\\Windows\\a.txt", settings), 22);
    EXPECT_EQ(log.path(), L"\\Logs\\MatchLog.txt");
}

} // namespace
