#include "navlib/records/RouteCalculationParameters.h"

RouteCalculationParameters::RouteCalculationParameters(std::int32_t mode, std::int32_t profileFlag)
    : speedsB{}, speedsA{}, reservedA{}, reservedB{}, valueC(0), valueD(0), mode(mode),
      weightA(0.25f), weightB(0.3f), profileFlag(profileFlag), enabled(1) {
    for (float& factor : factors) {
        factor = 1.0f;
    }
}
