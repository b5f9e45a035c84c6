#include "extcomp/egml/comps/egml/code/egml_pocket/DibSurface.h"

#include "extcomp/egml/comps/egml/code/egml_screen.h"
#include "platform/gdi/Gdi.h"
#include "tests/extcomp/egml/comps/egml/code/EgmlTestFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::uint16_t RawPixel(const DibSurface& surface, int x, int y) {
    std::uint16_t v;
    std::memcpy(
        &v, static_cast<const std::uint8_t*>(surface.Bits()) + (y * surface.GetWidth() + x) * 2, 2);
    return v;
}

TEST(DibSurfaceTest, WidthsRoundUpToMultiplesOfFour) {
    struct Case {
        int width;
        int rounded;
    };
    const Case cases[] = {{101, 104}, {104, 104}, {1, 4}, {480, 480}, {239, 240}};
    for (const Case& c : cases) {
        DibSurfacePtr surface;
        CreateDibSurface(surface, nullptr, c.width, 50);
        ASSERT_TRUE(surface) << c.width;
        EXPECT_EQ(surface->GetWidth(), c.rounded);
        EXPECT_EQ(surface->GetHeight(), 50);
        RECT r = surface->GetRect();
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.top, 0);
        EXPECT_EQ(r.right, c.width);
        EXPECT_EQ(r.bottom, 50);
        eGML_Screen* screen = surface->GetScreen();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->width, static_cast<std::uint32_t>(c.rounded));
        EXPECT_EQ(screen->format, eGML_FormatRGB565);
        EXPECT_EQ(screen->GetDrawBuffer()->pixels, surface->Bits());
        EXPECT_TRUE(screen->GetDrawBuffer()->external != 0);
    }
    EXPECT_EQ(eGML_CurrentInstance(), nullptr);
}

TEST(DibSurfaceTest, EmptySizesGiveNoSurface) {
    const int sizes[][2] = {{0, 10}, {10, 0}, {-4, 10}, {10, -1}};
    for (const auto& size : sizes) {
        DibSurfacePtr surface;
        CreateDibSurface(surface, nullptr, size[0], size[1]);
        EXPECT_FALSE(surface) << size[0] << "x" << size[1];
    }
    EXPECT_EQ(eGML_CurrentInstance(), nullptr);
}

TEST(DibSurfaceTest, GdiAndEgmlDrawIntoTheSamePixels) {
    DibSurfacePtr surface;
    CreateDibSurface(surface, nullptr, 10, 6);
    ASSERT_TRUE(surface);
    HDC dc = surface->GetMemoryDC();

    // A platform fill shows in the eGML buffer.
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT area{1, 1, 4, 3};
    ASSERT_NE(FillRect(dc, &area, red), 0);
    DeleteObject(red);
    eGML_Screen* screen = surface->GetScreen();
    eGML_Bitmap* buffer = screen->GetDrawBuffer();
    EXPECT_EQ(RawPixel(*surface, 1, 1), 0xF800);
    EXPECT_EQ(RawPixel(*surface, 3, 2), 0xF800);
    EXPECT_EQ(RawPixel(*surface, 4, 2), 0x0000);

    // An eGML blit over part of it shows through GDI.
    eGML_Bitmap* source = screen->CreateBitmap(eGML_FormatRGB565, 2, 2, false, nullptr);
    ASSERT_NE(source, nullptr);
    source->Lock();
    source->Clear(0x07E0);
    source->Unlock();
    screen->Lock();
    screen->Blit(source, 2, 2, 0, 0, 3, 2, 0, 255);
    screen->Unlock();
    source->Release();
    EXPECT_EQ(buffer->pixels, surface->Bits());
    EXPECT_EQ(GetPixel(dc, 3, 2), RGB(0, 252, 0));
    EXPECT_EQ(GetPixel(dc, 4, 3), RGB(0, 252, 0));
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(248, 0, 0));
    EXPECT_EQ(GetPixel(dc, 3, 1), RGB(248, 0, 0));
    EXPECT_EQ(GetPixel(dc, 5, 4), RGB(0, 0, 0));
}

TEST(DibSurfaceTest, SurfacesShareTheInstanceAndReselectTheirBitmap) {
    DibSurfacePtr first, second;
    CreateDibSurface(first, nullptr, 8, 8);
    CreateDibSurface(second, nullptr, 8, 8);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(first->GetScreen()->instance, second->GetScreen()->instance);
    DibSurfacePtr copy = first;
    EXPECT_EQ(copy.useCount(), 2);
    first.release();
    copy.release();
    // The second surface still holds the instance.
    EXPECT_NE(eGML_CurrentInstance(), nullptr);

    // Without the DIB the context draws into its own bitmap; selecting it again restores
    // the shared pixels.
    HDC dc = second->GetMemoryDC();
    second->DeselectBitmap();
    SetPixel(dc, 0, 0, RGB(255, 255, 255));
    EXPECT_EQ(RawPixel(*second, 0, 0), 0);
    second->SelectBitmap();
    SetPixel(dc, 1, 0, RGB(255, 255, 255));
    EXPECT_EQ(RawPixel(*second, 1, 0), 0xFFFF);

    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(second->ReplaceDC(other), dc);
    EXPECT_EQ(second->GetMemoryDC(), other);
    EXPECT_EQ(second->ReplaceDC(dc), other);
    DeleteDC(other);
    second.release();
    EXPECT_EQ(eGML_CurrentInstance(), nullptr);
}

} // namespace
