#pragma once
// The centred entry of the search popups: the BUTTONLISTBOXCENTER look, and while the
// popup searches (state 1) or found nothing (state 2) the surface of that state.

#include "ui/controls/CLinkedButton.h"

class CCenteredListButton : public CLinkedButton {
public:
    enum SearchState { kNone = 0, kSearching = 1, kNoResult = 2 };

    explicit CCenteredListButton(const std::wstring& name);

    void SetDefaultColors(bool repaint) override;
    void ApplySkinStyle() override;
    virtual void SetFont(const std::wstring& name);
    void DrawBackground(CMemoryBitmap& backBuffer) override;

    // Set by the owning popup.
    int searchState = kNone;
    COLORREF GetSearchColor() const { return searchColor_; }
    COLORREF GetNoResultColor() const { return noResultColor_; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    COLORREF searchColor_ = 0;
    COLORREF noResultColor_ = 0;
};
