#pragma once
// One run of sentence-format detection on a serial port: the candidates of the
// configuration file compete on the bytes the port delivers.

#include "platform/kernel/Kernel.h"
#include "positioning/ParserCandidateSet.h"
#include "positioning/SerialPort.h"

#include <cstdint>
#include <string>

class SerialFormatDetector {
public:
    explicit SerialFormatDetector(const std::wstring& configPath);
    virtual ~SerialFormatDetector() = default;
    SerialFormatDetector(const SerialFormatDetector&) = delete;
    SerialFormatDetector& operator=(const SerialFormatDetector&) = delete;

    // Reads the port in chunks of 32 bytes until a candidate wins (true), the time-out
    // passes, a read delivers nothing or fails, or the stop event (auto-reset; set again
    // for its waiter) is signalled.
    bool Detect(SerialPort& port, std::int32_t timeoutMs, HANDLE* stopEvent);
    ParserCandidateSet& Candidates() { return candidates_; }

private:
    std::wstring configPath_;
    ParserCandidateSet candidates_;
};
