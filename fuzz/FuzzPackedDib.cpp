// Packed bitmaps from the icon container: taken whole or refused, then turned into a
// bitmap and copied.
#include "ui/controls/CPackedDib.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const CPackedDib dib(data, static_cast<DWORD>(size));
    if (dib.IsEmpty())
        return 0;
    const CPackedDib copy(dib);
    if (HBITMAP bitmap = copy.CreateDIBSection(nullptr))
        DeleteObject(bitmap);
    return 0;
}
