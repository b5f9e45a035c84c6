#include "positioning/BuiltInFormatTable.h"

const std::map<std::wstring, std::wstring>& BuiltInFormatTable() {
    static const std::map<std::wstring, std::wstring> table = [] {
        const std::wstring gga =
            L"GPGGA,utctime,latitude,ns,longitude,ew,quality,satellites,hdop,altitude,,,,,";
        const std::wstring vtgK = L"GPVTG,course,,,,,,speed,";
        const std::wstring vtgM = L"GPVTG,course,,,,,speed,,";
        const std::wstring rmc = L"GPRMC,utctime,,latitude,ns,longitude,ew,speed,course,,,,,";
        const std::wstring ggaTu = L"GPGGA,,,,,,quality,satellites,hdop,altitude,,,,,";
        // Knots to km/h.
        const std::wstring knots = L"1.851998";
        return std::map<std::wstring, std::wstring>{
            {L"Input1GGA", gga},
            {L"Input2GGA", gga},
            {L"Input1VTG_K", vtgK},
            {L"Input2VTG_K", vtgK},
            {L"Input1VTG_M", vtgM},
            {L"Input2VTG_M", vtgM},
            {L"Input1RMC", rmc},
            {L"Input2RMC", rmc},
            {L"speedMultiplierVTG_M", knots},
            {L"speedMultiplierRMC", knots},
            {L"speedMultiplierRMC_TU", knots},
            {L"speedOffsetVTG_M", L"0.0"},
            {L"speedOffsetRMC", L"0.0"},
            {L"speedOffsetRMC_TU", L"0.0"},
            {L"Input1GGA_TU", ggaTu},
            {L"Input2GGA_TU", ggaTu},
            {L"Input1RMC_TU", rmc},
            {L"Input2RMC_TU", rmc},
        };
    }();
    return table;
}
