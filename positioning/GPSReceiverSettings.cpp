#include "positioning/GPSReceiverSettings.h"

#include "framework/config/ResolveInProgramFolder.h"
#include "framework/core/CriticalSectionGuard.h"

int GPSReceiverSettings::setOperation(const OperationSection& section) {
    CriticalSectionGuard guard(lock_);
    operation_.operationTimeOut = section.operationTimeOut;
    operation_.speed = section.speed;
    operation_.predictionDelay = section.predictionDelay;
    operation_.attemptsNum = section.attemptsNum;
    operation_.algo = section.algo;
    operation_.paused = section.paused;
    operation_.predictionActive = section.predictionActive;
    operation_.logDir = section.logDir.substr(0, GpsSettingsSection::kMaxTextChars);
    operation_.matcherLogDir = section.matcherLogDir.substr(0, GpsSettingsSection::kMaxTextChars);
    return 0;
}

void GPSReceiverSettings::getOperation(OperationSection& section) {
    CriticalSectionGuard guard(lock_);
    section = operation_;
}

int GPSReceiverSettings::setMatcher(const MatcherSection& section) {
    CriticalSectionGuard guard(lock_);
    matcher_.ignoreOneWay = section.ignoreOneWay;
    return 0;
}

void GPSReceiverSettings::getMatcher(MatcherSection& section) {
    CriticalSectionGuard guard(lock_);
    section = matcher_;
}

int GPSReceiverSettings::setSerialPort(const SerialPortSection& section) {
    CriticalSectionGuard guard(lock_);
    serialPort_.portNum = section.portNum;
    serialPort_.baudRate = section.baudRate;
    serialPort_.timeout = section.timeout;
    serialPort_.prefix = section.prefix.substr(0, SerialPortSection::kMaxPrefixChars);
    return 0;
}

void GPSReceiverSettings::getSerialPort(SerialPortSection& section) {
    CriticalSectionGuard guard(lock_);
    section = serialPort_;
}

int GPSReceiverSettings::setParser(const ParserSection& section) {
    CriticalSectionGuard guard(lock_);
    parser_.autoDetectEnabled = section.autoDetectEnabled;
    parser_.autoDetectInfinite = section.autoDetectInfinite;
    parser_.autoDetectTimeout = section.autoDetectTimeout;
    return 0;
}

void GPSReceiverSettings::getParser(ParserSection& section) {
    CriticalSectionGuard guard(lock_);
    section = parser_;
}

int GPSReceiverSettings::load(const std::wstring& path) {
    CriticalSectionGuard guard(lock_);
    const std::wstring file =
        path.empty() ? ResolveInProgramFolder(settingsFile_.fileName()) : path;
    GpsSettingsSection* sections[] = {&operation_, &matcher_, &serialPort_, &parser_};
    for (GpsSettingsSection* section : sections)
        section->setFile(file);
    for (GpsSettingsSection* section : sections)
        section->read();
    return 0;
}

int GPSReceiverSettings::save() {
    CriticalSectionGuard guard(lock_);
    // Nothing to write before a load has named the file.
    if (settingsFile_.writable == 0 || operation_.fileName().empty())
        return 0;
    GpsSettingsSection* sections[] = {&operation_, &matcher_, &serialPort_, &parser_};
    for (GpsSettingsSection* section : sections)
        section->write();
    return 0;
}

std::wstring GPSReceiverSettings::filePath() {
    CriticalSectionGuard guard(lock_);
    return operation_.fileName();
}

void GPSReceiverSettings::setWritable(bool writable) {
    CriticalSectionGuard guard(lock_);
    settingsFile_.writable = writable ? 1 : 0;
}
