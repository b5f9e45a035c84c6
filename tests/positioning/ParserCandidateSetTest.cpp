// Format detection: the built-in candidates, configured candidates with "Preferable",
// and the winner rule on receiver bytes.
#include "positioning/ParserCandidateSet.h"

#include "positioning/SerialFormatDetector.h"
#include "tests/support/platform/PseudoTerminal.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/positioning/NmeaSentenceWriter.h"
#include "tools/writers/framework/IniTextWriter.h"

#include <gtest/gtest.h>

namespace {

constexpr wchar_t kIni[] = L"\\GPS\\DUZED.ini";
const std::string kGga =
    NmeaSentenceWriter::Frame("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
const std::string kVtg = NmeaSentenceWriter::Frame("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K");
const std::string kRmc =
    NmeaSentenceWriter::Frame("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");

void Feed(ParserCandidateSet& set, const std::string& bytes, bool& won) {
    won = set.Feed(bytes.data(), bytes.size());
}

// Field index of a named field in the candidate's template of the sentence.
int IndexOf(const SentenceFormat& format, const wchar_t* sentence, const wchar_t* field) {
    const SentenceTemplate* entry = format.FindTemplate(sentence);
    if (entry == nullptr)
        return -1;
    for (const auto& [index, bound] : entry->positions)
        if (bound->fieldName == field)
            return index;
    return -1;
}

TEST(ParserCandidateSetTest, TheBuiltInCandidatesAreTheThreeNmeaSets) {
    ParserCandidateSet set;
    set.LoadCandidates(L"");
    ASSERT_EQ(set.Candidates().size(), 3u);
    struct Case {
        const wchar_t* first;
        const wchar_t* second;
        int secondSpeed; // index of speed in the sentence that has it
        const wchar_t* speedSentence;
        float speedMultiplier;
    } cases[] = {{L"GPGGA", L"GPVTG", 6, L"GPVTG", 1.0f},
                 {L"GPGGA", L"GPVTG", 5, L"GPVTG", 1.851998f},
                 {L"GPRMC", L"GPGGA", 6, L"GPRMC", 1.851998f}};
    for (size_t i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        const SentenceFormat& format = *set.Candidates()[i].format;
        EXPECT_EQ(format.InputCount(), 2) << i;
        EXPECT_EQ(format.FindTemplate(c.first)->inputIndex, 1) << i;
        EXPECT_EQ(format.FindTemplate(c.second)->inputIndex, 2) << i;
        EXPECT_EQ(IndexOf(format, c.speedSentence, L"speed"), c.secondSpeed) << i;
        EXPECT_FLOAT_EQ(
            format.FindTemplate(c.speedSentence)->positions.at(c.secondSpeed)->multiplier,
            c.speedMultiplier)
            << i;
        EXPECT_EQ(set.Candidates()[i].hits, 0);
        EXPECT_EQ(set.Candidates()[i].preferable, 0);
    }
    const SentenceFormat& tu = *set.Candidates()[2].format;
    EXPECT_EQ(IndexOf(tu, L"GPRMC", L"latitude"), 2);
    EXPECT_EQ(IndexOf(tu, L"GPRMC", L"course"), 7);
    EXPECT_EQ(IndexOf(tu, L"GPGGA", L"hdop"), 7);
    EXPECT_EQ(IndexOf(tu, L"GPGGA", L"latitude"), -1);
}

TEST(ParserCandidateSetTest, TheFirstCandidateWinsATieAtItsSecondHit) {
    ParserCandidateSet set;
    set.CreateBuiltInCandidates();
    bool won = false;
    Feed(set, kGga + kVtg, won);
    EXPECT_FALSE(won);
    EXPECT_EQ(set.Candidates()[0].hits, 1);
    EXPECT_EQ(set.Candidates()[1].hits, 1);
    EXPECT_EQ(set.Candidates()[2].hits, 0);
    SentenceFormatPtr winner;
    EXPECT_EQ(set.GetWinner(winner), ParserCandidateSet::kNoWinner);
    Feed(set, kGga, won);
    Feed(set, kVtg, won);
    ASSERT_TRUE(won);
    EXPECT_EQ(set.WinnerIndex(), 0);
    ASSERT_EQ(set.GetWinner(winner), 0);
    EXPECT_EQ(winner.get(), set.Candidates()[0].format.get());
    EXPECT_EQ(winner->SequencePosition(), 0); // set back after each hit
    EXPECT_EQ(winner->SentencesSeen(), 4);
}

TEST(ParserCandidateSetTest, SeveralSetsInOneChunkEarnOneHit) {
    ParserCandidateSet set;
    set.CreateBuiltInCandidates();
    bool won = false;
    Feed(set, kRmc + kGga + kRmc + kGga + kRmc + kGga, won);
    EXPECT_FALSE(won);
    EXPECT_EQ(set.Candidates()[2].hits, 1);
    Feed(set, kRmc + kGga, won);
    EXPECT_TRUE(won);
    EXPECT_EQ(set.WinnerIndex(), 2);
}

TEST(ParserCandidateSetTest, APreferableCandidateWinsWithItsFirstSet) {
    TempDeviceRoot root;
    IniTextWriter ini;
    ini.Set(L"Default GPS", L"GPS1", L"PlainGGA")
        .Set(L"Default GPS", L"GPS2", L"FavouriteGGA")
        .Set(L"PlainGGA", L"Input1",
             L"GPGGA,utctime,latitude,ns,longitude,ew,quality,satellites,hdop,altitude,,,,,")
        .Set(L"FavouriteGGA", L"Input1", L"GPGGA,utctime,latitude,ns,longitude,ew,quality")
        .Set(L"FavouriteGGA", L"Input2", L"GPRMC,,status")
        .Set(L"FavouriteGGA", L"Preferable", 1);
    ini.WriteTo(root, kIni);

    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        int winner;
    } cases[] = {
        {"preferable completes first", {kGga, kRmc}, 1},
        {"the first reaches two hits before", {kGga, kGga, kRmc}, 0},
        {"nothing complete twice", {kRmc}, ParserCandidateSet::kNoWinner},
    };
    for (const Case& c : cases) {
        ParserCandidateSet set;
        set.LoadCandidates(kIni);
        ASSERT_EQ(set.Candidates().size(), 2u);
        EXPECT_EQ(set.Candidates()[0].preferable, 0);
        EXPECT_EQ(set.Candidates()[1].preferable, 1);
        EXPECT_EQ(set.Candidates()[1].format->TypeName(), L"FavouriteGGA");
        for (const std::string& chunk : c.chunks)
            set.Feed(chunk.data(), chunk.size());
        EXPECT_EQ(set.WinnerIndex(), c.winner) << c.name;
    }
}

TEST(ParserCandidateSetTest, ASectionWithoutGps1GivesTheBuiltInCandidates) {
    TempDeviceRoot root;
    IniTextWriter ini;
    ini.Set(L"Default GPS", L"GPS", L"NMEA").Set(L"Default GPS", L"GPS2", L"Other");
    ini.WriteTo(root, kIni);
    ParserCandidateSet set;
    set.LoadCandidates(kIni);
    EXPECT_EQ(set.Candidates().size(), 3u);
    ParserCandidateSet missingFile;
    missingFile.LoadCandidates(L"\\GPS\\none.ini");
    EXPECT_EQ(missingFile.Candidates().size(), 3u);
}

TEST(ParserCandidateSetTest, UnknownSentencesNeverWin) {
    ParserCandidateSet set;
    set.CreateBuiltInCandidates();
    const std::string other =
        NmeaSentenceWriter::Log({"GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1",
                                 "GPGSV,2,1,08,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45",
                                 "PGRME,15.0,M,45.0,M,25.0,M"});
    bool won = false;
    for (int i = 0; i < 20; ++i)
        Feed(set, other, won);
    EXPECT_FALSE(won);
    for (const ParserCandidate& c : set.Candidates())
        EXPECT_EQ(c.hits, 0);
}

class SerialFormatDetectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        line.Attach(L"COM1:");
        GpsPortSettings settings;
        settings.timeout = 1;
        ASSERT_TRUE(port.OpenAndConfigure(settings));
    }
    PseudoTerminal line;
    SerialPort port;
};

TEST_F(SerialFormatDetectorTest, DetectsTheFormatOfAReceiverOnThePort) {
    SerialFormatDetector detector(L"");
    ASSERT_TRUE(line.Send(kRmc + kGga + kRmc + kGga + kRmc + kGga));
    EXPECT_TRUE(detector.Detect(port, 30000, nullptr));
    EXPECT_EQ(detector.Candidates().WinnerIndex(), 2);
}

TEST_F(SerialFormatDetectorTest, ASilentPortEndsDetectionAtTheFirstRead) {
    SerialFormatDetector detector(L"");
    EXPECT_FALSE(detector.Detect(port, 600000, nullptr));
    EXPECT_EQ(port.State(), SerialPortState::NoData);
    EXPECT_FALSE(detector.Detect(port, 0, nullptr)); // no time at all
}

TEST_F(SerialFormatDetectorTest, AStopRequestEndsDetectionAndStaysSignalled) {
    SerialFormatDetector detector(L"");
    HANDLE stop = CreateEventW(nullptr, FALSE, TRUE, nullptr);
    ASSERT_TRUE(line.Send(kGga + kVtg + kGga + kVtg));
    EXPECT_FALSE(detector.Detect(port, 30000, &stop));
    EXPECT_EQ(WaitForSingleObject(stop, 0), WAIT_OBJECT_0);
    CloseHandle(stop);
}

} // namespace
