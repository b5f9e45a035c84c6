/*
 * Draws one row made of a road plate followed by sign pictures from left to right. SetSign
 * resolves the road's code to two colours ahead of time, so Draw only reads them. Pictures are
 * loaded when Draw first needs them and are kept by name until the folder is set again. A name has
 * to pass IsSignFileName before it is joined to the folder.
 */
#include "ui/controls/CTmcSign.h"

#include "platform/gdi/Imaging.h"
#include "platform/kernel/Kernel.h"
#include "traffic/TMCDatabase.h"
#include "ui/controls/CLayoutResolution.h"

#include <cwctype>
#include <map>

namespace {

struct PlateColors {
    COLORREF plate;
    COLORREF text;
};

// Plate and text colours of a road's sign code, for kind 0 and kind 1 (0x00BBGGRR).
const std::map<int, std::pair<PlateColors, PlateColors>>& PlateTable() {
    // Red is the low byte, so 0x0000FF is red, 0xFF0000 is blue and 0x00C8FF (red 255, green 200)
    // is amber. Code 2 thus gives white on red for kind 0 and white on green for kind 1. The table
    // is built at the first call and shared by all elements.
    static const std::map<int, std::pair<PlateColors, PlateColors>> table = {
        {2, {{0x0000FF, 0xFFFFFF}, {0x00FF00, 0xFFFFFF}}},
        {4, {{0xFF0000, 0xFFFFFF}, {0xFF0000, 0xFFFFFF}}},
        {6, {{0xFF0000, 0xFFFFFF}, {0xFFFFFF, 0x000000}}},
        {12, {{0x00C8FF, 0x000000}, {0xFFFFFF, 0x000000}}},
        {15, {{0x0000FF, 0xFFFFFF}, {0x00C8FF, 0x000000}}},
        {16, {{0x0000FF, 0xFFFFFF}, {0x0000FF, 0xFFFFFF}}},
        {17, {{0xFF0000, 0xFFFFFF}, {0x00C8FF, 0x000000}}},
        {20, {{0x000000, 0x000000}, {0x000000, 0x000000}}},
        {23, {{0xFF0000, 0xFFFFFF}, {0x00FF00, 0x00C8FF}}},
        {24, {{0x00FF00, 0xFFFFFF}, {0xFF0000, 0xFFFFFF}}},
        {26, {{0xFF0000, 0xFFFFFF}, {0xFF0000, 0xFFFFFF}}},
        {28, {{0xFF0000, 0xFFFFFF}, {0x0000FF, 0xFFFFFF}}},
        {32, {{0x0000FF, 0xFFFFFF}, {0x0000FF, 0xFFFFFF}}},
        {33, {{0x0000FF, 0xFFFFFF}, {0x00C8FF, 0x000000}}},
        {34, {{0x00FF00, 0xFFFFFF}, {0xFFFFFF, 0x000000}}},
        {36, {{0xFF0000, 0xFFFFFF}, {0x0000FF, 0xFFFFFF}}},
        {39, {{0x00FF00, 0xFFFFFF}, {0xFF0000, 0xFFFFFF}}},
        {43, {{0xFF0000, 0xFFFFFF}, {0x0000FF, 0xFFFFFF}}},
        {44, {{0x00FF00, 0xFFFFFF}, {0xFF0000, 0xFFFFFF}}},
        {45, {{0x0000FF, 0xFFFFFF}, {0xFF0000, 0xFFFFFF}}},
        {48, {{0xFF0000, 0xFFFFFF}, {0x00FF00, 0x00C8FF}}},
    };
    return table;
}

} // namespace

CTmcSign::CTmcSign(const std::wstring& name) : CSkinStatic(name) {
    SetSignFolder(GetExecutableFolder());
}

void CTmcSign::SetSignFolder(const std::wstring& folder) {
    // The cache is keyed by the name without its folder, so pictures of the old folder would
    // otherwise be served for the new one. Clearing it also ends the life of the pictures that
    // earlier GetSignBitmap references point to.
    cache_.clear();
    signFolder_ = folder;
    // The empty test comes first because back() must not be called on an empty string. "C:\App"
    // becomes "C:\App\tmc/signs/".
    if (signFolder_.empty() || (signFolder_.back() != L'/' && signFolder_.back() != L'\\'))
        signFolder_ += L'\\';
    signFolder_ += L"tmc/signs/";
}

void CTmcSign::SetSign(const std::wstring& roadText, int code, int kind) {
    roadText_ = roadText;
    if (roadText_.empty())
        return;
    const auto found = PlateTable().find(code);
    // Draw takes an empty text as the sign to leave out the plate, so the old colours can stay in
    // place here.
    if (found == PlateTable().end()) {
        roadText_.clear();
        return;
    }
    if (kind == 0 || kind == 1) {
        const PlateColors& colors = kind == 0 ? found->second.first : found->second.second;
        plateColor_ = colors.plate;
        plateTextColor_ = colors.text;
    }
}

bool CTmcSign::IsSignFileName(const std::wstring& name) {
    static const std::wstring kExtension = L".bmp";
    // The name must be longer than the extension, which refuses ".bmp" alone and keeps the
    // unsigned subtraction below from wrapping. For "A1.BMP" the comparison starts at index 6 - 4
    // = 2 and ignores case.
    if (!TMCTables::IsBareFileName(name) || name.size() <= kExtension.size())
        return false;
    for (std::size_t i = 0; i < kExtension.size(); ++i)
        if (static_cast<wchar_t>(std::towlower(name[name.size() - kExtension.size() + i])) !=
            kExtension[i])
            return false;
    return true;
}

const MaskedBitmap& CTmcSign::GetSignBitmap(const std::wstring& name) {
    for (const auto& entry : cache_)
        if (entry.first == name)
            return *entry.second;
    HBITMAP loaded = nullptr;
    if (IsSignFileName(name))
        loaded = SHLoadDIBitmap((signFolder_ + name).c_str());
    else
        OutputDebugStringW((L"CTmcSign: refused sign name " + name + L"\n").c_str());
    // The entry is made even when nothing was loaded, so a refused or unreadable name is cached as
    // an empty picture and is not tried again at every paint.
    auto bitmap = std::make_unique<MaskedBitmap>(loaded, MaskedBitmap::kTopLeftColour);
    // The handle from SHLoadDIBitmap belongs to this method, which releases it once the masked
    // picture has been built.
    if (loaded != nullptr)
        DeleteObject(loaded);
    // The vector holds pointers, so references returned earlier stay valid when it grows and moves
    // its entries.
    cache_.emplace_back(name, std::move(bitmap));
    return *cache_.back().second;
}

void CTmcSign::Draw(HDC dc) {
    const RECT& row = rect_;
    int x = row.left;
    if (!roadText_.empty()) {
        HGDIOBJ oldFont = nullptr;
        if (font_ != nullptr && font_->font != nullptr)
            oldFont = SelectObject(dc, font_->font);
        RECT plate = row;
        // DT_CALCRECT draws nothing but resizes plate to the text, starting at the row's left and
        // top. The font must already be selected, as the plate's width follows from this
        // measurement.
        DrawTextW(dc, roadText_.c_str(), static_cast<int>(roadText_.size()), &plate,
                  DT_CALCRECT | DT_VCENTER);
        plate = RECT{plate.left - 5, plate.top - 1, plate.right + 5, plate.bottom + 1};
        // Centres the plate on the row while keeping its height. In a row from 0 to 30, a text 16
        // high gives a plate from -1 to 17, so half is 9, middle is 15 and the plate ends up from
        // 6 to 24.
        const int middle = (row.top + row.bottom) / 2;
        const int half = (plate.bottom - plate.top) / 2;
        plate.top = middle - half;
        plate.bottom = middle + half;
        HBRUSH brush = CreateSolidBrush(plateColor_);
        HPEN pen = CreatePen(PS_SOLID, 1, plateTextColor_);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        RoundRect(dc, plate.left, plate.top, plate.right, plate.bottom, 5, 5);
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        const COLORREF oldColor = ::SetTextColor(dc, plateTextColor_);
        DrawTextW(dc, roadText_.c_str(), static_cast<int>(roadText_.size()), &plate,
                  DT_CENTER | DT_VCENTER);
        ::SetTextColor(dc, oldColor);
        SetBkMode(dc, oldMode);
        // The old objects go back first, because GDI does not delete a brush or pen that is still
        // selected into a device context.
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        if (oldFont != nullptr)
            SelectObject(dc, oldFont);
        DeleteObject(brush);
        DeleteObject(pen);
        // The pictures start 2 pixels after the plate, or at the row's left edge when there is no
        // plate.
        x = plate.right + 2;
    }
    if (signs_ == nullptr)
        return;
    const int rowHeight = row.bottom - row.top;
    for (const std::wstring& name : *signs_) {
        const MaskedBitmap& sign = GetSignBitmap(name);
        const int width = sign.Width();
        const int height = sign.Height();
        if (width <= 0 || height <= 0)
            continue; // not loaded: skipped without moving on
        int top = row.top;
        int bottom = row.bottom;
        // A shorter picture is centred, a taller one is squeezed to the row's height, and the
        // width is kept in both cases. In a row from 0 to 30, a height of 20 gives 5 to 25; a
        // height of 21 gives 4 to 26, one pixel taller than the picture, because the halved margin
        // is cut to 4.
        if (height < rowHeight) {
            top = row.top + (rowHeight - height) / 2;
            bottom = row.bottom - (rowHeight - height) / 2;
        }
        // A picture that does not fit leaves x alone, so a narrower one later in the set can still
        // use the space. The test is strict: a picture 40 wide needs at least 41 pixels.
        if (width < row.right - x) {
            sign.DrawStretched(dc, RECT{x, top, x + width, bottom});
            x += width;
        }
    }
}
