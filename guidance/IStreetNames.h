#pragma once
// Where the advice builder finds the name of the street a route link belongs to. The map side
// implements it over the map objects behind the links.

#include <cstdint>
#include <string>

class IStreetNames {
public:
    virtual ~IStreetNames() = default;
    // The street name of the link; false, out untouched, when the link has none.
    virtual bool GetStreetName(std::uint32_t linkId, std::wstring& out) = 0;
};
