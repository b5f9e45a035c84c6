#include "tests/support/ui/views/ViewGolden.h"

#include "platform/gdi/Gdi.h"
#include "tests/support/maprender/GoldenImage.h"
#include "tests/support/platform/SourceTree.h"
#include "tests/support/ui/views/ProgramBed.h"

namespace test_support {

::testing::AssertionResult ViewMatchesGolden(CWnd& view, std::initializer_list<CWnd*> children,
                                             const std::string& goldenPath, int width, int height) {
    view.Invalidate(true);
    view.UpdateWindow();
    for (CWnd* child : children) {
        child->Invalidate(true);
        child->UpdateWindow();
    }
    PumpMessages();
    POINT origin{0, 0};
    ClientToScreen(view.m_hWnd, &origin);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 16;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dib == nullptr) {
        ReleaseDC(nullptr, screen);
        return ::testing::AssertionFailure() << "no DIB section";
    }
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, dib);
    BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    ::testing::AssertionResult result = MatchesGolden(
        SourceTreePath(goldenPath).string(), width, height,
        [&](int x, int y) {
            const COLORREF c = GetPixel(memory, x, y);
            return static_cast<std::uint16_t>(((GetRValue(c) >> 3) << 11) |
                                              ((GetGValue(c) >> 2) << 5) | (GetBValue(c) >> 3));
        },
        8, 4);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(dib);
    ReleaseDC(nullptr, screen);
    return result;
}

} // namespace test_support
