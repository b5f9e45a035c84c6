#pragma once
// How bad a reported failure is, as the error record carries it.

#include <cstdint>

enum class ErrorSeverity : std::uint32_t {
    Note = 0,    // nothing failed; the record only tells how an operation went
    Warning = 1, // the operation failed or went without an optional part; data is sound
    Error = 2,   // the operation failed on missing or damaged data, or out of memory
};

constexpr std::uint32_t SeverityValue(ErrorSeverity severity) {
    return static_cast<std::uint32_t>(severity);
}
