#pragma once
// The thread's module error record as modules hand it out (GetLastModuleError).

#include <cstdint>

class IErrorInfo {
public:
    virtual ~IErrorInfo() = default;
    virtual std::uint32_t GetModuleId() const = 0;
    // Negative codes (the container layer's) are kept as their 32-bit pattern.
    virtual std::uint32_t GetErrorCode() const = 0;
    virtual std::uint32_t GetSeverity() const = 0;
    virtual const wchar_t* GetText() const = 0;
    virtual std::uint32_t GetExtra() const = 0;
    virtual const wchar_t* GetText2() const = 0;
    virtual std::uint32_t GetNumber() const = 0;
    // A new, independent record equal to this one, or null when out of memory.
    virtual IErrorInfo* Clone() const = 0;
};
