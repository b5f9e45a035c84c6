#include "ui/controls/CCaptionPicture.h"

#include "framework/core/CriticalSectionGuard.h"

void CCaptionPicture::SetText(const std::wstring& text) {
    CriticalSectionGuard guard(lock_);
    caption_ = text;
    InvalidateErasing();
}

std::wstring CCaptionPicture::GetText() {
    CriticalSectionGuard guard(lock_);
    return caption_;
}

void CCaptionPicture::RenderContent(HDC dc) {
    const RECT rect{12, 2, backBuffer_.GetWidth() - 2, backBuffer_.GetHeight() - 1};
    Text(dc, caption_, rect, format_, font_ != nullptr ? font_->font : nullptr, textColor_);
}
