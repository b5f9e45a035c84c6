#pragma once
// One result of an address search (a city, a street, a crossing, a house number, a point
// of interest): its ids, positions, texts and the names of the areas it lies in. The
// address search manager resets and fills it; the views and popups read it.

#include <cstdint>
#include <string>
#include <vector>

class AddressRecord {
public:
    AddressRecord() { Reset(); }

    // Ids -1, the distance and positions 0, every text and the id list emptied.
    void Reset();

    std::int32_t m_cityId;               // city results: the city's id
    std::int32_t m_objectId;             // object results: the object; cities: a second id
    std::vector<std::uint32_t> m_idList; // the element ids of a resolved street
    std::int32_t m_itemId;               // the street name's id, a city's third id, a kind
    std::int32_t m_distance;             // metres from the search's reference point
    std::wstring m_name;
    std::int32_t m_crossingId;
    float m_crossingPos[2];          // longitude, latitude
    std::int32_t m_houseNumberId;    // the map object that carries the number
    float m_houseNumberPos[2];       // longitude, latitude
    std::wstring m_houseNumberAreas; // the level-2 area names, joined by "/"
    std::wstring m_extraText;        // a city's postal code, a point of interest's text
    std::wstring m_area1;
    std::wstring m_area2;
    std::wstring m_area3;
    std::wstring m_area8;
    std::wstring m_area10;
};
