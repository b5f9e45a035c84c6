#include "extcomp/egml/comps/egml/code/egml_texture.h"

#include "extcomp/egml/comps/egml/code/detail/egml_report.h"
#include "extcomp/egml/comps/egml/code/egml_screen.h"

namespace {

constexpr char reportSource[] = "egml_texture";

bool PowerOfTwo(std::uint32_t v) {
    return v != 0 && (v & (v - 1)) == 0;
}

std::uint32_t Log2(std::uint32_t v) {
    std::uint32_t n = 0;
    while (v > 1) {
        v >>= 1;
        ++n;
    }
    return n;
}

} // namespace

eGML_Texture::eGML_Texture(eGML_Screen* owner, std::uint32_t format, std::uint32_t width,
                           std::uint32_t height, std::uint32_t extraLevels)
    : screen(owner) {
    if (!EGML_ASSERT(extraLevels < MaxLevels, "too many mipmaps (max %d)", 12))
        return;
    levelCount = extraLevels + 1;
    const bool widthOk = EGML_ASSERT(PowerOfTwo(width), "texturewidth not power of two. (%d)",
                                     static_cast<int>(width));
    const bool heightOk = EGML_ASSERT(PowerOfTwo(height), "textureheight not power of two. (%d)",
                                      static_cast<int>(height));
    if (!widthOk || !heightOk || screen == nullptr)
        return;
    for (std::uint32_t i = 0; i < levelCount; ++i) {
        levels[i] = screen->CreateBitmap(format, width, height, false, nullptr);
        if (levels[i] == nullptr) {
            EGML_ERROR("Failed to create texture surface %d (%dx%d)", static_cast<int>(i),
                       static_cast<int>(width), static_cast<int>(height));
            return;
        }
    }
    widthShift = Log2(width);
    heightShift = Log2(height);
    widthMask = width - 1;
    heightMask = height - 1;
    valid = 1;
}

eGML_Texture::~eGML_Texture() {
    EGML_ASSERT(locked == 0, "locked texture destroyed (locked mipmap: %d)",
                static_cast<int>(lockedLevel));
    for (eGML_Bitmap*& level : levels) {
        if (level != nullptr)
            level->Release();
        level = nullptr;
    }
}

eGML_Bitmap* eGML_Texture::Lock(std::uint32_t level, bool keep) {
    // A level that does not exist is refused after the report, never locked.
    if (!EGML_ASSERT(level < levelCount, "failed to lock. (texture does not contain mipmap %d)",
                     static_cast<int>(level)))
        return nullptr;
    if (locked != 0 || levels[level] == nullptr)
        return nullptr;
    locked = 1;
    lockedLevel = level;
    keepLevels = keep ? 1 : 0;
    levels[level]->Lock();
    return levels[level];
}

std::uint32_t eGML_Texture::Unlock(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                   std::uint32_t d) {
    if (!EGML_ASSERT(locked != 0, "unlock called without lock"))
        return 0;
    levels[lockedLevel]->Unlock(a, b, c, d);
    if (keepLevels == 0 && lockedLevel + 1 < levelCount)
        GenerateLevel(lockedLevel + 1);
    locked = 0;
    keepLevels = 0;
    return 0;
}

eGML_Bitmap* eGML_Texture::GetBitmap(std::uint32_t level) {
    if (!EGML_ASSERT(level < levelCount,
                     "failed to getbitmap. (texture does not contain mipmap %d)",
                     static_cast<int>(level)))
        return nullptr;
    return levels[level];
}
