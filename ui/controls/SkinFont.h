#pragma once
// A font of a skin, made once per font name and shared by counted references; the last
// reference deletes the GDI font.

#include "platform/gdi/Gdi.h"

#include <memory>
#include <string>

struct SkinFont {
    SkinFont() = default;
    ~SkinFont();
    SkinFont(const SkinFont&) = delete;
    SkinFont& operator=(const SkinFont&) = delete;

    std::wstring name;
    std::wstring face;
    int size = 0; // points before scaling
    bool bold = false;
    bool italic = false;
    HFONT font = nullptr;
};

using SkinFontPtr = std::shared_ptr<SkinFont>;
