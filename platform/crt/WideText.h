#pragma once
// The C runtime's text functions as the device's code expects them: wide formatting
// and scanning where %s and %c mean wide text, a fixed Windows-1252 code page for
// narrow text, and case folding of the Latin-1 letters. Numbers always use the "C"
// locale ("." as the decimal point), whatever locale the process has set.

#include "platform/WinTypes.h"

#include <cstdarg>
#include <cstddef>

// ---------------------------------------------------------------------------
// Formatting and scanning with the device's conversions:
// - %s and %c take wide text, %S and %C narrow (Windows-1252) text; %hs/%hc are always
//   narrow, %ls/%lc/%ws/%wc always wide;
// - integers with "l" (%ld, %lu, %lx) are 32 bits, as the device's long is; %lld and
//   %I64d are 64 bits; %Lf is a double;
// - everything else as printf/scanf ("%5X", "%lf", "%f", "%u", "%.3f", "%-8s", "*").
// %n is not served (it writes nothing).

// Writes at most count characters including the terminator; answers the number
// written without it, or -1 when the text did not fit (the buffer then holds as much
// as fitted, terminated).
int WideFormat(wchar_t* buffer, size_t count, const wchar_t* format, ...);
int WideFormatV(wchar_t* buffer, size_t count, const wchar_t* format, va_list arguments);

// Answers the number of fields assigned, or -1 when the input ended before the first
// conversion. %S stores narrow text of ASCII characters only.
int WideScan(const wchar_t* text, const wchar_t* format, ...);
int WideScanV(const wchar_t* text, const wchar_t* format, va_list arguments);

// ---------------------------------------------------------------------------
// Windows-1252 conversion with the contract of mbstowcs and wcstombs: converts up to
// the terminator or until n characters (bytes) are written; the terminator is written
// when there is room. Answers the count written without it; with a null destination,
// the length the whole text would need. Characters without a byte of the code page
// become '?'. Independent of the C locale.

size_t AnsiToWide(wchar_t* destination, const char* source, size_t n);
size_t WideToAnsi(char* destination, const wchar_t* source, size_t n);
// Single characters of the same code page.
wchar_t AnsiCharToWide(char c);
char WideCharToAnsi(wchar_t c);

// ---------------------------------------------------------------------------
// Case: ASCII, Latin-1 and the other letters of Windows-1252.

// In place on a string; a pointer value below 0x10000 is one character in the low
// word, returned converted in the same way, as on the device.
LPWSTR CharUpperW(LPWSTR text);
LPWSTR CharLowerW(LPWSTR text);
DWORD CharUpperBuffW(LPWSTR text, DWORD length);
DWORD CharLowerBuffW(LPWSTR text, DWORD length);
wchar_t* _wcsupr(wchar_t* text);
wchar_t* _wcslwr(wchar_t* text);

// Compare as if both were lower case.
int _wcsicmp(const wchar_t* a, const wchar_t* b);
int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t count);
int _stricmp(const char* a, const char* b);

// ---------------------------------------------------------------------------
// Numbers: leading blanks, a sign and decimal digits; 0 when there are none. Values
// beyond 32 bits are clamped, as the device's long is 32 bits wide.

long _wtol(const wchar_t* text);
int _wtoi(const wchar_t* text);
double _wtof(const wchar_t* text);
