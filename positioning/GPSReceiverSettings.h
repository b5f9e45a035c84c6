#pragma once
// The GPS configuration in memory: the [Operation], [Matcher], [Serial Port] and
// [Parser] sections of "DUZED.ini" behind one lock. Setters, getters, load and save all
// hold the lock, so a getter never sees a half-updated section. Shared through
// SharedPtr<GPSReceiverSettings, vexo::MTModel> by the receiver, its sources and the GPS
// manager; the last release deletes it.

#include "framework/core/CountedCriticalSection.h"
#include "framework/core/MTModel.h"
#include "framework/core/SharedPtr.h"
#include "positioning/MatcherSection.h"
#include "positioning/OperationSection.h"
#include "positioning/ParserSection.h"
#include "positioning/SerialPortSection.h"
#include "positioning/SettingsFile.h"

#include <string>

class GPSReceiverSettings {
public:
    GPSReceiverSettings() = default;
    virtual ~GPSReceiverSettings() = default;
    GPSReceiverSettings(const GPSReceiverSettings&) = delete;
    GPSReceiverSettings& operator=(const GPSReceiverSettings&) = delete;

    // Everything but SmoothTime, which only the file sets.
    virtual int setOperation(const OperationSection& section);
    virtual void getOperation(OperationSection& section);
    virtual int setMatcher(const MatcherSection& section);
    virtual void getMatcher(MatcherSection& section);
    // Port number, baud rate, time-out and prefix (cut to three characters).
    virtual int setSerialPort(const SerialPortSection& section);
    virtual void getSerialPort(SerialPortSection& section);
    virtual int setParser(const ParserSection& section);
    virtual void getParser(ParserSection& section);

    // Reads the four sections from the file (empty path: "DUZED.ini" in the program
    // folder); a missing file or key gives the missing-key value. Always 0.
    virtual int load(const std::wstring& path);
    // Writes the sections when the file is writable ([Matcher] is never written).
    // Always 0; write failures are left in the thread's error record only.
    virtual int save();

    // The file the sections were loaded from ("" before the first load).
    std::wstring filePath();
    void setWritable(bool writable);

private:
    CountedCriticalSection lock_;
    OperationSection operation_;
    MatcherSection matcher_;
    SerialPortSection serialPort_;
    ParserSection parser_;
    SettingsFile settingsFile_;
};

using GPSReceiverSettingsPtr = SharedPtr<GPSReceiverSettings, vexo::MTModel>;
