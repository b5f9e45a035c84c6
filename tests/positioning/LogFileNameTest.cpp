// Where GPS logs go: names kept inside the configured log folder, the fixed names used
// when none is given, and the receiver results when no folder is configured.
#include "positioning/LogFileName.h"

#include "positioning/GPSReceiverSettings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LogFileNameTest, NamesStayInsideTheFolder) {
    struct Case {
        const wchar_t* name;
        const wchar_t* folder;
        bool ok;
        const wchar_t* path;
    } cases[] = {
        // An empty name is a fixed file in the folder, not the folder itself.
        {L"", L"\\Logs", true, L"\\Logs\\MatchLog.txt"},
        {L"", L"\\Logs\\", true, L"\\Logs\\MatchLog.txt"},
        {L"", L"", false, L""},
        {L"", L"\\", true, L"\\MatchLog.txt"},
        // A bare name goes into the folder.
        {L"day1.txt", L"\\Logs", true, L"\\Logs\\day1.txt"},
        // A full name inside the folder is kept; case does not matter on device storage.
        {L"\\logs\\day1.txt", L"\\Logs", true, L"\\logs\\day1.txt"},
        {L"/Logs//sub/day1.txt", L"\\Logs", true, L"\\Logs\\sub\\day1.txt"},
        // Outside the folder, or climbing out of it.
        {L"\\Windows\\day1.txt", L"\\Logs", false, L""},
        {L"\\LogsOther\\day1.txt", L"\\Logs", false, L""},
        {L"\\Logs\\..\\Windows\\day1.txt", L"\\Logs", false, L""},
        {L"..", L"\\Logs", false, L""},
        {L"\\Logs", L"\\Logs", false, L""},
        {L"\\Logs\\", L"\\Logs", false, L""},
        // Without a folder the caller's name is taken, still without dot parts.
        {L"\\Storage Card\\gps.txt", L"", true, L"\\Storage Card\\gps.txt"},
        {L"\\Storage Card\\..\\gps.txt", L"", false, L""},
        {L"day1.txt", L"\\Logs\\..\\Windows", false, L""},
    };
    for (const Case& c : cases) {
        std::wstring path = L"";
        EXPECT_EQ(LogFileName::Resolve(c.name, c.folder, LogFileName::kMatchLogName, path), c.ok)
            << std::wstring(c.name).size() << " in " << std::wstring(c.folder).size();
        EXPECT_EQ(path, c.path);
    }
}

TEST(LogFileNameTest, EachLogUsesItsOwnFolderAndResult) {
    GPSReceiverSettings settings;
    std::wstring path = L"unchanged";
    EXPECT_EQ(LogFileName::MatchLogPath(L"", settings, path), LogFileName::kNoMatchLogFolder);
    EXPECT_EQ(LogFileName::RawLogPath(L"", settings, path), LogFileName::kNoRawLogFolder);
    EXPECT_EQ(path, L"unchanged");
    EXPECT_EQ(LogFileName::kNoMatchLogFolder, 22);
    EXPECT_EQ(LogFileName::kNoRawLogFolder, 23);

    OperationSection operation;
    settings.getOperation(operation);
    operation.logDir = L"\\Raw";
    operation.matcherLogDir = L"\\Matched";
    settings.setOperation(operation);
    EXPECT_EQ(LogFileName::MatchLogPath(L"", settings, path), 0);
    EXPECT_EQ(path, L"\\Matched\\MatchLog.txt");
    EXPECT_EQ(LogFileName::RawLogPath(L"", settings, path), 0);
    EXPECT_EQ(path, L"\\Raw\\RawLog.txt");
    EXPECT_EQ(LogFileName::RawLogPath(L"\\Matched\\x.txt", settings, path),
              LogFileName::kNoRawLogFolder);
    EXPECT_EQ(path, L"\\Raw\\RawLog.txt");
}

} // namespace
