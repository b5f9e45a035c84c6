#include "maprender/AngleUnit.h"

double AngleToRadians(double angle, std::int32_t unit) {
    switch (unit) {
    case kAngleUnitDegrees:
        return angle * 0.017453292522222223;
    case kAngleUnitGrads:
        return angle * 0.01570796327;
    default:
        return angle;
    }
}

double RadiansToAngle(double radians, std::int32_t unit) {
    switch (unit) {
    case kAngleUnitDegrees:
        return radians * 57.29577950560105;
    case kAngleUnitGrads:
        return radians * 63.66197722844561;
    default:
        return radians;
    }
}
