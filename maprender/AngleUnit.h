#pragma once
// The unit of the angles handed to projections (headings): 0 degrees, 1 radians, 2 grads.
// The program never changes it from degrees; the conversions take the unit as an argument
// so that each unit keeps its own factors.

#include <cstdint>

constexpr std::int32_t kAngleUnitDegrees = 0;
constexpr std::int32_t kAngleUnitRadians = 1;
constexpr std::int32_t kAngleUnitGrads = 2;

// The unit in force for the whole program.
constexpr std::int32_t kAngleUnit = kAngleUnitDegrees;

// Degrees times 0.017453292522222223 (pi taken as 3.141592654), radians unchanged, grads
// times 0.01570796327. An unknown unit leaves the value unchanged.
double AngleToRadians(double angle, std::int32_t unit = kAngleUnit);

// The inverse factors: 57.29577950560105, 1 and 63.66197722844561.
double RadiansToAngle(double radians, std::int32_t unit = kAngleUnit);
