#pragma once
// Writes an RGB565 picture as an 8-bit RGB PNG file, for the tools that show what the
// drawing code made.

#include <cstdint>
#include <functional>
#include <string>

// pixel(x, y) gives RGB565; false with the reason when the file cannot be written.
bool WriteRgb565Png(const std::string& path, int width, int height,
                    const std::function<std::uint16_t(int, int)>& pixel, std::string& error);
