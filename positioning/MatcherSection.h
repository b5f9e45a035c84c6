#pragma once
// [Matcher] of the GPS configuration: whether the matcher ignores one-way streets. It is
// read only; saving leaves the file's value alone.

#include "positioning/GpsSettingsSection.h"

#include <cstdint>

class MatcherSection : public GpsSettingsSection {
public:
    MatcherSection();
    MatcherSection(const MatcherSection&) = default;
    MatcherSection& operator=(const MatcherSection&) = default;

    void read() override;
    void write() override {}

    std::uint8_t ignoreOneWay = 0;
};
