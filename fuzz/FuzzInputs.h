#pragma once
// What the fuzz targets and their seed maker (seeds/MakeFuzzSeeds.cpp) share about the
// inputs of the targets.

namespace fuzzinputs {

// FuzzMapDatabase: the first input byte picks the table that the rest replaces.
inline const wchar_t* const kMapDatabaseTables[] = {
    L"Cookie2Plz.fsr", L"ETypeI.fsr",      L"ETypeP.fsr",        L"Countries.fsr",
    L"ADAS.fsx",       L"EntryPoints.fsr", L"Cookie2AreaId.fsr", L"MapInfo.txt"};

// FuzzParkingFiles: the first input byte picks the parking file that the rest replaces.
inline const wchar_t* const kParkingFiles[] = {L"/ParkingLots.fsr", L"/ParkingStreets.fsr",
                                               L"/BID2C.fsr"};

} // namespace fuzzinputs
