/*
 * Reads a rectangle and a bitmap name from a layout section and stretches the skin's bitmap into
 * the scaled rectangle. ReadLayout also loads the bitmap, so the shared skin style should be set
 * first; otherwise LoadBitmap has to be called afterwards.
 */
#include "ui/controls/CLayoutBitmap.h"

#include "framework/config/CProfileManager.h"
#include "platform/gdi/Imaging.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/controls/CSkinStyle.h"

CSkinStyle* CLayoutBitmap::skinStyle_ = nullptr;

CLayoutBitmap::CLayoutBitmap(const std::wstring& name) : name_(name) {}

void CLayoutBitmap::SetSkinStyle(CSkinStyle* style) {
    skinStyle_ = style;
}

void CLayoutBitmap::ReadLayout(const std::wstring& layoutFile) {
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(layoutFile, true);
    auto readInt = [&](const wchar_t* key) { return profiles->ReadInt(layoutFile, name_, key, 0); };
    const int x = readInt(L"x");
    const int y = readInt(L"y");
    // The edges are formed in design units and scaled next: x 10 and cx 30 give 10 to 40, which is
    // 15 to 60 at factor 1.5.
    rect_ = RECT{x, y, x + readInt(L"cx"), y + readInt(L"cy")};
    CLayoutResolution::Instance().ScaleRect(rect_);
    bitmapName_ = profiles->ReadString(layoutFile, name_, L"bitmap", L"");
    LoadBitmap();
    profiles->CloseFile(layoutFile);
}

void CLayoutBitmap::LoadBitmap() {
    // Without a skin the bitmap already held is kept, while an empty name drops it.
    if (skinStyle_ != nullptr)
        bitmap_ = bitmapName_.empty() ? nullptr : skinStyle_->GetBitmap(bitmapName_);
}

void CLayoutBitmap::Draw(HDC dc, COLORREF transparent) {
    if (bitmap_ == nullptr || dc == nullptr)
        return;
    TransparentImage(dc, rect_.left, rect_.top, rect_.right - rect_.left, rect_.bottom - rect_.top,
                     bitmap_->bitmap, 0, 0, bitmap_->width, bitmap_->height, transparent);
}
