/*
 * Draws the distance to the next manoeuvre in one of three layouts: new route, straight on, or
 * number above unit. The setters change the state under lock_, and the drawing methods choose the
 * background and layout from it. PrepareBackground sizes and fills backBuffer_, whose size
 * RenderContent uses to place the new-route words. The pictures and the large font come from
 * ReadLayout and ApplySkinStyle and may be null.
 */
#include "ui/controls/CTurnDistancePicture.h"

#include "framework/config/CProfileManager.h"
#include "framework/core/CriticalSectionGuard.h"
#include "platform/gdi/Imaging.h"
#include "ui/controls/CSkinStyle.h"
#include "ui/controls/CUnitFormatter.h"

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);

// The number ends before the first character that is no digit, point or comma.
std::size_t NumberLength(const std::wstring& text) {
    // "350m" gives 3 and "1.2km" gives 3. A text without a unit gives its full length, which
    // leaves the unit empty.
    const std::size_t end = text.find_first_not_of(L"1234567890.,");
    return end == std::wstring::npos ? text.size() : end;
}

} // namespace

void CTurnDistancePicture::ReadLayout(const std::wstring& layoutFile) {
    CSkinPicture::ReadLayout(layoutFile);
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(layoutFile, true);
    const std::wstring picture = profiles->ReadString(layoutFile, name_, L"PicStraight", L"");
    const std::wstring back = profiles->ReadString(layoutFile, name_, L"Bitmap_Straight", L"");
    profiles->CloseFile(layoutFile);
    // A missing key or skin style gives null, which also replaces the bitmap of an earlier layout.
    // Drawing then uses the surface colour for the background and leaves out the picture.
    straightPicture_ =
        skinStyle_ != nullptr && !picture.empty() ? skinStyle_->GetBitmap(picture) : nullptr;
    straightBackground_ =
        skinStyle_ != nullptr && !back.empty() ? skinStyle_->GetBitmap(back) : nullptr;
}

void CTurnDistancePicture::ApplySkinStyle() {
    CSkinPicture::ApplySkinStyle();
    if (skinStyle_ != nullptr)
        largeFont_ = skinStyle_->CreateArialFont(16, true, false);
}

void CTurnDistancePicture::SetDistance(std::int32_t metres) {
    CriticalSectionGuard guard(lock_);
    // Zero or a negative distance leaves the new-route words in place until a real distance
    // arrives.
    if (metres > 0)
        newRoute_ = false;
    if (metres != distance_) {
        distance_ = metres;
        InvalidateErasing();
    }
}

void CTurnDistancePicture::SetStraight(bool straight) {
    CriticalSectionGuard guard(lock_);
    newRoute_ = false;
    // No repaint is requested here; the new state shows at the next one, such as that of a
    // SetDistance call with a changed value.
    straight_ = straight;
}

void CTurnDistancePicture::SetNewRoute(bool newRoute) {
    CriticalSectionGuard guard(lock_);
    if (newRoute == newRoute_)
        return;
    newRoute_ = newRoute;
    // Leaving the straight state makes PrepareBackground choose the picture's own background for
    // the words.
    straight_ = false;
    InvalidateErasing();
}

// Never translucent: the straight background or the picture's own, stretched, or its surface
// colour.
void CTurnDistancePicture::PrepareBackground(HDC) {
    const RECT rect = GetRectInParent();
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return;
    if (backBuffer_.GetWidth() != width || backBuffer_.GetHeight() != height)
        backBuffer_.EnsureDib(width, height);
    // When the straight background is missing, the straight state falls back to the surface
    // colour, not to backgroundBitmap_.
    const SkinBitmapPtr& bitmap = straight_ ? straightBackground_ : backgroundBitmap_;
    if (HDC dc = backBuffer_.GetDC()) {
        if (bitmap != nullptr) {
            TransparentImage(dc, 0, 0, width, height, bitmap->bitmap, 0, 0, bitmap->width,
                             bitmap->height, kKey);
        } else {
            HBRUSH brush = CreateSolidBrush(surfaceColor_);
            const RECT all{0, 0, width, height};
            FillRect(dc, &all, brush);
            DeleteObject(brush);
        }
    }
    backBuffer_.ReleaseDC();
}

void CTurnDistancePicture::RenderContent(HDC dc) {
    HFONT large = largeFont_ != nullptr ? largeFont_->font : nullptr;
    HFONT small = font_ != nullptr ? font_->font : nullptr;
    if (newRoute_) {
        RECT r{0, 0, backBuffer_.GetWidth(), backBuffer_.GetHeight()};
        r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        // The two rectangles overlap on purpose of layout: in a buffer 40 high, r runs from 1 to
        // 39 and middle is 20, so "New" gets 1 to 20 and "Route" gets 10 to 39. The words thus
        // stand closer together than in two equal halves.
        const int middle = r.bottom - (r.bottom - r.top) / 2;
        Text(dc, L"New", RECT{r.left, r.top, r.right, middle}, DT_CENTER | DT_VCENTER, large,
             textColor_);
        Text(dc, L"Route", RECT{r.left, r.top + (middle - r.top) / 2, r.right, r.bottom},
             DT_CENTER | DT_VCENTER, large, textColor_);
        return;
    }
    // Zero is also the initial value, so only the background shows until a distance is set.
    if (distance_ < 1)
        return;
    const std::wstring text = CUnitFormatter::FormatDistance(distance_, Imperial(), Feet());
    // In metric units, 1200 m is formatted as "1.2km" and split into "1.2" and "km", so that each
    // part can have its own font and place.
    const std::size_t split = NumberLength(text);
    const std::wstring number = text.substr(0, split);
    const std::wstring unit = text.substr(split);
    // These rectangles are fixed pixels and do not follow the buffer's size. The number ends at
    // row 24 and the unit starts at 25, so a change to one has to respect the other.
    const RECT unitRect{1, 25, 57, 38};
    if (straight_) {
        if (straightPicture_ != nullptr)
            TransparentImage(dc, 19, 2, straightPicture_->width, straightPicture_->height,
                             straightPicture_->bitmap, 0, 0, straightPicture_->width,
                             straightPicture_->height, kKey);
        // The formatted text has no space before the unit, so one is added here: "1.2 km".
        Text(dc, number + L" " + unit, unitRect, DT_NOPREFIX | DT_BOTTOM | DT_RIGHT, small,
             textColor_);
    } else {
        Text(dc, number, RECT{1, 1, 57, 24}, DT_NOPREFIX | DT_VCENTER | DT_CENTER, large,
             textColor_);
        Text(dc, unit, unitRect, DT_NOPREFIX | DT_BOTTOM | DT_RIGHT, small, textColor_);
    }
}
