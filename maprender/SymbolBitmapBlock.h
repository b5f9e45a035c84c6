#pragma once
// The bitmap blocks of symbol records: a 4-byte length, then a packed device-independent
// bitmap (header, colour table, rows bottom-up) without file header; length 0 means none.
// Images 16 pixels high are stored at 4 bits per pixel, all others at 24.

#include "extcomp/egml/comps/egml/code/egml_screen.h"
#include "framework/storage/FileStream.h"
#include "maprender/StyleBitmap.h"

#include <cstdint>
#include <vector>

class SymbolBitmapBlock {
public:
    // The height whose images are stored with the 16-colour table.
    static constexpr std::uint32_t FourBitHeight = 16;

    // The packed bitmap of an RGB565 bitmap; empty for other formats or an empty bitmap.
    static std::vector<std::uint8_t> Pack(eGML_Bitmap& bitmap);
    // Writes the image block of the bitmap (length 0 without one) and, after a non-empty
    // image block, an empty mask block: readers make masks again from the colour key.
    static bool Write(FileStream& stream, eGML_Bitmap* bitmap);
    // Reads the image block and, after a non-empty one, the mask block, leaving the file
    // after them. A mask block that is empty or not a bitmap gives a mask from the colour
    // key. The image is empty when its block does not decode.
    static void Read(FileStream& stream, eGML_Screen& screen, StyleBitmapPtr& image,
                     StyleBitmapPtr& mask);
    // An A8 mask of the image's size: 0 where a pixel equals the colour key, else 255.
    static StyleBitmapPtr MaskFromColourKey(eGML_Screen& screen, eGML_Bitmap& image,
                                            std::uint32_t colourKey);
};
