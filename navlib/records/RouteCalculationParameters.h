#pragma once
// The parameter block handed to the routing engine before every calculation; the engine
// copies it whole. Fields in declaration order; the comments give what the routing engine
// reads from them.

#include <cstdint>

class RouteCalculationParameters {
public:
    // mode: the route type (0 shortest, 1 fastest, 2 mixed); profileFlag: the vehicle
    // profile. Everything else takes the defaults below.
    RouteCalculationParameters(std::int32_t mode, std::int32_t profileFlag);

    std::uint16_t speedsB[8];  // km/h per road class 0-7; 0 keeps the engine's default
    std::uint16_t speedsA[8];  // km/h per road class 8-15; 0 keeps the engine's default
    float factors[19];         // routing factors, 1.0
    std::int32_t reservedA[8]; // preference levels of road classes 0-7, 0
    std::int32_t reservedB[8]; // preference levels of road classes 8-15, 0
    std::int32_t valueC;       // preference level of road class 16, 0
    std::int32_t valueD;       // preference level of the links with attribute bit 32, 0
    std::int32_t mode;
    float weightA; // 0.25
    float weightB; // the mixed weight, 0.3
    std::int32_t profileFlag;
    std::uint8_t enabled; // use live link speeds, 1
};
