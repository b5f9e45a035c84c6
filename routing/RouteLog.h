#pragma once
// The routing engine's route log, "\Temp\RouteLog.txt" under the device root: started empty
// at every opening of route data with the line "Map opened". The log is its owner's alone
// and is never opened through a link, so a file planted in the shared folder cannot turn
// the log against another file. Opening again closes the stream before; closing or
// destroying the log closes it.

#include "platform/WinTypes.h"

class RouteLog {
public:
    static constexpr const wchar_t* kFolder = L"\\Temp";
    static constexpr const wchar_t* kPath = L"\\Temp\\RouteLog.txt";

    RouteLog() = default;
    ~RouteLog();
    RouteLog(const RouteLog&) = delete;
    RouteLog& operator=(const RouteLog&) = delete;

    // False when the log cannot be made (the folder is missing and cannot be made, the name
    // is a link, or the file cannot be written); the log is closed then.
    bool Open();
    void Close();
    bool IsOpen() const { return file_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE file_ = INVALID_HANDLE_VALUE;
};
