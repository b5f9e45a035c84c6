#pragma once
// The button of the map view: the BUTTONMAP look, no paddings, drawn from construction on
// until a translucent alpha switches drawing off (applying the skin never switches it on).

#include "ui/controls/CLinkedButton.h"

class CMapButton : public CLinkedButton {
public:
    explicit CMapButton(const std::wstring& name);

    void SetDefaultColors(bool repaint) override;
    void ApplySkinStyle() override;
    void SetFont(const std::wstring& name);
};
