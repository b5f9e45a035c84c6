#pragma once
// The area (district) that a street object's full name gives before its street name: in a
// full name such as "Upper/Middle/Lower~Main Road" the areas are separated by "/" or "\"
// and the street name follows a "~".

#include <string>

// The area named right before "~" + streetName ("Lower" in the example). The street name
// itself when the full name does not hold "~" + streetName, when that stands at the start,
// or when a separator stands right before it.
std::wstring StreetAreaText(const std::wstring& fullName, const std::wstring& streetName);
