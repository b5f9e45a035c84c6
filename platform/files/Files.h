#pragma once
// Files of the platform layer. Device paths ("\Storage Card\...", "\Windows\...", "\"
// for the root; "\" and "/" both separate) lie under a host folder, the device root.
// Each existing component is matched case-insensitively, as on the device's FAT
// storage; host names are UTF-8.

#include "platform/WinTypes.h"

#include <string>

// ---------------------------------------------------------------------------
// Values of CreateFileW.

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u

#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u

#define CREATE_NEW 1u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define OPEN_ALWAYS 4u
#define TRUNCATE_EXISTING 5u

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_OVERLAPPED 0x40000000u
#define FILE_FLAG_NO_BUFFERING 0x20000000u
#define FILE_FLAG_RANDOM_ACCESS 0x10000000u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u
// The file's name is removed as soon as it is open: it lives on until its handles close and
// no later open finds it.
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000u
// The last name of the path is never followed: when it is a link the open fails with
// ERROR_ACCESS_DENIED, so a file planted as a link cannot redirect a write.
#define FILE_FLAG_OPEN_REPARSE_POINT 0x00200000u

#define FILE_BEGIN 0u
#define FILE_CURRENT 1u
#define FILE_END 2u
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu

#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_COPY_ALLOWED 0x00000002u
#define MOVEFILE_WRITE_THROUGH 0x00000008u

// The position of a positioned read: Offset and OffsetHigh give the byte it starts at;
// Internal receives 0 (the error of a failed read) and InternalHigh the bytes read. hEvent is not
// signalled.
struct OVERLAPPED {
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;
};
using LPOVERLAPPED = OVERLAPPED*;

// ---------------------------------------------------------------------------
// Open, read, write.

// Handles are synchronous: FILE_FLAG_OVERLAPPED is accepted and ignored. ReadFile with an
// OVERLAPPED on a host file reads at its offset and leaves the file pointer after the bytes
// read, as on a synchronous handle (at or beyond the end it fails with ERROR_HANDLE_EOF and
// moves nothing); devices refuse it, and WriteFile and DeviceIoControl
// refuse any OVERLAPPED, with ERROR_INVALID_PARAMETER. FILE_FLAG_WRITE_THROUGH makes
// writes synchronous; the other flags are hints. The owner's permission bits stand for
// the device's read-only attribute, whoever runs the program. Attributes with a security
// descriptor make the file its owner's alone (only the owner may read and write it, also
// when an existing file is opened); the descriptor itself is not read.
HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode,
                   LPSECURITY_ATTRIBUTES attributes, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE templateFile);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead,
              LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
               LPOVERLAPPED overlapped);
DWORD SetFilePointer(HANDLE file, LONG distanceToMove, PLONG distanceToMoveHigh, DWORD moveMethod);
DWORD GetFileSize(HANDLE file, LPDWORD fileSizeHigh);
BOOL SetEndOfFile(HANDLE file);
BOOL FlushFileBuffers(HANDLE file);
// A control operation of a device opened by name ("NAT1:"); host files and ports refuse it
// with ERROR_INVALID_FUNCTION.
BOOL DeviceIoControl(HANDLE device, DWORD ioControlCode, LPVOID inBuffer, DWORD inBufferSize,
                     LPVOID outBuffer, DWORD outBufferSize, LPDWORD bytesReturned,
                     LPOVERLAPPED overlapped);

// ---------------------------------------------------------------------------
// Names and folders.

BOOL DeleteFileW(LPCWSTR fileName);
// Fails with ERROR_ALREADY_EXISTS when the target exists, as on the device.
BOOL MoveFileW(LPCWSTR existingFileName, LPCWSTR newFileName);
// MOVEFILE_REPLACE_EXISTING replaces the target in one atomic rename;
// MOVEFILE_WRITE_THROUGH returns only when the rename is on the storage.
BOOL MoveFileExW(LPCWSTR existingFileName, LPCWSTR newFileName, DWORD flags);
BOOL CopyFileW(LPCWSTR existingFileName, LPCWSTR newFileName, BOOL failIfExists);
BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES attributes);
BOOL RemoveDirectoryW(LPCWSTR pathName);
DWORD GetFileAttributesW(LPCWSTR fileName);
// Only FILE_ATTRIBUTE_READONLY has an effect (the owner's write permission).
BOOL SetFileAttributesW(LPCWSTR fileName, DWORD fileAttributes);

// The geometry of the volume that holds the folder (null: the root), from the host file
// system that holds it: its fundamental block stands for the sector, one sector per
// cluster; counts above 32 bits are capped.
BOOL GetDiskFreeSpaceW(LPCWSTR rootPathName, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector,
                       LPDWORD numberOfFreeClusters, LPDWORD totalNumberOfClusters);

// ---------------------------------------------------------------------------
// Find-first/next: "folder\pattern" (with * and ?, matched case-insensitively; "*.*"
// also matches names without a dot) or a bare path, which finds that entry itself.
// Entries come in name order; "." and ".." are not listed.

struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwOID;
    WCHAR cFileName[MAX_PATH];
};
using LPWIN32_FIND_DATAW = WIN32_FIND_DATAW*;

HANDLE FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findData);
BOOL FindNextFileW(HANDLE findFile, LPWIN32_FIND_DATAW findData);
BOOL FindClose(HANDLE findFile);

// ---------------------------------------------------------------------------
// File mapping (read-only views of whole files).

#define PAGE_READONLY 0x02u
#define PAGE_READWRITE 0x04u
#define FILE_MAP_WRITE 0x0002u
#define FILE_MAP_READ 0x0004u

// Opens a file as CreateFileW does, for CreateFileMappingW: the mapping made on it
// owns the handle and closes it when the mapping ends.
HANDLE CreateFileForMappingW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode,
                             LPSECURITY_ATTRIBUTES attributes, DWORD creationDisposition,
                             DWORD flagsAndAttributes, HANDLE templateFile);
// PAGE_READONLY only; sizes 0/0 map the whole file. Answers null on failure.
HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES attributes, DWORD protect,
                          DWORD maximumSizeHigh, DWORD maximumSizeLow, LPCWSTR name);
LPVOID MapViewOfFile(HANDLE fileMappingObject, DWORD desiredAccess, DWORD fileOffsetHigh,
                     DWORD fileOffsetLow, SIZE_T numberOfBytesToMap);
BOOL UnmapViewOfFile(LPCVOID baseAddress);

// ---------------------------------------------------------------------------
// The program's own path (module NULL only).

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);

// ---------------------------------------------------------------------------
// Special folders.

#define CSIDL_PERSONAL 0x0005

// The device path of a special folder into path (MAX_PATH characters): CSIDL_PERSONAL is
// "\My Documents" of the device root, made when create is set and it is missing. FALSE
// for any other folder, a null path, or a folder that cannot be made.
BOOL SHGetSpecialFolderPath(HWND owner, LPWSTR path, int folder, BOOL create);

// ---------------------------------------------------------------------------
// Device root and program path.

namespace platform {

// The host folder of the device's "\". Default: the environment variable
// RUVATO_DEVICE_ROOT, else the folder "device" in the current directory.
void SetDeviceRoot(const std::string& hostFolder);
std::string GetDeviceRoot();

// The host path of a device path: existing components matched case-insensitively,
// missing ones kept as written; ".." never leaves the device root.
std::string ResolveDevicePath(LPCWSTR devicePath);

// What GetModuleFileNameW answers; default L"\\Storage Card\\Ruvato\\ruvato.exe".
void SetModuleFileName(LPCWSTR devicePath);

} // namespace platform

// ---------------------------------------------------------------------------
// The simulated device event driver "GID1:". While it is installed, "GID1:" opens (any
// access and sharing, OPEN_EXISTING); DeviceIoControl code 0 without buffers waits until the
// driver has an event and answers TRUE, code 1 releases every waiting (or the next) code 0,
// which then answers TRUE as well; other codes fail with ERROR_INVALID_FUNCTION. Not
// installed, opening "GID1:" fails with ERROR_FILE_NOT_FOUND.

namespace platform {
constexpr DWORD kDeviceEventWait = 0;
constexpr DWORD kDeviceEventRelease = 1;
// Installs (or removes) the driver, its events and failures cleared.
void InstallDeviceEventDriver(bool installed);
// One device event, as the hardware reports it.
void FireDeviceEvent();
// While set, every code 0 fails at once with ERROR_GEN_FAILURE (a driver in trouble).
void SetDeviceEventFailure(bool failing);
// How many code 0 calls the driver has had since it was installed.
unsigned DeviceEventWaitCalls();
} // namespace platform
