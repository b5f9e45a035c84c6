#pragma once
// A set of equally sized bitmap levels with power-of-two dimensions, made by a screen and
// attached to drawing through render state 19; the textured fill reads its levels.

#include "extcomp/egml/comps/egml/code/egml.h"

#include <cstdint>

class eGML_Bitmap;
class eGML_Screen;

class eGML_Texture {
public:
    static constexpr std::uint32_t MaxLevels = 11;

    // levelCount = extraLevels + 1; the texture stays invalid (reported) with 12 or more
    // levels, a size that is not a power of two, or a level that cannot be made.
    eGML_Texture(eGML_Screen* screen, std::uint32_t format, std::uint32_t width,
                 std::uint32_t height, std::uint32_t extraLevels);
    virtual ~eGML_Texture();
    eGML_Texture(const eGML_Texture&) = delete;
    eGML_Texture& operator=(const eGML_Texture&) = delete;

    // The level's bitmap, locked; null when the texture is already locked or has no such
    // level.
    virtual eGML_Bitmap* Lock(std::uint32_t level, bool keepLevels);
    virtual std::uint32_t Unlock(std::uint32_t a = 0, std::uint32_t b = 0, std::uint32_t c = 0,
                                 std::uint32_t d = 0);
    virtual eGML_Bitmap* GetBitmap(std::uint32_t level);
    // Derives a level from the one above it; this class keeps levels as they are drawn.
    virtual void GenerateLevel(std::uint32_t) {}

    void Release() { delete this; }
    bool IsValid() const { return valid != 0; }

    std::uint8_t locked = 0;
    std::uint32_t lockedLevel = 0;
    std::uint8_t keepLevels = 0;
    std::uint8_t valid = 0;
    std::uint32_t widthShift = 0, heightShift = 0;
    std::uint32_t widthMask = 0, heightMask = 0;
    eGML_Screen* screen;
    eGML_Bitmap* levels[MaxLevels] = {};
    std::uint32_t levelCount = 0;
};
