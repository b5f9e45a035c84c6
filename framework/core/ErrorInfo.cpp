#include "framework/core/ErrorInfo.h"

#include "platform/kernel/Kernel.h"

#include <memory>
#include <new>

namespace {

// One slot for the whole process. The function-local static makes the first use
// safe even when two threads report at once.
DWORD ErrorSlot() {
    static const DWORD slot = TlsAlloc();
    return slot;
}

// The calling thread's record: the slot points at it, this owns it, so that it is freed when
// the thread ends (the program starts and ends many threads).
struct ThreadRecord {
    std::unique_ptr<IErrorInfo> record;
    ~ThreadRecord() {
        const DWORD slot = ErrorSlot();
        if (slot != TLS_OUT_OF_INDEXES) {
            TlsSetValue(slot, nullptr);
        }
    }
};
thread_local ThreadRecord threadRecord;

ErrorInfo* MakeRecord(std::uint32_t moduleId, std::uint32_t errorCode, std::uint32_t severity,
                      const wchar_t* text1, const wchar_t* text2, std::uint32_t number) {
    try {
        return new ErrorInfo(moduleId, errorCode, severity, text1, text2, number);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

ErrorInfo::ErrorInfo(std::uint32_t moduleId, std::uint32_t errorCode, std::uint32_t severity,
                     const wchar_t* text1, const wchar_t* text2, std::uint32_t number)
    : moduleId_(moduleId), errorCode_(errorCode), severity_(severity),
      text1_(text1 != nullptr ? text1 : L""), text2_(text2 != nullptr ? text2 : L""),
      number_(number) {}

IErrorInfo* ErrorInfo::Clone() const {
    try {
        return new ErrorInfo(*this);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool ReportModuleError(std::uint32_t moduleId, std::uint32_t errorCode, std::uint32_t severity,
                       const wchar_t* text1, const wchar_t* text2, std::uint32_t number) {
    const DWORD slot = ErrorSlot();
    ErrorInfo* record = MakeRecord(moduleId, errorCode, severity, text1, text2, number);
    if (slot == TLS_OUT_OF_INDEXES) {
        delete record;
        return false;
    }
    threadRecord.record.reset(record);
    return TlsSetValue(slot, static_cast<IErrorInfo*>(record)) != FALSE;
}

IErrorInfo* GetThreadErrorInfo() {
    const DWORD slot = ErrorSlot();
    if (slot == TLS_OUT_OF_INDEXES) {
        return nullptr;
    }
    return static_cast<IErrorInfo*>(TlsGetValue(slot));
}
