#pragma once
// The GPS configuration file itself: its default name and whether saving may write it.

#include "positioning/GpsSettingsSection.h"

#include <cstdint>

class SettingsFile : public GpsSettingsSection {
public:
    static constexpr wchar_t kDefaultName[] = L"DUZED.ini";

    SettingsFile() : GpsSettingsSection(L"", kDefaultName) {}

    void read() override {}
    void write() override {}

    std::uint8_t writable = 1;
};
