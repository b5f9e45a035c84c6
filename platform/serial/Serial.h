#pragma once
// Serial ports of the platform layer. A port is opened with CreateFileW on a device name
// "<prefix><number>:" ("COM1:", "USB3:") and used with ReadFile, WriteFile and
// CloseHandle like a file. Device names reach host serial devices only through the table
// of allowed devices: a name that is not in the table cannot be opened, and no part of a
// name is ever used as a host path. The table is filled from the environment variable
// RUVATO_SERIAL_DEVICES ("COM1:=/dev/ttyUSB0;COM2:=/dev/ttyACM0") on first use, and by
// SetSerialDevice.
//
// Closing a port's handle wakes a ReadFile or WriteFile that another thread has blocked
// on it; the blocked call fails with ERROR_OPERATION_ABORTED.

#include "platform/WinTypes.h"

#include <string>

#define MAXDWORD 0xFFFFFFFFu

#define CBR_1200 1200u
#define CBR_2400 2400u
#define CBR_4800 4800u
#define CBR_9600 9600u
#define CBR_19200 19200u
#define CBR_38400 38400u
#define CBR_57600 57600u
#define CBR_115200 115200u

#define NOPARITY 0
#define ODDPARITY 1
#define EVENPARITY 2
#define ONESTOPBIT 0
#define TWOSTOPBITS 2

#define DTR_CONTROL_DISABLE 0x00
#define DTR_CONTROL_ENABLE 0x01
#define RTS_CONTROL_DISABLE 0x00
#define RTS_CONTROL_ENABLE 0x01
#define RTS_CONTROL_HANDSHAKE 0x02

// The device-control block of a port. Only the baud rate, byte size, parity, stop bits,
// the RTS line and hardware flow control (fOutxCtsFlow) have an effect here; the other
// fields are kept and handed back by GetCommState.
struct DCB {
    DWORD DCBlength;
    DWORD BaudRate;
    DWORD fBinary : 1;
    DWORD fParity : 1;
    DWORD fOutxCtsFlow : 1;
    DWORD fOutxDsrFlow : 1;
    DWORD fDtrControl : 2;
    DWORD fDsrSensitivity : 1;
    DWORD fTXContinueOnXoff : 1;
    DWORD fOutX : 1;
    DWORD fInX : 1;
    DWORD fErrorChar : 1;
    DWORD fNull : 1;
    DWORD fRtsControl : 2;
    DWORD fAbortOnError : 1;
    DWORD fDummy2 : 17;
    WORD wReserved;
    WORD XonLim;
    WORD XoffLim;
    BYTE ByteSize;
    BYTE Parity;
    BYTE StopBits;
    char XonChar;
    char XoffChar;
    char ErrorChar;
    char EofChar;
    char EvtChar;
    WORD wReserved1;
};
using LPDCB = DCB*;

// Read and write time-outs in milliseconds. Reads: interval MAXDWORD with both totals 0
// returns at once with what has arrived; interval and multiplier MAXDWORD with a constant
// between 0 and MAXDWORD returns at once with what has arrived, or waits up to the
// constant for the first byte; otherwise a read ends at the total (multiplier x bytes +
// constant, none when both are 0) or when the interval passes between two bytes (none
// when 0). Writes end at their total (none when both are 0).
struct COMMTIMEOUTS {
    DWORD ReadIntervalTimeout;
    DWORD ReadTotalTimeoutMultiplier;
    DWORD ReadTotalTimeoutConstant;
    DWORD WriteTotalTimeoutMultiplier;
    DWORD WriteTotalTimeoutConstant;
};
using LPCOMMTIMEOUTS = COMMTIMEOUTS*;

// A baud rate without a host line speed, a byte size other than 5 to 8 or an unknown
// parity fails with ERROR_INVALID_PARAMETER.
BOOL SetCommState(HANDLE file, LPDCB dcb);
BOOL GetCommState(HANDLE file, LPDCB dcb);
BOOL SetCommTimeouts(HANDLE file, LPCOMMTIMEOUTS timeouts);
BOOL GetCommTimeouts(HANDLE file, LPCOMMTIMEOUTS timeouts);

namespace platform {

// Allows the device name ("COM3:", "USB3:"; the letters compared case-insensitively) and
// maps it onto the host serial device; an empty host path takes the name out of the
// table. Answers false for a name that is not letters, digits and ":".
bool SetSerialDevice(const std::wstring& deviceName, const std::string& hostPath);
// Empties the table (the environment setting is not read again).
void ClearSerialDevices();
// The host device of a device name, or empty when the name is not allowed.
std::string FindSerialDevice(const std::wstring& deviceName);

// Adds the entries of a setting text ("COM1:=/dev/ttyUSB0;USB3:=/dev/ttyACM0"); entries
// that are not a device name, ":=" and a host path are skipped. Answers how many were
// added.
int AddSerialDevicesFromSetting(const std::string& text);
// Reads RUVATO_SERIAL_DEVICES into the table once per process; CreateFileW runs it
// before it looks for the opener of a device name.
void LoadSerialDeviceSetting();

} // namespace platform
