#include "routing/ZoneTables.h"

#include <new>
#include <string>

bool ZoneTables::LoadZones(const wchar_t* mapPath) {
    definition_.reset();
    rows_.reset();
    loaded_ = enabled_ = false;
    const std::wstring path(mapPath ? mapPath : L"");
    const std::size_t slash = path.find_last_of(L"\\/");
    const std::wstring folder =
        slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
    std::unique_ptr<ZoneDefinition> definition(new (std::nothrow) ZoneDefinition);
    if (!definition || !definition->Read((folder + L"\\zonedef.zdf").c_str())) {
        return false;
    }
    std::unique_ptr<ZoneRows> rows(new (std::nothrow) ZoneRows);
    if (!rows || !rows->Read((folder + L"\\2.ars").c_str())) {
        return false;
    }
    // Pair values and rows are indexed by the zones of the definition: the counts must agree.
    if (rows->Count() != static_cast<std::uint32_t>(definition->Count())) {
        return false;
    }
    definition_ = std::move(definition);
    rows_ = std::move(rows);
    loaded_ = true;
    return true;
}

int ZoneTables::FindZones(float x, float y, std::int32_t* zones) const {
    int found = 0;
    for (std::int32_t zone = 0; zone < definition_->Count() && found < kMaxEndZones; ++zone) {
        const GeoRectF& r = definition_->Inner(zone);
        if (r.x0 <= x && x < r.x1 && r.y0 <= y && y < r.y1) {
            zones[found++] = zone;
        }
    }
    return found;
}

void ZoneTables::SelectCorridor(float startX, float startY, float targetX, float targetY) {
    startCount_ = targetCount_ = 0;
    enabled_ = false;
    chosenStart_ = chosenTarget_ = -1;
    if (!loaded_) {
        return;
    }
    startCount_ = FindZones(startX, startY, startZones_);
    targetCount_ = FindZones(targetX, targetY, targetZones_);
    if (startCount_ == 0 || targetCount_ == 0) {
        return;
    }
    std::int32_t s = startZones_[0], t = targetZones_[0];
    std::uint32_t best = rows_->PairValue(s, t);
    for (int a = 0; a < startCount_; ++a) {
        for (int b = 0; b < targetCount_; ++b) {
            const std::uint32_t value = rows_->PairValue(startZones_[a], targetZones_[b]);
            if (value < best) {
                best = value;
                s = startZones_[a];
                t = targetZones_[b];
            }
        }
    }
    chosenStart_ = s;
    chosenTarget_ = t;
    rows_->ClearActive();
    for (std::int32_t k = 0; k < definition_->Count(); ++k) {
        if (definition_->Allows(s, t, k)) {
            enabled_ = true;
            rows_->AddToActive(static_cast<std::uint32_t>(k));
        }
    }
}

bool ZoneTables::IsPageAllowed(std::uint32_t page) const {
    if (!enabled_) {
        return true;
    }
    return rows_->ActiveHas(page);
}
