#pragma once
// The description of Bramwick, the small made-up town of the fixture map that tests open:
// two levels, a country with a state, two towns with a district and three postal areas,
// roads with names, house numbers and driver-assistance data, areas, points of interest
// and a railway. Tests add what they need to the parsed town before writing it.

extern const char* const kFixtureTownDescription;
