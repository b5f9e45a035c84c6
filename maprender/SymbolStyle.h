#pragma once
// A symbol style: the picture of a point object and its transparency mask. Both come
// from the record's bitmap blocks, which files of version 6 and above hold.

#include "extcomp/egml/comps/egml/code/egml_pocket/DibSurface.h"
#include "maprender/StyleBitmap.h"
#include "maprender/StyleRecord.h"

class SymbolStyle : public StyleRecord {
public:
    static constexpr std::uint32_t FirstVersion = 6;

    SymbolStyle() = default;
    SymbolStyle(const SymbolStyle&) = default;
    SymbolStyle& operator=(const SymbolStyle&) = default;
    // Lets go of the pictures, then of the shared surface, so that the surface goes with the
    // last style that used it.
    ~SymbolStyle();

    // False, with error 10, below version 6; a bitmap block that cannot be read leaves
    // the symbol without image (the reads after it then fail).
    bool Read(FileStream& stream, std::uint32_t version);
    bool Write(FileStream& stream, std::uint32_t version) const;

    DibSurfacePtr surface; // the screen Image and Mask belong to; kept while they live
    StyleBitmapPtr Image;  // RGB565, or empty
    StyleBitmapPtr Mask;   // A8 (0 transparent, 255 opaque), or empty
};
