// Header-less device-independent bitmaps of the style files: decoded through Dither_Img
// into an RGB565 bitmap of the image's size and, stretched and dithered, into a smaller one.
#include "extcomp/egml/comps/egml/code/egml.h"
#include "extcomp/egml/comps/egml/code/egml_screen.h"
#include "extcomp/egml/comps/eimg/code/eimg.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static eGML_Instance* instance = eGML_GetInstance();
    static eGML_Screen* screen = instance->CreateScreen(true, eGML_FormatRGB565, 4, 4, 1, 16);
    eimg_MemoryStream stream(data, size);
    eimg_BmpDecoder decoder;
    if (!decoder.ReadHeader(stream))
        return 0;
    // Images the fuzzer makes may be large but never beyond what the stream describes.
    const std::uint32_t width = decoder.GetWidth(), height = decoder.GetHeight();
    if (std::uint64_t{width} * height > (1u << 22))
        return 0;
    eGML_Bitmap* same = screen->CreateBitmap(eGML_FormatRGB565, width, height, false, nullptr);
    if (same != nullptr) {
        Dither_Img(stream, *screen, same, nullptr, 0, &decoder);
        same->Release();
    }
    eGML_Bitmap* small = screen->CreateBitmap(eGML_FormatRGB565, 3, 2, false, nullptr);
    Dither_Img(stream, *screen, small, nullptr, eimg_Dither | eGML_BlitBilinear, &decoder);
    small->Release();
    return 0;
}
