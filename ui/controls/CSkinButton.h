#pragma once
// The owner-drawn push button (and check box) behind every button of the screens. Its
// rectangle, pictures, backgrounds, text alignment and font come from its section of the
// screen's layout file (the section is named like the button), its colours, translucency,
// border and font defaults from the skin style. It paints through a back buffer.
//
// State bits: 1 normal, 2 focused, 4 pressed, 8 disabled.

#include "platform/mfc/CButton.h"
#include "platform/mfc/CString.h"
#include "ui/controls/CMemoryBitmap.h"
#include "ui/controls/SkinBitmap.h"
#include "ui/controls/SkinFont.h"
#include "ui/controls/SkinStyleRecords.h"

#include <map>
#include <string>

class CSkinStyle;

class CSkinButton : public CButton {
public:
    enum State { kNormal = 1, kFocused = 2, kPressed = 4, kDisabled = 8, kAllStates = 15 };
    enum PicturePosition { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };
    enum Color {
        kTextNormal,
        kTextFocused,
        kTextPressed,
        kTextDisabled,
        kTextShadow,
        kBorderNormal,
        kBorderFocused,
        kBorderPressed,
        kBorderDisabled,
        kBorderShadow,
        kSurfaceNormal,
        kSurfaceFocused,
        kSurfacePressed,
        kSurfaceDisabled,
        kColorCount
    };
    // A layout key that is not there.
    static constexpr int kAbsent = -1000;
    // DT_NOPREFIX | DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER
    static constexpr UINT kDefaultTextFlags = 0x864;
    static constexpr COLORREF kTransparentColor = RGB(255, 0, 255);

    explicit CSkinButton(const std::wstring& name);
    ~CSkinButton() override;

    static void SetSkinStyle(CSkinStyle* style);
    static CSkinStyle* GetSkinStyle();

    virtual void ApplySkinStyle();
    virtual void SetDefaultColors(bool repaint);
    virtual void SetAlpha(float alpha, bool repaint);
    virtual void SetShadowOffset(int dx, int dy);
    virtual void ReadLayout(const std::wstring& layoutFile);
    virtual int GetDrawState() const;
    virtual void DrawBackground(CMemoryBitmap& backBuffer);
    virtual void DrawBorder(HDC dc, RECT& rect);
    virtual void DrawLabel(HDC dc, const CString& text, RECT& rect, bool pressed, bool disabled,
                           bool splitLabel);
    virtual void DrawPicture(HDC dc, bool hasText, RECT& rect, bool pressed, bool disabled);

    // 0 done, 1 bitmap not found (the pictures of those states are removed then). An
    // empty name removes the pictures of the states, states 0 all pictures.
    int SetPicture(const std::wstring& name, int states);
    int SetBackground(const std::wstring& name, int states);
    void RemovePictures(int states);
    void RemoveBackgrounds(int states);
    // 0; -1 means left; other values answer 3 and change nothing.
    int SetPicturePosition(int position, bool repaint);
    void SetCheck(bool checked, bool repaint);
    bool GetCheck() const { return checked_; }
    void SetFlat(bool flat, bool repaint);
    // 0; an index of 14 or more answers 2.
    int SetColor(int index, COLORREF color, bool repaint);
    // 0 keeps the current flags; others get DT_NOPREFIX | DT_EXPANDTABS added.
    void SetTextFlags(UINT flags);
    // The skin's named font; an empty name takes the BUTTONSTANDARD record's.
    void SetFont(const std::wstring& name);

    // The TextFlags keywords of a layout section as DrawText flags (0 for none).
    static UINT ParseTextFlags(const std::wstring& keywords);

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // Owners cut long labels with three dots instead of wrapping them.
    bool ellipsisMode = false;

    const std::wstring& GetName() const { return name_; }
    const CString& GetLabel() const { return label_; }
    UINT GetTextFlags() const { return textFlags_; }
    COLORREF GetColor(int index) const { return colors_[index]; }
    int GetAlpha() const { return alpha_; }
    bool IsTranslucent() const { return translucent_; }
    bool IsDrawingEnabled() const { return drawingEnabled_; }
    bool IsDefaultButton() const { return defaultButton_; }
    bool IsCheckBox() const { return checkBox_; }
    int GetPicturePosition() const { return picturePosition_; }
    CRect GetLayoutRect() const { return CRect(x_, y_, x_ + cx_, y_ + cy_); }
    int GetPadding() const { return horizontalPadding_; }
    int GetTextOffset() const { return textOffset_; }
    SkinBitmapPtr GetPicture(int state) const;
    SkinBitmapPtr GetBackground(int state) const;
    const SkinFontPtr& GetFontObject() const { return font_; }
    // What lies behind a translucent button, for owners that fill it.
    CMemoryBitmap& GetBackgroundSnapshot() { return snapshot_; }

protected:
    void PreSubclassWindow() override;
    bool PreTranslateMessage(MSG* message) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual void OnClicked();

    // Colour table from a record: text 0-4 from words 0-4, border 5-9 from words 9-13,
    // surface 10-13 from words 5-8.
    void SetColorsFrom(const ButtonStyle& record);
    void SetSystemColors();
    // Steps of ApplySkinStyle common to every kind: border, shadow, alpha.
    void ApplyRecord(const ButtonStyle& record);
    void SetFontFrom(const std::wstring& name, const ButtonStyle& record);
    // ApplySkinStyle of a kind with a record of its own: its colours (SetDefaultColors),
    // border, shadow, alpha and font; drawing is switched on for an opaque record when
    // enableDrawing is set.
    void ApplyKindStyle(const ButtonStyle& record, bool enableDrawing);
    // The back buffer filled with the surface colour, or for a translucent button the
    // background snapshot tinted with it.
    void FillSurface(CMemoryBitmap& backBuffer, COLORREF surface);
    // Places the picture of the draw state in the rectangle, as DrawPicture does, and
    // narrows the rectangle to what is left for the text.
    void PlacePicture(const SkinBitmap& picture, bool hasText, RECT& rect, POINT& at) const;
    // Fits the text into the rectangle: the label to draw, in the text rectangle.
    void FitLabel(HDC dc, bool singleLine, const CString& text, RECT& rect);
    // Draws the background, border, picture and text into the back buffer and copies it.
    void PaintFace(LPDRAWITEMSTRUCT item, bool pressed);
    bool HasPictures() const { return !pictures_.empty(); }
    void Repaint(bool repaint);
    // WM_CHAR goes to the parent, posted with lParam 1.
    LRESULT PostCharToParent(WPARAM character);

    static CSkinStyle* skinStyle_;

    int horizontalPadding_ = 0;
    int verticalPadding_ = 0;
    int picturePadding_ = 0;
    int textOffset_ = 0;
    int shadowX_ = 1;
    int shadowY_ = 1;
    std::wstring textColor_;
    SkinFontPtr font_;
    std::wstring fontName_;
    std::wstring name_;
    CString label_;
    CString lastWindowText_;
    bool flat_ = true;
    bool translucent_ = false;
    bool pressed_ = false;
    bool focused_ = false;
    bool disabled_ = false;
    bool defaultButton_ = false;
    bool checkBox_ = false;
    int picturePosition_ = kLeft;
    bool textShadow_ = false;
    bool drawBorder_ = false;
    bool bevelLine_ = false;
    bool relayoutNeeded_ = false;
    COLORREF colors_[kColorCount] = {};
    UINT textFlags_ = kDefaultTextFlags;
    bool checked_ = false;
    CMemoryBitmap snapshot_;
    CMemoryBitmap backBuffer_;
    int alpha_ = 255;
    std::map<int, SkinBitmapPtr> pictures_;
    std::map<int, SkinBitmapPtr> backgrounds_;
    int x_ = 0;
    int y_ = 0;
    int cx_ = 0;
    int cy_ = 0;
    bool drawingEnabled_ = false;

private:
    int SetBitmaps(std::map<int, SkinBitmapPtr>& bitmaps, const std::wstring& name, int states);
};
