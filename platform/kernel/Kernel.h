#pragma once
// Kernel services of the platform layer: critical sections, events, mutexes,
// threads, waits, interlocked operations, thread-local storage, tick counts,
// local time, last error, debug output and system message texts.
// Handles are pointer-sized values from a handle table, never object addresses.

#include "platform/WinTypes.h"

#include <pthread.h>

#include <cstdarg>
#include <functional>

// ---------------------------------------------------------------------------
// Critical sections (re-entrant, embedded by value).

struct CRITICAL_SECTION {
    pthread_mutex_t mutex;
    DWORD owningThread;  // id of the holding thread, 0 when free
    LONG recursionCount; // enters of the holding thread not yet left
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

void InitializeCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);
void EnterCriticalSection(LPCRITICAL_SECTION section);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);

// ---------------------------------------------------------------------------
// Events and mutexes. Named objects are shared within this process.

#define EVENT_PULSE 1
#define EVENT_RESET 2
#define EVENT_SET 3

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState,
                    LPCWSTR name);
BOOL EventModify(HANDLE event, DWORD function);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
BOOL PulseEvent(HANDLE event);

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCWSTR name);
BOOL ReleaseMutex(HANDLE mutex);

// ---------------------------------------------------------------------------
// Threads.

using THREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);
using LPTHREAD_START_ROUTINE = THREAD_START_ROUTINE;

#define STILL_ACTIVE 259u
#define CREATE_SUSPENDED 0x00000004u

// The device's priority levels (0 is the highest); kept per thread, no effect here.
#define THREAD_PRIORITY_TIME_CRITICAL 0
#define THREAD_PRIORITY_HIGHEST 1
#define THREAD_PRIORITY_ABOVE_NORMAL 2
#define THREAD_PRIORITY_NORMAL 3
#define THREAD_PRIORITY_BELOW_NORMAL 4
#define THREAD_PRIORITY_LOWEST 5
#define THREAD_PRIORITY_ABOVE_IDLE 6
#define THREAD_PRIORITY_IDLE 7
#define THREAD_PRIORITY_ERROR_RETURN 0x7FFFFFFF

// CREATE_SUSPENDED is refused (ERROR_NOT_SUPPORTED); the stack size is ignored.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize,
                    LPTHREAD_START_ROUTINE startAddress, LPVOID parameter, DWORD creationFlags,
                    LPDWORD threadId);
DWORD GetCurrentThreadId();
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);
// Threads never start suspended here: answers 0, the previous suspend count.
DWORD ResumeThread(HANDLE thread);
void Sleep(DWORD milliseconds);

// ---------------------------------------------------------------------------
// Waits and handles.

#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_TIMEOUT 258u
#define WAIT_FAILED 0xFFFFFFFFu
#define MAXIMUM_WAIT_OBJECTS 64

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);
BOOL CloseHandle(HANDLE handle);

// ---------------------------------------------------------------------------
// Interlocked operations on 32-bit values.

inline LONG InterlockedIncrement(LONG volatile* target) {
    return __atomic_add_fetch(target, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedDecrement(LONG volatile* target) {
    return __atomic_sub_fetch(target, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchange(LONG volatile* target, LONG value) {
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchangeAdd(LONG volatile* target, LONG value) {
    return __atomic_fetch_add(target, value, __ATOMIC_SEQ_CST);
}
// Stores exchange when *target equals comparand; answers the previous value.
inline LONG InterlockedCompareExchange(LONG volatile* target, LONG exchange, LONG comparand) {
    __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST,
                                __ATOMIC_SEQ_CST);
    return comparand;
}

// ---------------------------------------------------------------------------
// Thread-local storage.

#define TLS_OUT_OF_INDEXES 0xFFFFFFFFu
#define TLS_MINIMUM_AVAILABLE 64

DWORD TlsAlloc();
BOOL TlsFree(DWORD index);
LPVOID TlsGetValue(DWORD index);
BOOL TlsSetValue(DWORD index, LPVOID value);

// ---------------------------------------------------------------------------
// Time.

// Milliseconds since start, 32 bits, wrapping after about 49.7 days.
DWORD GetTickCount();
// The device keeps its own clock and zone under the device root, never the host's: the
// system time is the host's UTC plus the offset SetSystemTime left there, the local time
// follows the zone SetTimeZoneInformation left there (UTC while none is set).
void GetLocalTime(LPSYSTEMTIME time);
void GetSystemTime(LPSYSTEMTIME time);
// Sets the device clock (UTC); the host's clock is not touched. FALSE for an invalid time.
BOOL SetSystemTime(const SYSTEMTIME* time);

struct TIME_ZONE_INFORMATION {
    LONG Bias; // minutes: UTC = local time + Bias
    WCHAR StandardName[32];
    SYSTEMTIME StandardDate; // change to standard time, in daylight time
    LONG StandardBias;
    WCHAR DaylightName[32];
    SYSTEMTIME DaylightDate; // change to daylight time, in standard time
    LONG DaylightBias;
};
using LPTIME_ZONE_INFORMATION = TIME_ZONE_INFORMATION*;

#define TIME_ZONE_ID_UNKNOWN 0u
#define TIME_ZONE_ID_STANDARD 1u
#define TIME_ZONE_ID_DAYLIGHT 2u
#define TIME_ZONE_ID_INVALID 0xFFFFFFFFu

// A date with wYear 0 recurs every year: wDay is the week (1 to 5, 5 the last) of
// wDayOfWeek in wMonth, at wHour:wMinute; otherwise it is that one moment. wMonth 0 in
// StandardDate: the zone has no daylight saving.
BOOL SetTimeZoneInformation(const TIME_ZONE_INFORMATION* zone);
// The zone set (all zeros while none is set); the answer says which bias is in force now.
DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION zone);
// The local time of a UTC time in the given zone (the device zone when zone is null).
BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* utc,
                                     LPSYSTEMTIME local);
// FILETIME counts 100 ns intervals since 1 January 1601.
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);
BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);

// ---------------------------------------------------------------------------
// Errors, message texts and debug output.

DWORD GetLastError();
void SetLastError(DWORD error);

#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200u
#define FORMAT_MESSAGE_FROM_STRING 0x00000400u
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800u
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000u
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000u
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FFu
#define LANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define MAKELANGID(p, s) ((static_cast<WORD>(s) << 10) | static_cast<WORD>(p))

// Only FORMAT_MESSAGE_FROM_SYSTEM is served: a short English text per error code,
// ended by "\r\n". Answers the characters written without the terminator, or 0.
DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPWSTR buffer,
                     DWORD size, va_list* arguments);

// Written to stderr only when the environment variable RUVATO_DEBUG_OUTPUT is set.
void OutputDebugStringW(LPCWSTR text);

// ---------------------------------------------------------------------------
// Memory of the machine, as the device reports it. The "virtual" figures are those of the
// process's address space, limited to what the machine can back.
struct MEMORYSTATUS {
    DWORD dwLength;
    DWORD dwMemoryLoad; // percent in use
    SIZE_T dwTotalPhys;
    SIZE_T dwAvailPhys;
    SIZE_T dwTotalPageFile;
    SIZE_T dwAvailPageFile;
    SIZE_T dwTotalVirtual;
    SIZE_T dwAvailVirtual;
};
using LPMEMORYSTATUS = MEMORYSTATUS*;

void GlobalMemoryStatus(LPMEMORYSTATUS status);

// Hooks for tests and the program's start-up.

namespace platform {

// Freezes GetTickCount at the given value (waits and Sleep keep real time).
void SetFakeTickCount(DWORD ticks);
void UseRealTickCount();
// Whether GetTickCount answers the frozen value.
bool UsesFakeTickCount();

// Freezes GetLocalTime at the given value; GetSystemTime answers the same value, and
// neither the device clock nor the device zone applies while it is frozen.
void SetFakeLocalTime(const SYSTEMTIME& time);
void UseRealLocalTime();

// Every OutputDebugStringW text goes to the sink instead (an empty function restores
// the default).
void SetDebugOutputSink(std::function<void(const wchar_t*)> sink);

// While set, CreateThread fails with ERROR_NOT_ENOUGH_MEMORY (to test failure paths).
void SetThreadCreationFails(bool fail);

} // namespace platform
