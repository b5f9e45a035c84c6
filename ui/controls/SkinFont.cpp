/*
 * Deletes the GDI font with its record; a null handle is skipped.
 */
#include "ui/controls/SkinFont.h"

SkinFont::~SkinFont() {
    if (font != nullptr)
        DeleteObject(font);
}
