#pragma once
// A bitmap of a skin, loaded once per name and shared by counted references; the last
// reference deletes the bitmap.

#include "platform/gdi/Gdi.h"

#include <memory>
#include <string>

struct SkinBitmap {
    SkinBitmap() = default;
    ~SkinBitmap();
    SkinBitmap(const SkinBitmap&) = delete;
    SkinBitmap& operator=(const SkinBitmap&) = delete;

    std::wstring name; // upper case: the cache key
    HBITMAP bitmap = nullptr;
    int width = 0;
    int height = 0;
};

using SkinBitmapPtr = std::shared_ptr<SkinBitmap>;
