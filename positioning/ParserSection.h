#pragma once
// [Parser] of the GPS configuration: sentence-format auto-detection.

#include "positioning/GpsSettingsSection.h"

#include <cstdint>

class ParserSection : public GpsSettingsSection {
public:
    ParserSection();
    ParserSection(const ParserSection&) = default;
    ParserSection& operator=(const ParserSection&) = default;

    void read() override;
    void write() override;

    std::uint8_t autoDetectEnabled = 1;
    std::uint8_t autoDetectInfinite = 1;
    std::int32_t autoDetectTimeout = 30000; // milliseconds (30 when the key is missing)
};
