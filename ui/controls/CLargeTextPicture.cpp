/*
 * Composes the schematic in the inherited back buffer and then lets CSkinPicture::Draw show the
 * result. ReadLayout picks the optional background bitmap and gives the drawer its rectangle, so
 * the drawer has to be set before the layout is read. Draw lays down the background, then the
 * drawer's picture with either the caption or the gauge, under lock_. The level is atomic because
 * other threads write it while Draw reads it.
 */
#include "ui/controls/CLargeTextPicture.h"

#include "framework/config/CProfileManager.h"
#include "framework/core/CriticalSectionGuard.h"
#include "platform/gdi/Imaging.h"
#include "platform/resources/Resources.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/controls/CSkinStyle.h"
#include "ui/controls/IShellServices.h"

#include <algorithm>

CLargeTextPicture::CLargeTextPicture(const std::wstring& name, std::uint8_t mode)
    : CSkinPicture(name), mode_(mode) {}

// The smaller factor is used so that the schematic fits in both directions: factors of 2.0 across
// and 1.0 down give 1.0.
float CLargeTextPicture::LayoutScale() {
    const CLayoutResolution& resolution = CLayoutResolution::Instance();
    return std::min(resolution.GetScaleX(), resolution.GetScaleY());
}

// The base class goes first, so the border set here is the one that stays. The drawer gets both
// schematic styles whatever the mode is.
void CLargeTextPicture::ApplySkinStyle() {
    CSkinPicture::ApplySkinStyle();
    SetBorder(false, 1);
    if (drawer_ && skinStyle_ != nullptr) {
        drawer_->setStyle(skinStyle_->mainSchematic, false);
        drawer_->setStyle(skinStyle_->secondSchematic, true);
    }
}

void CLargeTextPicture::ReadLayout(const std::wstring& layoutFile) {
    CSkinPicture::ReadLayout(layoutFile);
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(layoutFile, true);
    const std::wstring bitmap = profiles->ReadString(layoutFile, name_, L"Bitmap", L"");
    profiles->CloseFile(layoutFile);
    // Null here, for want of a skin or a bitmap name, makes Draw tint the back buffer instead of
    // drawing a bitmap.
    schematicBackground_ =
        skinStyle_ != nullptr && !bitmap.empty() ? skinStyle_->GetBitmap(bitmap) : nullptr;
    if (!drawer_)
        return;
    // Without a bitmap the drawer gets the whole picture, and its scale comes from WM_SIZE.
    if (schematicBackground_ == nullptr) {
        // The drawer draws into the back buffer, whose origin is the picture's corner.
        const RECT rect{0, 0, cx_, cy_};
        if (mode_ == kSecond)
            drawer_->setSecondRect(rect);
        else
            drawer_->setMainRect(rect);
        return;
    }
    const CLayoutResolution& r = CLayoutResolution::Instance();
    const int w = schematicBackground_->width;
    const int h = schematicBackground_->height;
    // The insets are design units and are scaled with the bitmap size. In main mode the left inset
    // of 26 keeps clear of the gauge, which spans 4 to 21: a bitmap 100 wide at factor 2 gives a
    // rectangle from 52 to 196.
    if (mode_ == kSecond)
        drawer_->setSecondRect(RECT{r.ScaleX(20), r.ScaleY(2), r.ScaleX(w - 5), r.ScaleY(h - 2)});
    else
        drawer_->setMainRect(RECT{r.ScaleX(26), r.ScaleY(2), r.ScaleX(w - 2), r.ScaleY(h - 2)});
    drawer_->setScale(LayoutScale());
}

void CLargeTextPicture::Draw(HDC dc) {
    if (!translucent_)
        PrepareBackground(nullptr);
    if (!drawer_) {
        CSkinPicture::Draw(dc);
        return;
    }
    {
        // The inner block ends this guard before the base class draws.
        CriticalSectionGuard guard(lock_);
        HDC buffer = backBuffer_.GetDC();
        if (buffer != nullptr) {
            const int width = backBuffer_.GetWidth();
            const int height = backBuffer_.GetHeight();
            if (schematicBackground_ != nullptr) {
                // Magenta pixels are left out, so the background already in the buffer shows
                // through them.
                TransparentImage(buffer, 0, 0, width, height, schematicBackground_->bitmap, 0, 0,
                                 schematicBackground_->width, schematicBackground_->height,
                                 RGB(255, 0, 255));
            } else {
                // The DC is given back for the tint and fetched again afterwards, which may fail,
                // hence the second null test of buffer below.
                backBuffer_.ReleaseDC();
                backBuffer_.Tint(0x646464, 128);
                buffer = backBuffer_.GetDC();
            }
        }
        if (buffer != nullptr && mode_ == kSecond) {
            // The caption is loaded at the first draw that needs it. If the module or the string
            // is not available it stays empty, and the next draw tries again.
            if (caption_.empty()) {
                IShellServices* shell = IShellServices::Get();
                HINSTANCE module = shell != nullptr ? shell->GetLanguageModule() : nullptr;
                wchar_t text[256] = {};
                if (module != nullptr && LoadStringW(module, kCaptionText, text, 256) > 0)
                    caption_ = text;
            }
            SetBkMode(buffer, TRANSPARENT);
            SetTextColor(buffer, RGB(255, 255, 255));
            HGDIOBJ previous = font_ != nullptr ? SelectObject(buffer, font_->font) : nullptr;
            RECT rect{2, 2, backBuffer_.GetWidth(), backBuffer_.GetHeight()};
            DrawTextW(buffer, caption_.c_str(), static_cast<int>(caption_.size()), &rect,
                      DT_NOPREFIX | DT_EXPANDTABS | DT_SINGLELINE);
            if (previous != nullptr)
                SelectObject(buffer, previous);
            drawer_->drawSecond(buffer);
        } else if (buffer != nullptr) {
            drawer_->drawMain(buffer);
            const CLayoutResolution& r = CLayoutResolution::Instance();
            // Only the sides and the first top edge are scaled. Bars are 3 pixels high and 5 apart
            // on any screen, so 15 of them take 73 pixels.
            RECT bar{r.ScaleX(4), r.ScaleY(4), r.ScaleX(21), r.ScaleY(4) + 3};
            // Integer division: level 50 gives 15 - 7 = 8 bars and 100 gives none. The initial -1
            // divides to 0 and shows all 15; above 100 the count is negative and the loop does not
            // run.
            const int bars = 15 - level_.load() * 15 / 100;
            HBRUSH brush = CreateSolidBrush(kGaugeColor);
            for (int i = 0; i < bars; ++i) {
                FillRect(buffer, &bar, brush);
                bar.top += 5;
                bar.bottom += 5;
            }
            DeleteObject(brush);
        }
        backBuffer_.ReleaseDC();
    }
    CSkinPicture::Draw(dc);
}

LRESULT CLargeTextPicture::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        Draw(reinterpret_cast<HDC>(wParam));
        // Nonzero tells Windows that the background is done.
        return 1;
    case WM_SIZE: {
        const LRESULT result = CSkinPicture::WindowProc(message, wParam, lParam);
        // An empty client area, as when minimised, leaves the scale alone. The scale comes from
        // the layout factors, not from the new size.
        if (drawer_ && LOWORD(lParam) >= 1 && HIWORD(lParam) >= 1)
            drawer_->setScale(LayoutScale());
        return result;
    }
    default:
        return CSkinPicture::WindowProc(message, wParam, lParam);
    }
}
