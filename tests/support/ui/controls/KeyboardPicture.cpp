#include "tests/support/ui/controls/KeyboardPicture.h"

#include "tests/support/platform/DibSurface.h"

#include <algorithm>

namespace test_support {

namespace {

std::wstring Label(const std::wstring& cell) {
    if (cell.size() != 1)
        return cell.substr(0, 3); // T9 groups and words: the first three characters
    switch (cell[0]) {
    case 8:
        return L"<-";
    case 32:
        return L"__";
    case 133:
        return L"ABC";
    case 134:
        return L"123";
    case 135:
        return L"%&";
    default:
        return cell;
    }
}

} // namespace

BmpImage KeyboardPicture(const std::vector<std::vector<std::wstring>>& cells, int keyWidth,
                         int keyHeight, bool pressed) {
    size_t columns = 0;
    for (const auto& row : cells)
        columns = std::max(columns, row.size());
    const int width = static_cast<int>(columns) * keyWidth;
    const int height = static_cast<int>(cells.size()) * keyHeight;
    DibSurface surface(width, height, DibSurface::Format::Rgb32);
    const COLORREF face = pressed ? RGB(255, 160, 0) : RGB(24, 40, 96);
    const COLORREF label = pressed ? RGB(0, 0, 0) : RGB(255, 255, 255);
    surface.Fill(RGB(0, 0, 0));
    HBRUSH faceBrush = CreateSolidBrush(face);
    HBRUSH frameBrush = CreateSolidBrush(RGB(160, 160, 160));
    LOGFONTW logFont{};
    logFont.lfHeight = -std::min(12, keyHeight - 4);
    wcscpy(logFont.lfFaceName, L"Arial");
    HFONT font = CreateFontIndirectW(&logFont);
    HDC dc = surface.Dc();
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, label);
    for (size_t r = 0; r < cells.size(); ++r)
        for (size_t c = 0; c < cells[r].size(); ++c) {
            RECT key{static_cast<int>(c) * keyWidth, static_cast<int>(r) * keyHeight,
                     static_cast<int>(c + 1) * keyWidth, static_cast<int>(r + 1) * keyHeight};
            FillRect(dc, &key, frameBrush);
            RECT inner{key.left + 1, key.top + 1, key.right - 1, key.bottom - 1};
            FillRect(dc, &inner, faceBrush);
            const std::wstring text = Label(cells[r][c]);
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &inner,
                      DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    SelectObject(dc, oldFont);
    DeleteObject(font);
    DeleteObject(faceBrush);
    DeleteObject(frameBrush);

    BmpImage image;
    image.width = width;
    image.height = height;
    image.bitCount = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.pixels.push_back(surface.Raw(x, y) & 0xFFFFFFu);
    return image;
}

} // namespace test_support
