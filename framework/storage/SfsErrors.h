#pragma once
// Error codes of the SFS container layer, reported as module 15 of the thread's
// module error record.

#include <cstdint>

enum SfsError : std::int32_t {
    SFS_ERR_SmallMem = -1,
    SFS_ERR_BadHandle = -2,
    SFS_ERR_FileNotFound = -3,
    SFS_ERR_FileIsDir = -4,
    SFS_ERR_FileNotCreate = -5,
    SFS_ERR_BadAccess = -6,
    SFS_ERR_IO = -7,
    SFS_ERR_Read = -8,
    SFS_ERR_Write = -9,
    SFS_ERR_BadBuffer = -10,
    SFS_ERR_Open = -11,
    SFS_ERR_Seek = -12,
    SFS_ERR_Close = -13,
    SFS_ERR_BadHeader = -14,
    SFS_ERR_UnknownVersion = -15,
    SFS_ERR_CorruptedHeader = -16,
    SFS_ERR_BigSizePath = -17,
    SFS_ERR_ExistOpenFiles = -18,
    SFS_ERR_NotMounted = -19,
};

// The code's name ("SFS_ERR_IO"); "SFS_ERR_Unknown" for any other value.
void SfsErrorName(std::int32_t code, const wchar_t** name);

// Makes the code the calling thread's module error record: module 15, severity 2, the
// code's name as first text, an empty second text, number 0xFFFFFFFF.
void SfsReportError(std::int32_t code);
