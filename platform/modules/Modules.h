#pragma once
// LoadLibraryW and GetProcAddress over the libraries the layer knows. The device's
// libraries (the GPS and TMC receiver library "gpstmc.dll") and the desktop's remote API
// ("rapi.dll") do not exist here; the layer simulates them, and a module name is looked up
// only among those it knows, case-insensitively: a library known by its bare name loads
// by that name only, one of the system folder only by its full path ("\\Windows\\rapi.dll",
// "\\windows\\commod02.dll").
// Any other path or name loads no code, so no file can be made to run in a library's place.
// The program's language libraries ("lang<code>.dll", data only) load from their files: a
// string table text (platform/resources) that LoadStringW then reads through the handle.

#include "platform/WinTypes.h"

#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L

// The generic function pointer callers cast to the export's own type (a void function
// type, which the compiler lets convert to any other function pointer type).
using FARPROC = void (*)();

// The module of a known library, one more reference on each call; null with the error
// ERROR_MOD_NOT_FOUND for any other name.
HMODULE LoadLibraryW(LPCWSTR fileName);
// An exported function by name; null with ERROR_PROC_NOT_FOUND when the module lacks it.
FARPROC GetProcAddressW(HMODULE module, LPCWSTR procName);
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
// Drops one reference; FALSE for a handle LoadLibraryW did not give.
BOOL FreeLibrary(HMODULE module);

namespace platform {
// The system folder, where the system's own libraries lie.
constexpr const wchar_t* kSystemFolder = L"\\Windows";
// While set, LoadLibraryW finds no library of that name (to test a device without it).
void SetModuleUnavailable(const wchar_t* name, bool unavailable);
} // namespace platform
