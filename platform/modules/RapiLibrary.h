#pragma once
// The simulated remote API library "rapi.dll" of the desktop, which reaches a handheld
// device connected to the PC. The device is a host folder standing for its store: the one
// the environment variable RUVATO_RAPI_DEVICE names, or the one set here; without a folder
// no device is connected. Device paths resolve under it case-insensitively, as on the
// device. The library is known only at its system folder's path ("\Windows\rapi.dll").
//
// Exports: CeRapiInitEx, CeRapiUninit, CeGetStoreInformation, CeGetLastError,
// CeSetFileAttributes, CeCreateFile, CeWriteFile, CeCloseHandle, CeMoveFile, CeDeleteFile,
// with the types below.

#include "platform/WinTypes.h"
#include "platform/com/Com.h"
#include "platform/modules/SimulatedModule.h"

#include <functional>
#include <string>

struct RAPIINIT {
    DWORD cbSize;
    HANDLE heRapiInit; // set when the connection is made (or has failed)
    HRESULT hrRapiInit;
};

struct STORE_INFORMATION {
    DWORD dwStoreSize;
    DWORD dwFreeSize;
};
using LPSTORE_INFORMATION = STORE_INFORMATION*;

namespace Rapi {
constexpr const wchar_t* kLibraryPath = L"\\Windows\\rapi.dll";
using InitEx = HRESULT (*)(RAPIINIT*);
using Uninit = HRESULT (*)();
using GetStoreInformation = BOOL (*)(LPSTORE_INFORMATION);
using GetLastErrorFn = DWORD (*)();
using SetFileAttributes = BOOL (*)(LPCWSTR, DWORD);
using CreateFile = HANDLE (*)(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);
using WriteFile = BOOL (*)(HANDLE, LPCVOID, DWORD, LPDWORD, LPVOID);
using CloseHandle = BOOL (*)(HANDLE);
using MoveFile = BOOL (*)(LPCWSTR, LPCWSTR);
using DeleteFile = BOOL (*)(LPCWSTR);
} // namespace Rapi

namespace platform {

const SimulatedModule& RapiModule();

// The host folder of the connected device; empty: none is connected (the environment
// variable counts again).
void SetRemoteDeviceFolder(const std::string& hostFolder);

// For tests: the call of the named export (by its export name) that comes after calls
// more of it fails with the error, once; an empty name clears every fault.
void SetRemoteDeviceFault(const char* exportName, DWORD error, int calls = 0);
// For tests: called on the caller's thread after each successful CeWriteFile, with the
// number of writes so far since the connection began.
void SetRemoteWriteObserver(std::function<void(int writes)> observer);

} // namespace platform
