#pragma once
// Stable ascending sort of 32-bit object ids (a merge sort with a temporary buffer, or an
// in-place merge when no buffer can be had). Used by the area collection and the street
// index.

#include <cstdint>

void SortObjectIds(std::uint32_t* first, std::uint32_t* last);
