#pragma once
// Error codes of the SFS container layer, reported as module 15 of the thread's
// module error record.

#include <cstdint>

constexpr std::int32_t SFS_ERR_SmallMem = -1;
constexpr std::int32_t SFS_ERR_BadHandle = -2;
constexpr std::int32_t SFS_ERR_FileNotFound = -3;
constexpr std::int32_t SFS_ERR_FileIsDir = -4;
constexpr std::int32_t SFS_ERR_FileNotCreate = -5;
constexpr std::int32_t SFS_ERR_BadAccess = -6;
constexpr std::int32_t SFS_ERR_IO = -7;
constexpr std::int32_t SFS_ERR_Read = -8;
constexpr std::int32_t SFS_ERR_Write = -9;
constexpr std::int32_t SFS_ERR_BadBuffer = -10;
constexpr std::int32_t SFS_ERR_Open = -11;
constexpr std::int32_t SFS_ERR_Seek = -12;
constexpr std::int32_t SFS_ERR_Close = -13;
constexpr std::int32_t SFS_ERR_BadHeader = -14;
constexpr std::int32_t SFS_ERR_UnknownVersion = -15;
constexpr std::int32_t SFS_ERR_CorruptedHeader = -16;
constexpr std::int32_t SFS_ERR_BigSizePath = -17;
constexpr std::int32_t SFS_ERR_ExistOpenFiles = -18;
constexpr std::int32_t SFS_ERR_NotMounted = -19;

// The code's name ("SFS_ERR_IO"); "SFS_ERR_Unknown" for any other value.
void SfsErrorName(std::int32_t code, const wchar_t** name);

// Makes the code the calling thread's module error record: module 15, severity 2, the
// code's name as first text, an empty second text, number 0xFFFFFFFF.
void SfsReportError(std::int32_t code);
