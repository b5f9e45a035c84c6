#pragma once
// Comparison of a drawn RGB565 picture with a small golden PNG kept beside the test. With
// the environment variable RUVATO_UPDATE_GOLDEN=1 the picture is written as the new golden
// image instead (run the test binary once that way after an intended drawing change, and
// commit the PNG).

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace test_support {

// pixel(x, y) gives RGB565. A pixel matches when each 8-bit channel differs by at most
// tolerance; at most allowedMismatches pixels may differ.
::testing::AssertionResult MatchesGolden(const std::string& path, int width, int height,
                                         const std::function<std::uint16_t(int, int)>& pixel,
                                         int tolerance = 8, int allowedMismatches = 0);

// Reads a PNG file as 8-bit RGB rows; false when it cannot be read.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgb);

} // namespace test_support
