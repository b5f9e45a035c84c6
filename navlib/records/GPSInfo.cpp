#include "navlib/records/GPSInfo.h"

void GPSInfo::Reset() {
    status = kNoData;
    longitude = 0.0f;
    latitude = 0.0f;
    satellites = 0;
    utcTime = 0;
    hdop = 0.0f;
    altitude = 0;
    gradient = 0;
    speed = 0;
    heading = 0;
    roadValue = -1;
    street.clear();
    roadText.clear();
    city.clear();
    country.clear();
    matched = false;
    countryId = 0;
    receiverCode1 = 0;
    receiverCode2 = 0;
    utcDateTime = SYSTEMTIME{};
}
