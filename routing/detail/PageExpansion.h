#pragma once
// Turns a page stored in the compact form into the expanded form in place.

#include <cstdint>

// page holds pageSize bytes read from file offset fileOffset. Answers false, leaving the page
// unchanged, when a stored record runs past the stored page or its expansion does not fit
// the page: such a page is unusable.
bool ExpandPage(std::uint8_t* page, std::uint32_t fileOffset, std::uint32_t pageSize);
