#pragma once
// [tmc]: the traffic message mode and how the station is chosen.

#include "ui/shell/PreferenceSection.h"

class TmcSection : public PreferenceSection {
public:
    TmcSection();

    void Load() override;
    void Save() override;
    virtual void Assign(const TmcSection& other);
    virtual bool ApplyChanged(const TmcSection& edited);

    bool tmcModeAuto = true;
    int freqSearchMode = 1; // 1, 2 (keep the station of keptStationPiCode) or 3
    std::wstring keptStationName;
    int keptStationPiCode = -1; // -1: none
};
