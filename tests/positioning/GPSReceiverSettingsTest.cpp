// The GPS configuration: missing-key values, partial files, what setters copy and what
// saving writes.
#include "positioning/GPSReceiverSettings.h"

#include "platform/files/Files.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/framework/IniTextWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr wchar_t kIni[] = L"\\GPS\\DUZED.ini";

struct Values {
    int operationTimeOut, attemptsNum;
    float speed, predictionDelay;
    int predictionActive, algo, smoothTime;
    int portNum, baudRate, timeout;
    int autoDetectTimeout, autoDetectEnabled, autoDetectInfinite, ignoreOneWay;
};

Values Read(GPSReceiverSettings& settings) {
    OperationSection operation;
    SerialPortSection port;
    ParserSection parser;
    MatcherSection matcher;
    settings.getOperation(operation);
    settings.getSerialPort(port);
    settings.getParser(parser);
    settings.getMatcher(matcher);
    return Values{operation.operationTimeOut,
                  operation.attemptsNum,
                  operation.speed,
                  operation.predictionDelay,
                  operation.predictionActive,
                  operation.algo,
                  operation.smoothTime,
                  port.portNum,
                  port.baudRate,
                  port.timeout,
                  parser.autoDetectTimeout,
                  parser.autoDetectEnabled,
                  parser.autoDetectInfinite,
                  matcher.ignoreOneWay};
}

void ExpectValues(const Values& got, const Values& want, const char* what) {
    EXPECT_EQ(got.operationTimeOut, want.operationTimeOut) << what;
    EXPECT_EQ(got.attemptsNum, want.attemptsNum) << what;
    EXPECT_FLOAT_EQ(got.speed, want.speed) << what;
    EXPECT_FLOAT_EQ(got.predictionDelay, want.predictionDelay) << what;
    EXPECT_EQ(got.predictionActive, want.predictionActive) << what;
    EXPECT_EQ(got.algo, want.algo) << what;
    EXPECT_EQ(got.smoothTime, want.smoothTime) << what;
    EXPECT_EQ(got.portNum, want.portNum) << what;
    EXPECT_EQ(got.baudRate, want.baudRate) << what;
    EXPECT_EQ(got.timeout, want.timeout) << what;
    EXPECT_EQ(got.autoDetectTimeout, want.autoDetectTimeout) << what;
    EXPECT_EQ(got.autoDetectEnabled, want.autoDetectEnabled) << what;
    EXPECT_EQ(got.autoDetectInfinite, want.autoDetectInfinite) << what;
    EXPECT_EQ(got.ignoreOneWay, want.ignoreOneWay) << what;
}

class GPSReceiverSettingsTest : public ::testing::Test {
protected:
    TempDeviceRoot root;
};

TEST_F(GPSReceiverSettingsTest, MissingKeysGiveTheirMissingKeyValues) {
    GPSReceiverSettings settings;
    ExpectValues(Read(settings), {1000, 3, 2.0f, 1.5f, 1, 1, 7, 1, 4800, 5000, 30000, 1, 1, 0},
                 "constructed");
    settings.load(kIni); // no such file
    ExpectValues(Read(settings), {1, 3, 2.0f, 1.5f, 1, 1, 7, 1, 4800, 5, 30, 1, 1, 0}, "absent");

    IniTextWriter ini;
    ini.Set(L"Serial Port", L"PortNum", 3)
        .Set(L"Serial Port", L"BaudRate", 9600)
        .Set(L"Operation", L"Speed", L"3.5")
        .Set(L"Operation", L"PredictionActive", 0)
        .Set(L"Operation", L"LogDir", L"\\Storage Card\\Logs")
        .Set(L"Parser", L"AutoDetectEnabled", 0)
        .Set(L"Matcher", L"IgnoreOneWay", 2);
    ini.WriteTo(root, kIni);
    GPSReceiverSettings partial;
    partial.load(kIni);
    ExpectValues(Read(partial), {1, 3, 3.5f, 1.5f, 0, 1, 7, 3, 9600, 5, 30, 0, 1, 1}, "partial");
    OperationSection operation;
    partial.getOperation(operation);
    EXPECT_EQ(operation.logDir, L"\\Storage Card\\Logs");
    EXPECT_EQ(operation.matcherLogDir, L"");
    EXPECT_EQ(partial.filePath(), kIni);
}

TEST_F(GPSReceiverSettingsTest, AnEmptyPathLoadsTheFileBesideTheProgram) {
    IniTextWriter ini;
    ini.Set(L"Serial Port", L"PortNum", 7);
    // Names match case-insensitively, as on the device's storage.
    ini.WriteTo(root, L"\\Storage Card\\Ruvato\\duzed.ini");
    GPSReceiverSettings settings;
    settings.load(L"");
    SerialPortSection port;
    settings.getSerialPort(port);
    EXPECT_EQ(port.portNum, 7);
}

TEST_F(GPSReceiverSettingsTest, SettersCopyTheirFieldsOnly) {
    GPSReceiverSettings settings;
    settings.load(kIni);
    OperationSection operation;
    operation.smoothTime = 99;
    operation.operationTimeOut = 2500;
    operation.paused = 1;
    operation.logDir = std::wstring(300, L'x');
    EXPECT_EQ(settings.setOperation(operation), 0);
    OperationSection back;
    settings.getOperation(back);
    EXPECT_EQ(back.smoothTime, 7); // only the file sets it
    EXPECT_EQ(back.operationTimeOut, 2500);
    EXPECT_EQ(back.paused, 1);
    EXPECT_EQ(back.logDir.size(), GpsSettingsSection::kMaxTextChars);

    SerialPortSection port;
    port.portNum = 4;
    port.prefix = L"USBX";
    EXPECT_EQ(settings.setSerialPort(port), 0);
    SerialPortSection portBack;
    settings.getSerialPort(portBack);
    EXPECT_EQ(portBack.portNum, 4);
    EXPECT_EQ(portBack.prefix, L"USB");
}

TEST_F(GPSReceiverSettingsTest, SavingWritesFloatsWithSixDecimalsAndLeavesTheMatcherKey) {
    IniTextWriter ini;
    ini.Set(L"Matcher", L"IgnoreOneWay", 1).Set(L"Operation", L"SmoothTime", 4);
    ini.WriteTo(root, kIni);
    GPSReceiverSettings settings;
    settings.load(kIni);
    MatcherSection matcher;
    matcher.ignoreOneWay = 0;
    settings.setMatcher(matcher);
    EXPECT_EQ(settings.save(), 0);
    const std::string text = root.ReadHostFile(kIni);
    EXPECT_NE(text.find("Speed=2.000000"), std::string::npos) << text;
    EXPECT_NE(text.find("PredictionDelay=1.500000"), std::string::npos) << text;
    EXPECT_NE(text.find("OperationTimeOut=1"), std::string::npos) << text;
    EXPECT_NE(text.find("SmoothTime=4"), std::string::npos) << text;
    EXPECT_NE(text.find("Timeout=5"), std::string::npos) << text;
    EXPECT_NE(text.find("AutoDetectTimeout=30"), std::string::npos) << text;
    EXPECT_NE(text.find("IgnoreOneWay=1"), std::string::npos) << text; // untouched

    GPSReceiverSettings reloaded;
    reloaded.load(kIni);
    ExpectValues(Read(reloaded), {1, 3, 2.0f, 1.5f, 1, 1, 4, 1, 4800, 5, 30, 1, 1, 1}, "reloaded");
}

TEST_F(GPSReceiverSettingsTest, ANotWritableFileIsNotSaved) {
    GPSReceiverSettings settings;
    settings.save(); // before any load there is no file to write
    EXPECT_FALSE(root.HostFileExists(kIni));
    settings.load(kIni);
    const std::string before = root.ReadHostFile(kIni);
    settings.setWritable(false);
    settings.save();
    EXPECT_EQ(root.ReadHostFile(kIni), before);
}

TEST_F(GPSReceiverSettingsTest, SharedSettingsEndWithTheirLastPointer) {
    GPSReceiverSettingsPtr first(new GPSReceiverSettings);
    GPSReceiverSettingsPtr second = first;
    EXPECT_EQ(first.useCount(), 2);
    first.release();
    EXPECT_EQ(second.useCount(), 1);
    SerialPortSection port;
    second->getSerialPort(port);
    EXPECT_EQ(port.prefix, L"COM");
}

} // namespace
