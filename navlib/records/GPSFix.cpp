#include "navlib/records/GPSFix.h"

#include <cwchar>

GPSFix::GPSFix()
    : longitude(0.0f), latitude(0.0f), positionValid(-1), altitude(-5000.0f), reserved(-1),
      satellites(-1), course(0), courseValid(-1), speed(0), speedValid(-1), hdop(-1.0f), utcTime(0),
      tickCount(0), extraValue(-1.0f), status('Y'), fixMode(1), dateText{}, timeText{} {
    std::swprintf(dateText, 10, L"%ls", L"000000");
    std::swprintf(timeText, 10, L"%ls", L"000000");
}
