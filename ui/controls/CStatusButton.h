#pragma once
// The base of the title bars' battery, GPS and TMC controls: a linked button whose status
// (0 normal, 1 greyed, 2 highlighted) selects the draw state, so the skin's pictures and
// colours of the disabled and pressed states serve as the greyed and highlighted looks.

#include "ui/controls/CLinkedButton.h"

class CStatusButton : public CLinkedButton {
public:
    explicit CStatusButton(const std::wstring& name);

    // Stores the status and repaints when it changed.
    void SetStatus(int status);
    int GetStatus() const { return status_; }
    // 0 → 1 (normal), 1 → 8 (disabled), 2 → 4 (pressed), other values 0 (nothing drawn).
    int GetDrawState() const override;
    // Status controls are always opaque and drawn.
    void ApplySkinStyle() override;

protected:
    // The reflected click is the control's alone: the parent is not notified.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Nothing by default.
    void OnClicked() override {}

    // The window still exists (handlers on other threads check it).
    bool WindowExists() const { return m_hWnd != nullptr && IsWindow(m_hWnd); }

private:
    int status_ = 0;
};
