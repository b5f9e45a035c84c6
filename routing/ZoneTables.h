#pragma once
// The corridor of a long route: from the zone files beside the map, the pages of the graph's
// last section a route between the start's and the target's zones may expand. Without both
// files, or when the points lie in no zone, every page is allowed.

#include "routing/ZoneDefinition.h"
#include "routing/ZoneRows.h"

#include <cstdint>
#include <memory>

class ZoneTables {
public:
    static constexpr int kMaxEndZones = 5;

    // Loads "zonedef.zdf" and "2.ars" from the folder of the map path (up to its last "\" or
    // "/"). Both files must read and name the same zone count; otherwise nothing is kept.
    bool LoadZones(const wchar_t* mapPath);
    // Chooses the allowed zones for one calculation between the two points.
    void SelectCorridor(float startX, float startY, float targetX, float targetY);
    bool IsPageAllowed(std::uint32_t page) const;

    bool IsLoaded() const { return loaded_; }
    bool IsEnabled() const { return enabled_; }
    int StartZoneCount() const { return startCount_; }
    int TargetZoneCount() const { return targetCount_; }
    std::int32_t StartZone(int i) const { return startZones_[i]; }
    std::int32_t TargetZone(int i) const { return targetZones_[i]; }
    // The start and target zones the corridor was chosen for; -1 when none.
    std::int32_t ChosenStart() const { return chosenStart_; }
    std::int32_t ChosenTarget() const { return chosenTarget_; }

private:
    int FindZones(float x, float y, std::int32_t* zones) const;

    std::unique_ptr<ZoneDefinition> definition_;
    std::unique_ptr<ZoneRows> rows_;
    std::int32_t startZones_[kMaxEndZones] = {};
    std::int32_t targetZones_[kMaxEndZones] = {};
    int startCount_ = 0;
    int targetCount_ = 0;
    std::int32_t chosenStart_ = -1;
    std::int32_t chosenTarget_ = -1;
    bool enabled_ = false;
    bool loaded_ = false;
};
