/*
 * Deletes the GDI handle the record owns, if one was set.
 */
#include "ui/controls/SkinBitmap.h"

SkinBitmap::~SkinBitmap() {
    if (bitmap != nullptr)
        DeleteObject(bitmap);
}
