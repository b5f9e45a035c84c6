#include "maprender/SymbolStyle.h"

#include "maprender/BitmapBlockStream.h"
#include "maprender/MplErrors.h"
#include "maprender/StyleSurface.h"
#include "maprender/SymbolBitmapBlock.h"

SymbolStyle::~SymbolStyle() {
    Image.release();
    Mask.release();
    if (!surface.IsEmpty())
        StyleSurface::Drop(surface);
}

bool SymbolStyle::Read(FileStream& stream, std::uint32_t version) {
    if (version < FirstVersion) {
        MplError::Report(MplError::Format, ErrorSeverity::Error);
        return false;
    }
    if (!ReadCommon(stream, version))
        return false;
    Image.release();
    Mask.release();
    if (surface.IsEmpty())
        surface = StyleSurface::Acquire();
    eGML_Screen* screen = surface.IsEmpty() ? nullptr : surface->GetScreen();
    if (screen == nullptr) {
        // Without a screen nothing decodes; the blocks are skipped all the same.
        BitmapBlockStream image(stream);
        image.SkipToEnd();
        if (image.Complete() && image.Length() != 0) {
            BitmapBlockStream mask(stream);
            mask.SkipToEnd();
        }
        return true;
    }
    SymbolBitmapBlock::Read(stream, *screen, Image, Mask);
    return true;
}

bool SymbolStyle::Write(FileStream& stream, std::uint32_t version) const {
    if (version < FirstVersion) {
        MplError::Report(MplError::Format, ErrorSeverity::Error);
        return false;
    }
    return WriteCommon(stream, version) && SymbolBitmapBlock::Write(stream, Image.get());
}
