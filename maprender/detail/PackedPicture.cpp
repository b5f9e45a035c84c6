#include "maprender/detail/PackedPicture.h"

#include <cstring>

void maprender_detail::PackBitmap(HBITMAP bitmap, std::int32_t bitsPerPixel,
                                  std::vector<std::uint8_t>& block) {
    block.clear();
    BITMAP info{};
    if (bitmap == nullptr || GetObjectW(bitmap, sizeof(info), &info) == 0)
        return;
    const std::int32_t bits = bitsPerPixel < 1 ? info.bmBitsPixel : bitsPerPixel;
    const std::uint32_t colours = bits <= 8 ? 1u << bits : 0u;
    const std::uint32_t rowBytes = PackedRowBytes(info.bmWidth, bits);
    const std::uint32_t pixelBytes = rowBytes * static_cast<std::uint32_t>(info.bmHeight);

    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = info.bmWidth;
    header.bmiHeader.biHeight = info.bmHeight;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = static_cast<WORD>(bits);
    header.bmiHeader.biCompression = BI_RGB;

    HDC sourceDC = CreateCompatibleDC(nullptr);
    HDC copyDC = CreateCompatibleDC(nullptr);
    void* pixels = nullptr;
    HBITMAP copy = CreateDIBSection(copyDC, &header, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (copy != nullptr && pixels != nullptr) {
        HGDIOBJ oldSource = SelectObject(sourceDC, bitmap);
        HGDIOBJ oldCopy = SelectObject(copyDC, copy);
        if (oldSource != nullptr && oldCopy != nullptr &&
            BitBlt(copyDC, 0, 0, info.bmWidth, info.bmHeight, sourceDC, 0, 0, SRCCOPY)) {
            block.assign(sizeof(BITMAPINFOHEADER) + colours * 4 + pixelBytes, 0);
            std::memcpy(block.data(), &header.bmiHeader, sizeof(BITMAPINFOHEADER));
            std::memcpy(block.data() + sizeof(BITMAPINFOHEADER) + colours * 4, pixels, pixelBytes);
        }
        SelectObject(copyDC, oldCopy);
        SelectObject(sourceDC, oldSource);
    }
    if (copy != nullptr)
        DeleteObject(copy);
    DeleteDC(copyDC);
    DeleteDC(sourceDC);
}
