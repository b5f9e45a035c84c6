#pragma once
// The skinned message box: one text and one or two buttons by type (bit 0 OK and Cancel,
// bit 2 or bit 3 Yes and No, none a single OK; 22 the text alone), laid out from
// "msgboxminlt.ini". The text is centred in its area when shorter; a longer text grows the
// box and moves the buttons down, as far as the screen allows, and is cut there.

#include "ui/controls/CLinkedButton.h"
#include "ui/controls/SkinFont.h"
#include "ui/dialogs/CBaseDialog.h"

#include <string>

class CMessageBoxDialog : public CBaseDialog {
public:
    static constexpr UINT kTypeTextOnly = 22;

    CMessageBoxDialog(CWnd* parent, const std::wstring& text, const std::wstring& caption,
                      UINT type, HINSTANCE textModule = nullptr);
    // The text is string textId of the text module (at most 255 characters).
    CMessageBoxDialog(CWnd* parent, UINT textId, UINT type, HINSTANCE textModule = nullptr);

    virtual void SetMessageFont(const std::wstring& name);
    void CreateControls() override;
    void ApplyLayout() override;
    void ApplyColors() override;

    // The result of each button by the type.
    static int FirstButtonResult(UINT type);
    static int SecondButtonResult(UINT type);
    // The string ids of the two buttons' texts (0 for no first button).
    static UINT FirstButtonText(UINT type);
    static UINT SecondButtonText(UINT type);

    const std::wstring& GetText() const { return text_; }
    const std::wstring& GetCaption() const { return caption_; }
    const RECT& GetMessageRect() const { return messageRect_; }
    COLORREF GetTextColor() const { return textColor_; }
    const SkinFontPtr& GetMessageFont() const { return font_; }
    CLinkedButton& FirstButton() { return first_; }
    CLinkedButton& SecondButton() { return second_; }
    bool HasTwoButtons() const { return twoButtons_; }
    // Draws the text into the DC, as the paint handler does.
    void DrawMessage(HDC dc);

protected:
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    std::wstring text_;
    std::wstring caption_;
    UINT type_ = 0;
    bool twoButtons_ = false;
    CLinkedButton first_{L"first_button"};
    CLinkedButton second_{L"second_button"};
    RECT messageRect_{};
    std::wstring fontName_;
    SkinFontPtr font_;
    COLORREF textColor_ = 0;
};
