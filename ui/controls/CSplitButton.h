#pragma once
// The row control of the settings panels: a label on the left and a value on the right of
// a split position. Colours of BUTTONSTANDARD; border, shadow, alpha and font of
// BUTTONVESKDUAL.

#include "ui/controls/CLinkedButton.h"

class CSplitButton : public CLinkedButton {
public:
    explicit CSplitButton(const std::wstring& name);

    void ApplySkinStyle() override;
    // CLinkedButton's keys and SplitPosition (pixels, unscaled; half the width without it).
    void ReadLayout(const std::wstring& layoutFile) override;
    virtual void SetFont(const std::wstring& name);
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // The left text; empty shows the window text.
    void SetLabel(const std::wstring& text);
    void SetValue(const std::wstring& text);
    void SetSplit(bool on);
    int GetSplitPosition() const { return splitPosition_; }
    const std::wstring& GetSplitLabel() const { return splitLabel_; }
    const std::wstring& GetValue() const { return value_; }

private:
    std::wstring splitLabel_;
    std::wstring value_;
    bool split_ = true;
    int splitPosition_ = 0;
};
