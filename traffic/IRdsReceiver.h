#pragma once
// The TMC side of a receiver device as the RDS data source reads it: RDS groups as text
// lines ("%04X%04X%04X%04X\n"), tuner commands and the reception health. All calls come
// from the data source's worker thread, the thread that opened the receiver.

#include "platform/WinTypes.h"

class IRdsReceiver {
public:
    virtual ~IRdsReceiver() = default;

    // Starts the receiver; false when it is missing or does not start.
    virtual bool Open() = 0;
    virtual void Close() = 0;
    // Copies buffered group lines: the bytes copied (0 when none came), -1 while the tuner
    // is not ready.
    virtual int ReadTMC(char* buffer, int size) = 0;
    virtual bool ControlTuner(DWORD command, DWORD parameter, DWORD value) = 0;
    virtual DWORD GetRdsHealth() = 0;
};
