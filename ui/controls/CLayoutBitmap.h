#pragma once
// A skin bitmap placed by a layout section (keys x, y, cx, cy and bitmap), drawn stretched
// into its rectangle by the pages of the first-run assistant.

#include "ui/controls/SkinBitmap.h"

#include <string>

class CSkinStyle;

class CLayoutBitmap {
public:
    explicit CLayoutBitmap(const std::wstring& name);

    static void SetSkinStyle(CSkinStyle* style);

    void ReadLayout(const std::wstring& layoutFile);
    // The skin's bitmap of the bitmap name, when a skin style is set.
    void LoadBitmap();
    // The whole bitmap stretched into the rectangle, the colour transparent; nothing
    // without a bitmap or a DC.
    void Draw(HDC dc, COLORREF transparent);

    const RECT& GetRect() const { return rect_; }
    const std::wstring& GetName() const { return name_; }
    const std::wstring& GetBitmapName() const { return bitmapName_; }

private:
    static CSkinStyle* skinStyle_;

    std::wstring name_;
    std::wstring bitmapName_;
    SkinBitmapPtr bitmap_;
    RECT rect_{0, 0, 20, 20};
};
