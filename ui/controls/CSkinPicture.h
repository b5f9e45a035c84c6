#pragma once
// The window base of the pictures laid over the map. It owns a back buffer into which the
// subclass draws its content, prepares it with a background (a skin bitmap, the surface
// colour, or a tinted copy of what lies behind the window) and copies it to the screen with
// an optional border. Its section of the screen's layout file gives its rectangle, font and
// background bitmap, the skin style's ELEMENTMAP record its colours, translucency and
// default font.
//
// The rectangle is kept in design units as read and scaled from them each time, so reading
// the layout again after a skin change or a rotation never scales a value twice.

#include "framework/core/CountedCriticalSection.h"
#include "platform/mfc/CWnd.h"
#include "ui/controls/CMemoryBitmap.h"
#include "ui/controls/SkinBitmap.h"
#include "ui/controls/SkinFont.h"

#include <string>

class CSkinStyle;

class CSkinPicture : public CWnd {
public:
    explicit CSkinPicture(const std::wstring& name);
    ~CSkinPicture() override = default;

    static void SetSkinStyle(CSkinStyle* style);
    static CSkinStyle* GetSkinStyle();

    // The back buffer sized to the window and filled with its background; with a
    // translucent picture a parent DC is needed to see what lies behind.
    virtual void PrepareBackground(HDC parentDc);
    virtual void SetAlpha(float alpha);
    virtual void ReadLayout(const std::wstring& layoutFile);
    virtual void ApplySkinStyle();
    // The skin's named font; an empty name takes the ELEMENTMAP record's.
    virtual void SetFont(const std::wstring& name);
    // Moves the window by (dx, dy) within its parent and repaints it.
    virtual void MoveBy(int dx, int dy);
    // The back buffer, framed when a border is drawn, copied to the DC at (0, 0).
    virtual void Draw(HDC dc);

    // Border width in design units.
    void SetBorder(bool drawBorder, int borderWidth);

    CMemoryBitmap& GetBackBuffer() { return backBuffer_; }
    // The scaled layout rectangle in parent coordinates.
    RECT GetLayoutRect() const { return RECT{x_, y_, x_ + cx_, y_ + cy_}; }
    int GetAlpha() const { return alpha_; }
    bool IsTranslucent() const { return translucent_; }
    COLORREF GetTextColor() const { return textColor_; }
    COLORREF GetSecondTextColor() const { return secondTextColor_; }
    COLORREF GetBorderColor() const { return borderColor_; }
    COLORREF GetSurfaceColor() const { return surfaceColor_; }
    const SkinFontPtr& GetFontObject() const { return font_; }
    const std::wstring& GetName() const { return name_; }

protected:
    // The window's rectangle in its parent's client coordinates.
    RECT GetRectInParent() const;

    static CSkinStyle* skinStyle_;

    std::wstring fontName_;
    SkinFontPtr font_;
    std::wstring name_;
    // Design units, as the layout gives them.
    int designX_ = 0;
    int designY_ = 0;
    int designCx_ = 0;
    int designCy_ = 0;
    // Pixels.
    int x_ = 0;
    int y_ = 0;
    int cx_ = 0;
    int cy_ = 0;
    CMemoryBitmap backBuffer_;
    CMemoryBitmap snapshot_;
    SkinBitmapPtr backgroundBitmap_;
    bool translucent_ = false;
    bool drawBorder_ = true;
    int borderWidth_ = 1;
    int alpha_ = 255;
    COLORREF textColor_ = RGB(255, 255, 255);
    COLORREF secondTextColor_ = 0;
    COLORREF borderColor_ = 0;
    COLORREF surfaceColor_ = 0;
    // Guards the back buffer and the snapshot; subclasses that update their content from
    // other threads take it too.
    CountedCriticalSection lock_;
};
