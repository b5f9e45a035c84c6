// BMP files of the skins as SHLoadDIBitmap reads them: a DIB section or a refusal.
#include "platform/gdi/Imaging.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (HBITMAP bitmap = platform::LoadDIBitmapFromMemory(data, size))
        DeleteObject(bitmap);
    return 0;
}
