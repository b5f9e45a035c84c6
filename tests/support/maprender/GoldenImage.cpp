#include "tests/support/maprender/GoldenImage.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace test_support {
namespace {

struct Rgb {
    int r, g, b;
};

Rgb Expand(std::uint16_t v) {
    const int r = (v >> 11) & 0x1F, g = (v >> 5) & 0x3F, b = v & 0x1F;
    return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

bool WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgb) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), width * 3, nullptr) != 0;
}

} // namespace

bool ReadPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgb) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return false;
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    const bool ok = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

::testing::AssertionResult MatchesGolden(const std::string& path, int width, int height,
                                         const std::function<std::uint16_t(int, int)>& pixel,
                                         int tolerance, int allowedMismatches) {
    std::vector<std::uint8_t> drawn(std::size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = Expand(pixel(x, y));
            std::uint8_t* p = &drawn[(std::size_t(y) * width + x) * 3];
            p[0] = static_cast<std::uint8_t>(c.r);
            p[1] = static_cast<std::uint8_t>(c.g);
            p[2] = static_cast<std::uint8_t>(c.b);
        }
    const char* update = std::getenv("RUVATO_UPDATE_GOLDEN");
    if (update != nullptr && std::strcmp(update, "1") == 0) {
        if (!WritePng(path, width, height, drawn))
            return ::testing::AssertionFailure() << "cannot write " << path;
        return ::testing::AssertionSuccess() << "rewrote " << path;
    }
    int goldenWidth = 0, goldenHeight = 0;
    std::vector<std::uint8_t> golden;
    if (!ReadPng(path, goldenWidth, goldenHeight, golden))
        return ::testing::AssertionFailure()
               << "no golden image " << path << " (RUVATO_UPDATE_GOLDEN=1 writes it)";
    if (goldenWidth != width || goldenHeight != height)
        return ::testing::AssertionFailure()
               << "golden " << path << " is " << goldenWidth << "x" << goldenHeight << ", drawn "
               << width << "x" << height;
    int mismatches = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = (std::size_t(y) * width + x) * 3;
            for (int k = 0; k < 3; ++k)
                if (std::abs(int(drawn[i + k]) - int(golden[i + k])) > tolerance) {
                    if (mismatches++ == 0) {
                        firstX = x;
                        firstY = y;
                    }
                    break;
                }
        }
    if (mismatches > allowedMismatches)
        return ::testing::AssertionFailure()
               << mismatches << " pixels differ from " << path << ", the first at (" << firstX
               << ", " << firstY << ")";
    return ::testing::AssertionSuccess();
}

} // namespace test_support
