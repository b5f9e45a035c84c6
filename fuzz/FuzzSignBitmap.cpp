// Reads the input as a sign bitmap file: BMP file header, then the device-independent
// bitmap, into a bitmap the overlays draw.
#include "maprender/SignBitmapFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    HBITMAP bitmap = SignBitmapFile::Decode(data, size);
    if (bitmap != nullptr)
        DeleteObject(bitmap);
    return 0;
}
