#include "navlib/LogFacilityImpl.h"

#include "framework/geo/GeoMath.h"
#include "platform/kernel/Kernel.h"
#include "tests/support/platform/FreshProcess.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr const wchar_t* kFolder = L"\\Storage Card\\Logbook";
// Degrees of latitude, and of longitude on the equator, per metre.
constexpr double kDegreesPerMetre = 180.0 / (3.14159265358979323846 * geo::kEarthRadius);

SYSTEMTIME At(WORD day, WORD hour, WORD minute, WORD second = 0) {
    SYSTEMTIME time{};
    time.wYear = 2026;
    time.wMonth = 12;
    time.wDay = day;
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    return time;
}

GPSInfo Fix(double longitude, std::int32_t speed, const wchar_t* street = L"Mill Lane",
            double latitude = 0.0) {
    GPSInfo status;
    status.status = GPSInfo::kValidFix;
    status.longitude = static_cast<float>(longitude);
    status.latitude = static_cast<float>(latitude);
    status.speed = speed;
    status.street = street;
    status.city = L"Bramwick";
    return status;
}

GPSInfo Lost() {
    GPSInfo status;
    status.status = GPSInfo::kNoFix;
    return status;
}

// Records the log book's events in the order they fire, and answers its start question.
class EventRecorder {
public:
    explicit EventRecorder(ILogFacility& log) {
        log.FixEvent()->connect(this, &EventRecorder::OnFix);
        log.RunningEvent()->connect(this, &EventRecorder::OnRunning);
        log.InterruptedEvent()->connect(this, &EventRecorder::OnInterrupted);
    }
    void AnswerStartQuestions(ILogFacility& log, bool answer) {
        answer_ = answer;
        log.StartQuestion()->connect(this, &EventRecorder::OnQuestion);
    }
    std::vector<std::string> Take() { return std::exchange(events_, {}); }
    vexo::ConnectionList& GetConnectionList() { return connections_; }

private:
    void OnFix(const bool& valid) { events_.push_back(valid ? "fix" : "no fix"); }
    void OnRunning(const std::uint32_t&) { events_.push_back("running"); }
    void OnInterrupted(const std::uint32_t&) { events_.push_back("interrupted"); }
    void OnQuestion(bool* const& answer) {
        events_.push_back("question");
        *answer = answer_;
    }

    vexo::ConnectionList connections_;
    std::vector<std::string> events_;
    bool answer_ = false;
};

class LogFacilityImplTest : public ::testing::Test {
protected:
    void TearDown() override { platform::UseRealLocalTime(); }

    std::string TextLog(const wchar_t* name = L"trip") const {
        return root_.ReadHostFile(log_.TextLogPath(name));
    }

    TempDeviceRoot root_;
    LogFacilityImpl log_{kFolder};
    EventRecorder events_{log_};
};

// A trip of 25 hours: the durations print as times of day, distances with decimal commas,
// steps up to 1.5 m are receiver noise, the City column is named empty.
TEST_F(LogFacilityImplTest, ATripWritesItsEntriesAsTheTextLog) {
    std::wstring names[ILogFacility::kColumnNameCount] = {L"Points",
                                                          L"Start",
                                                          L"Intermediate point",
                                                          L"End",
                                                          L"Comments",
                                                          L"Milage",
                                                          L"Purpose",
                                                          L"",
                                                          L"Street",
                                                          L"Date",
                                                          L"Time",
                                                          L"Duration (section)",
                                                          L"Duration (total)",
                                                          L"Distance (section)",
                                                          L"Distance (total)",
                                                          L"Average speed",
                                                          L"Max. speed",
                                                          L"Lon",
                                                          L"Lat"};
    ASSERT_TRUE(log_.setColumnNames(names));
    const double start = 0.001;
    const double far = start + 12345.6 * kDegreesPerMetre;
    // The short steps go north from the equator. The law of cosines resolves them to about
    // a decimetre only, so the step below the 1.5 m limit is 1.45 m long.
    const double noise = 1.45 * kDegreesPerMetre;
    const double step = noise + 1.6 * kDegreesPerMetre;

    platform::SetFakeLocalTime(At(27, 8, 0));
    log_.OnGpsStatus(Fix(start, 0));
    ASSERT_TRUE(log_.startLog(L"trip", L"to the office", L"4711", L"business", 0, true));
    log_.OnGpsStatus(Fix(start, 50)); // the first position of the trip: no distance yet
    log_.OnGpsStatus(Fix(far, 50));
    log_.OnGpsStatus(Fix(far, 50, L"Mill Lane", noise));
    log_.OnGpsStatus(Fix(far, 50, L"High Street", step));
    platform::SetFakeLocalTime(At(27, 8, 30));
    ASSERT_TRUE(log_.logIntermediatePoint(L"", L"", L""));
    log_.OnGpsStatus(Lost());
    EXPECT_FALSE(log_.logIntermediatePoint(L"while lost", L"", L""));
    log_.OnGpsStatus(Fix(far, 0, L"High Street", step));
    platform::SetFakeLocalTime(At(28, 9, 0));
    ASSERT_TRUE(log_.exportLog(L"home", L"4723", L""));
    EXPECT_EQ(events_.Take(), (std::vector<std::string>{"fix", "running", "interrupted", "running",
                                                        "interrupted"}));

    const std::string expected =
        "Points\tComments\tMilage\tPurpose\tStreet\tDate\tTime\tDuration (section)\t"
        "Duration (total)\tDistance (section)\tDistance (total)\tAverage speed\tMax. speed\t"
        "Lon\tLat\r\n"
        "Start\tto the office\t4711\tbusiness\tMill Lane\t27.12.2026\t08:00:00\t00:00:00\t"
        "00:00:00\t0,00\t0,00\t0,00\t0\t0.00100\t0.00000\r\n"
        "Intermediate point\t\t\t\tHigh Street\t27.12.2026\t08:30:00\t00:30:00\t00:30:00\t"
        "12,35\t12,35\t24,69\t50\t0.11209\t0.00003\r\n"
        "End\thome\t4723\t\tHigh Street\t28.12.2026\t09:00:00\t00:30:00\t01:00:00\t0,00\t"
        "12,35\t0,00\t0\t0.11209\t0.00003\r\n";
    EXPECT_EQ(TextLog(), expected);
    EXPECT_TRUE(root_.HostFileExists(log_.WorkbookPath(L"trip")));
    EXPECT_FALSE(log_.isRecording());
}

TEST_F(LogFacilityImplTest, MilesFollowTheUnitModeOfTheTripsStart) {
    struct Case {
        int adviceMode;
        const char* distance;
    };
    for (const Case& c : {Case{0, "12,35"}, Case{1, "7,67"}, Case{2, "12,35"}, Case{5, "7,67"}}) {
        TempDeviceRoot root;
        LogFacilityImpl log(kFolder);
        log.setUnitMode(c.adviceMode);
        platform::SetFakeLocalTime(At(27, 8, 0));
        log.OnGpsStatus(Fix(0.001, 50));
        ASSERT_TRUE(log.startLog(L"trip", L"", L"", L"", 0, true));
        log.OnGpsStatus(Fix(0.001, 50));
        log.setUnitMode(c.adviceMode == 0 ? 1 : 0); // a change during the trip changes nothing
        log.OnGpsStatus(Fix(0.001 + 12345.6 * kDegreesPerMetre, 50));
        platform::SetFakeLocalTime(At(27, 9, 0));
        ASSERT_TRUE(log.logIntermediatePoint(L"", L"", L""));
        const std::string text = root.ReadHostFile(log.TextLogPath(L"trip"));
        const std::string lastLine = text.substr(text.rfind("\r\n") + 2);
        EXPECT_NE(lastLine.find(std::string("\t") + c.distance + "\t" + c.distance + "\t"),
                  std::string::npos)
            << c.adviceMode << ": " << lastLine;
    }
}

TEST_F(LogFacilityImplTest, StartModes) {
    // Mode 0 needs a valid fix and leaves the previous trip's settings untouched.
    EXPECT_FALSE(log_.startLog(L"first", L"", L"", L"", 0, true));
    EXPECT_FALSE(log_.isRecording());

    // Mode 1 without anybody answering the start question never starts: at the first valid
    // fix the question goes unanswered and the log book stops waiting.
    EXPECT_FALSE(log_.startLog(L"waiting", L"", L"", L"", 1, true));
    log_.OnGpsStatus(Fix(0.001, 30));
    EXPECT_FALSE(log_.isRecording());
    EXPECT_EQ(events_.Take(), (std::vector<std::string>{"fix"}));
    log_.OnGpsStatus(Lost());
    log_.OnGpsStatus(Fix(0.001, 30));
    EXPECT_FALSE(log_.isRecording());
    EXPECT_EQ(events_.Take(), (std::vector<std::string>{"no fix", "fix"}));

    // Mode 2 starts with navigation when the question is answered yes.
    events_.AnswerStartQuestions(log_, true);
    EXPECT_FALSE(log_.startLog(L"navigating", L"", L"", L"", 2, true));
    log_.OnNavigationState(true);
    EXPECT_TRUE(log_.isRecording());
    EXPECT_EQ(events_.Take(), (std::vector<std::string>{"question", "running"}));
    EXPECT_FALSE(log_.startLog(L"second", L"", L"", L"", 0, true)); // already recording
    std::wstring names[ILogFacility::kColumnNameCount];
    EXPECT_FALSE(log_.setColumnNames(names));

    // Reached targets write intermediate points only with autoPoints.
    log_.OnTargetReached();
    log_.OnLastTargetReached();
    const std::string text = TextLog(L"navigating");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
    EXPECT_TRUE(log_.isRecording());
    EXPECT_TRUE(root_.ReadHostFile(log_.TextLogPath(L"first")).empty());
}

TEST_F(LogFacilityImplTest, NamesStayInsideTheLogBooksFolder) {
    log_.OnGpsStatus(Fix(0.001, 30));
    for (const wchar_t* name : {L"..\\escaped", L"a/b", L"C:trip", L"..", L"sub\\trip"}) {
        EXPECT_FALSE(log_.startLog(name, L"", L"", L"", 0, true)) << name;
        EXPECT_TRUE(log_.TextLogPath(name).empty()) << name;
    }
    // An empty name is the log book's default one, a workbook name gets its extension once.
    EXPECT_EQ(log_.TextLogPath(L""), std::wstring(kFolder) + L"\\DriverLog.tmp");
    EXPECT_EQ(log_.WorkbookPath(L"trip"), std::wstring(kFolder) + L"\\trip.xls");
    EXPECT_EQ(log_.WorkbookPath(L"trip.XLS"), std::wstring(kFolder) + L"\\trip.XLS");
}

// The log book replaces only an earlier workbook of the trip's name; any other file of
// that name survives, and the export then fails.
TEST_F(LogFacilityImplTest, ExportReplacesOnlyAnEarlierWorkbook) {
    log_.OnGpsStatus(Fix(0.001, 30));
    platform::SetFakeLocalTime(At(27, 8, 0));
    for (int trip = 0; trip < 2; ++trip) {
        ASSERT_TRUE(log_.startLog(L"trip", L"", L"", L"", 0, true));
        EXPECT_TRUE(log_.exportLog(L"", L"", L"")) << trip;
    }
    const std::string text = TextLog();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6); // two trips, one after the other

    root_.WriteHostFile(log_.WorkbookPath(L"notes"), "the driver's own notes");
    ASSERT_TRUE(log_.startLog(L"notes", L"", L"", L"", 0, true));
    EXPECT_FALSE(log_.exportLog(L"", L"", L""));
    EXPECT_FALSE(log_.isRecording()); // the trip ended all the same
    EXPECT_EQ(root_.ReadHostFile(log_.WorkbookPath(L"notes")), "the driver's own notes");
    EXPECT_FALSE(log_.exportToWorkbook(log_.TextLogPath(L"missing"), log_.WorkbookPath(L"x")));
    EXPECT_FALSE(root_.HostFileExists(log_.WorkbookPath(L"x")));
}

// A card that fills up while the workbook is written: the export answers false and leaves
// no half-written workbook. The file size limit stands for the full card, in a process of
// its own.
int ExportOntoAFullCard() {
    TempDeviceRoot root;
    LogFacilityImpl log(kFolder);
    std::string lines;
    for (int row = 0; row < 400; ++row)
        lines += "a cell of the log\tanother cell of the log\n";
    root.WriteHostFile(log.TextLogPath(L"big"), lines);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    limit.rlim_cur = 4096;
    limit.rlim_max = 4096;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 1;
    if (log.exportToWorkbook(log.TextLogPath(L"big"), log.WorkbookPath(L"big")))
        return 2;
    if (root.HostFileExists(log.WorkbookPath(L"big")))
        return 3;
    return 0;
}

TEST_F(LogFacilityImplTest, AFullCardFailsTheExport) {
    EXPECT_IN_FRESH_PROCESS(ExportOntoAFullCard);
}

} // namespace
