#pragma once
// The per-thread module error record. A failing engine operation answers false
// (or null, or -1) and leaves a description in the calling thread's record, which
// stays until the next report on the same thread replaces it or the thread ends.

#include "framework/core/IErrorInfo.h"

#include <cstdint>
#include <string>

class ErrorInfo : public IErrorInfo {
public:
    ErrorInfo(std::uint32_t moduleId, std::uint32_t errorCode, std::uint32_t severity,
              const wchar_t* text1, const wchar_t* text2, std::uint32_t number);

    std::uint32_t GetModuleId() const override { return moduleId_; }
    std::uint32_t GetErrorCode() const override { return errorCode_; }
    std::uint32_t GetSeverity() const override { return severity_; }
    const wchar_t* GetText() const override { return text1_.c_str(); }
    // Nothing sets this word and nothing reads it; it is always 0.
    std::uint32_t GetExtra() const override { return 0; }
    const wchar_t* GetText2() const override { return text2_.c_str(); }
    std::uint32_t GetNumber() const override { return number_; }
    IErrorInfo* Clone() const override;

private:
    std::uint32_t moduleId_;
    std::uint32_t errorCode_;
    std::uint32_t severity_;
    std::wstring text1_;
    std::wstring text2_;
    std::uint32_t number_;
};

// Makes a new record of these values the calling thread's current one; the previous
// record of the thread is deleted (as is the last one when the thread ends). Null texts are kept as
// empty texts. When the record cannot be made the thread is left without a record. Answers the
// result of storing it.
bool ReportModuleError(std::uint32_t moduleId, std::uint32_t errorCode, std::uint32_t severity,
                       const wchar_t* text1, const wchar_t* text2, std::uint32_t number);

// The calling thread's current record, null when nothing was reported on it yet.
// The record belongs to the thread: callers never delete it.
IErrorInfo* GetThreadErrorInfo();
