#pragma once
// The sentence templates and speed scaling of the three NMEA sentence sets every
// receiver is tried with when the configuration names none.

#include <map>
#include <string>

const std::map<std::wstring, std::wstring>& BuiltInFormatTable();
