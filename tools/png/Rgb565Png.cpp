/*
 * Expands an RGB565 picture to 8-bit RGB in memory, top row first, then has libpng write the whole
 * buffer in one call.
 */
#include "tools/png/Rgb565Png.h"

#include <png.h>

#include <cstring>
#include <vector>

bool WriteRgb565Png(const std::string& path, int width, int height,
                    const std::function<std::uint16_t(int, int)>& pixel, std::string& error) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    std::uint8_t* out = rgb.data();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint16_t v = pixel(x, y);
            // Repeating a channel's top bits in its low bits keeps full scale full: red 31 gives
            // 248 | 7 = 255, and 0 stays 0.
            const int r = (v >> 11) & 0x1F, g = (v >> 5) & 0x3F, b = v & 0x1F;
            *out++ = static_cast<std::uint8_t>((r << 3) | (r >> 2));
            *out++ = static_cast<std::uint8_t>((g << 2) | (g >> 4));
            *out++ = static_cast<std::uint8_t>((b << 3) | (b >> 2));
        }
    png_image image;
    // libpng needs the structure zeroed before the version is set.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // Zero means failure, with the reason in message; the stride is three bytes a pixel, unpadded.
    if (png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), width * 3, nullptr) == 0) {
        error = image.message[0] != '\0' ? image.message : "cannot write the file";
        png_image_free(&image);
        return false;
    }
    return true;
}
