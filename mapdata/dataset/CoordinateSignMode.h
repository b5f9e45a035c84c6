#pragma once
// The coordinate sign mode of the base map's RIDL files, which the street index and the
// navigation library read process-wide. Base-map datasets publish it when they open a
// level; overlay maps decode with their own mode and never change it.

#include <cstdint>

std::uint32_t GetCoordinateSignMode();
void PublishCoordinateSignMode(std::uint32_t mode);
