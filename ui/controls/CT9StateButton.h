#pragma once
// The "T9STATE" button of the T9 keyboard: it only displays (it is disabled) the letters
// of the key being tapped, with a frame in its text colour around the pending one.

#include "ui/controls/CSkinButton.h"

#include <string>

class CT9StateButton : public CSkinButton {
public:
    CT9StateButton() : CSkinButton(L"") {}

    // Replaces the window text when it differs.
    void SetLetters(const std::wstring& text);
    // Stores the index of the pending character in the text and repaints; answers whether
    // the index is 0 or more.
    bool SetHighlight(int index);
    int GetHighlight() const { return highlight_; }

protected:
    void PreSubclassWindow() override;
    void DrawLabel(HDC dc, const CString& text, RECT& rect, bool pressed, bool disabled,
                   bool splitLabel) override;

private:
    int highlight_ = -1;
};
