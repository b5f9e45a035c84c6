#include "tests/support/mapdata/FixtureMapTown.h"

const char* const kFixtureTownDescription = R"(# Bramwick, a small made-up town.
map "Bramwick" mapid "TST-BRW-1" produced "Fixture map of Bramwick"
signmode 0
routing pagesize 512

level 0 resolution 1 day "Day.mpl" night "Night.mpl"
level 1 resolution 5 day "DayOverview.mpl" night "NightOverview.mpl" ridcache 20 datcache 4

country "Testland" code 49 box 13.300 52.400 13.600 52.600
state "Northshire" code 3 in "Testland" box 13.350 52.450 13.550 52.580
city "Bramwick" in "Northshire" box 13.380 52.490 13.460 52.540
district "Old Town" in "Bramwick" box 13.395 52.498 13.415 52.512
city "Eastfield" in "Northshire" box 13.460 52.490 13.520 52.540
postal "12345" in "Bramwick" box 13.380 52.490 13.420 52.540
postal "12346" in "Bramwick" box 13.420 52.490 13.460 52.540
postal "12350" in "Eastfield" box 13.460 52.490 13.520 52.540

# Address data: a second federal state, coded in its country's range (country x 256 + n),
# with a town whose postal code has two parts, and a second country.
state "Riverside" code 12546 in "Testland" name 1 "Riverside County" box 13.300 52.400 13.340 52.440
city "Ashby" in "Riverside" box 13.300 52.400 13.330 52.430
postal "12360" in "Ashby" box 13.300 52.400 13.315 52.430 part 13.315 52.400 13.330 52.430
country "Nordmark" code 7 name 1 "Northmark" box 13.700 52.700 13.800 52.800

typename 1002 "Main road"
typename 1003 "Through road"
typename 1004 "Local road"
typename 1005 "Lane"
typename 7001 "Town hall"

sign 274 enum 12 flag 1
sign 1052 enum 40

road "Main Street" type 1004 levels 0,1 attr 0x4000 houses 1-19 2-20 adas 50 3 1 2 -10 signs 274,1052 : 13.4000 52.5000, 13.4100 52.5000, 13.4200 52.5050
road "Mill Lane" type 1005 attr 0x4000 : 13.4100 52.5000, 13.4100 52.5100
road "Station Road" type 1003 levels 0,1 : 13.4200 52.5050, 13.4400 52.5050, 13.4700 52.5060
road "Church Walk" type 1006 : 13.4050 52.5100, 13.4100 52.5100
area "Town Park" type 3001 : 13.4020 52.5020, 13.4060 52.5020, 13.4060 52.5050, 13.4020 52.5050, 13.4020 52.5020
area "Mill Pond" type 3005 letter z : 13.4120 52.5060, 13.4150 52.5060, 13.4150 52.5080, 13.4120 52.5060
poi "Town Hall" type 7001 description "Open Monday to Friday, 9 to 17" : 13.4050 52.5010
poi "Bramwick Station" type 7010 : 13.4400 52.5050
poi "Eastfield Church" type 7020 : 13.4800 52.5100
line "Railway" type 2001 levels 0,1 : 13.3900 52.5040, 13.4400 52.5040, 13.5000 52.5080
road "Harbour Road" type 1002 in "Eastfield" : 13.4700 52.5060, 13.4900 52.5200
)";
