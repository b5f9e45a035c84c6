#include "tests/support/platform/DibSurface.h"

#include <cstring>

namespace test_support {

DibSurface::DibSurface(int width, int height, Format format)
    : width_(width), height_(height), format_(format) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    if (format == Format::Rgb565) {
        info.bmiHeader.biBitCount = 16;
        info.bmiHeader.biCompression = BI_BITFIELDS;
        const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
        std::memcpy(info.bmiColors, masks, sizeof(masks));
    } else {
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
    }
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    Select();
}

DibSurface::~DibSurface() {
    Deselect();
    DeleteDC(dc_);
    DeleteObject(bitmap_);
}

void DibSurface::Fill(COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all{0, 0, width_, height_};
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
}

std::uint32_t DibSurface::Raw(int x, int y) const {
    const auto* bytes = static_cast<const unsigned char*>(bits_);
    if (format_ == Format::Rgb565) {
        const int stride = (width_ * 2 + 3) / 4 * 4;
        std::uint16_t value;
        std::memcpy(&value, bytes + y * stride + 2 * x, sizeof(value));
        return value;
    }
    std::uint32_t value;
    std::memcpy(&value, bytes + (y * width_ + x) * 4, sizeof(value));
    return value;
}

void DibSurface::SetRaw(int x, int y, std::uint32_t value) {
    auto* bytes = static_cast<unsigned char*>(bits_);
    if (format_ == Format::Rgb565) {
        const int stride = (width_ * 2 + 3) / 4 * 4;
        const auto half = static_cast<std::uint16_t>(value);
        std::memcpy(bytes + y * stride + 2 * x, &half, sizeof(half));
        return;
    }
    std::memcpy(bytes + (y * width_ + x) * 4, &value, sizeof(value));
}

void DibSurface::Deselect() {
    if (previous_ != nullptr)
        SelectObject(dc_, previous_);
    previous_ = nullptr;
}

void DibSurface::Select() {
    if (previous_ == nullptr)
        previous_ = SelectObject(dc_, bitmap_);
}

} // namespace test_support
