#pragma once
// A windowless text element: a rectangle, a text, a font and colours, drawn by its owner
// into the owner's DC during the owner's painting. Geometry and look come from its section
// of the screen's layout file and from the skin style's STATICTEXT record.

#include "platform/mfc/CString.h"
#include "ui/controls/CMemoryBitmap.h"
#include "ui/controls/SkinFont.h"

#include <string>

class CSkinStyle;

class CSkinStatic {
public:
    // DT_NOPREFIX | DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER
    static constexpr UINT kDefaultTextFlags = 0x864;

    explicit CSkinStatic(const std::wstring& name);
    virtual ~CSkinStatic() = default;
    CSkinStatic(const CSkinStatic&) = delete;
    CSkinStatic& operator=(const CSkinStatic&) = delete;

    static void SetSkinStyle(CSkinStyle* style);
    static CSkinStyle* GetSkinStyle();

    // The text colour from the section's TextColor, else the STATICTEXT record's; then
    // the font.
    virtual void ApplySkinStyle();
    // The skin's named font; an empty name takes the STATICTEXT record's.
    virtual void SetFont(const std::wstring& name);

    void ReadLayout(const std::wstring& layoutFile);
    void SetText(const std::wstring& text) { text_ = text; }
    void SetTextCString(const CString& text) { text_ = text; }
    const CString& GetText() const { return text_; }
    void SetTextColor(COLORREF colour) { textColor_ = colour; }
    // The colour of the frame.
    void SetBackColor(COLORREF colour) { frameColor_ = colour; }
    // 0 keeps the flags; others get DT_NOPREFIX | DT_EXPANDTABS added.
    void SetTextFlags(UINT flags);
    void Draw(HDC dc);

    const std::wstring& GetName() const { return name_; }
    const RECT& GetRect() const { return rect_; }
    void SetRect(const RECT& rect) { rect_ = rect; }
    UINT GetTextFlags() const { return textFlags_; }
    COLORREF GetTextColor() const { return textColor_; }
    COLORREF GetFrameColor() const { return frameColor_; }
    bool IsOutlined() const { return outline_; }
    const SkinFontPtr& GetFontObject() const { return font_; }

    // Set by the owner.
    bool visible = true;
    bool frame = false;
    // Copy `background` (filled by the owner) to the rectangle's top-left first.
    bool savedBackground = false;
    CMemoryBitmap background;

protected:
    static CSkinStyle* skinStyle_;

    std::wstring fontName_;
    SkinFontPtr font_;
    COLORREF textColor_ = 0;
    COLORREF frameColor_ = 0;
    CString text_;
    RECT rect_{};
    std::wstring name_;
    std::wstring colorText_;
    UINT textFlags_ = kDefaultTextFlags;
    // What ReadLayout starts from, so that a kind with flags of its own keeps them when
    // its section has no TextFlags.
    UINT initialTextFlags_ = kDefaultTextFlags;
    bool outline_ = false;
};
