#pragma once
// A destination in a given country and city without a map behind it, for the dialogs that
// search in the target's country and city; its clones are fixed targets too.

#include "navlib/TargetImpl.h"

#include <cstdint>

class FixedTarget : public TargetImpl {
public:
    FixedTarget(std::uint32_t country, std::uint32_t city)
        : TargetImpl(nullptr), country_(country), city_(city) {}
    std::uint32_t getCountryId() override { return country_; }
    std::uint32_t getCityId() override { return city_; }
    // The city's area, by which the searches are narrowed, has the city's number here.
    std::uint32_t getCityAreaId() override { return city_; }
    TargetHandle clone() override {
        return TargetHandle(TargetPtr(new FixedTarget(country_, city_)));
    }

private:
    std::uint32_t country_;
    std::uint32_t city_;
};
