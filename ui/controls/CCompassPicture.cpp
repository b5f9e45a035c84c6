#include "ui/controls/CCompassPicture.h"

#include "framework/core/CriticalSectionGuard.h"

#include "platform/gdi/Imaging.h"
#include "ui/controls/CSkinStyle.h"

void CCompassPicture::SetLengthText(const std::wstring& text) {
    CriticalSectionGuard guard(lock_);
    lengthText_ = text;
    InvalidateErasing();
}

void CCompassPicture::SetSpeedText(const std::wstring& text) {
    CriticalSectionGuard guard(lock_);
    speedText_ = text;
    InvalidateErasing();
}

void CCompassPicture::SetDirection(int sector) {
    CriticalSectionGuard guard(lock_);
    if (sector >= 0 && sector < static_cast<int>(directions_.size())) {
        direction_ = sector;
        InvalidateErasing();
    }
}

int CCompassPicture::GetDirection() {
    CriticalSectionGuard guard(lock_);
    return direction_;
}

std::wstring CCompassPicture::GetLengthText() {
    CriticalSectionGuard guard(lock_);
    return lengthText_;
}

std::wstring CCompassPicture::GetSpeedText() {
    CriticalSectionGuard guard(lock_);
    return speedText_;
}

void CCompassPicture::LoadLayout(const std::wstring& layoutFile) {
    CSkinPicture::ReadLayout(layoutFile);
    static const wchar_t* const kNames[8] = {L"North.bmp",     L"NorthEast.bmp", L"East.bmp",
                                             L"SouthEast.bmp", L"South.bmp",     L"SouthWest.bmp",
                                             L"West.bmp",      L"NorthWest.bmp"};
    for (std::size_t i = 0; i < directions_.size(); ++i)
        directions_[i] = skinStyle_ != nullptr ? skinStyle_->GetBitmap(kNames[i]) : nullptr;
}

void CCompassPicture::RenderContent(HDC dc) {
    if (captionText_.empty())
        captionText_ = LanguageText(kCaptionText);
    if (const SkinBitmapPtr& bitmap = directions_[static_cast<std::size_t>(direction_)])
        TransparentImage(dc, 9, 5, bitmap->width, bitmap->height, bitmap->bitmap, 0, 0,
                         bitmap->width, bitmap->height, RGB(255, 0, 255));
    const UINT format = DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE | DT_RIGHT;
    HFONT font = font_ != nullptr ? font_->font : nullptr;
    Text(dc, captionText_, RECT{25, 2, 69, 15}, format, font, textColor_);
    Text(dc, speedText_, RECT{5, 15, 69, 28}, format, font, textColor_);
    Text(dc, lengthText_, RECT{25, 28, 69, 41}, format, font, textColor_);
}
