#include "navlib/records/AdviceDistanceInfo.h"

AdviceDistanceInfo& AdviceDistanceInfo::operator=(const AdviceDistanceInfo& other) {
    elementId = other.elementId;
    countryCode = other.countryCode;
    speedLimit = other.speedLimit;
    excess = other.excess;
    milesCountry = other.milesCountry;
    roadFlag = other.roadFlag;
    limitCondition = other.limitCondition;
    return *this;
}

void AdviceDistanceInfo::clear() {
    elementId = kUnknown;
    countryCode = kDefaultCountry;
    speedLimit = kUnknown;
    excess = kUnknown;
    milesCountry = 0;
    roadFlag = 0;
    limitCondition = 0;
}
