#include "navlib/records/GPSPosition.h"

GPSPosition::GPSPosition()
    : matchedA{0.0f, 0.0f}, matchedB{0.0f, 0.0f}, matchedC{0.0f, 0.0f}, elementId(-1),
      elementIdB(-1), matchValueA(0), roadSpeed(0), matchFlag(0), matcherData{}, matcherText{} {}
