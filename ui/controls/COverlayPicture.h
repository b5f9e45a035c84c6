#pragma once
// The paint cycle the map view's overlay pictures share: a paint renders the content into the
// back buffer under the picture's lock (after redrawing the background of an opaque picture,
// or copying a translucent one's tinted snapshot of the map behind it) and the erase step of
// painting copies the buffer to the screen through Draw. Setters therefore invalidate with
// erasing.

#include "ui/controls/CSkinPicture.h"

#include <string>

class COverlayPicture : public CSkinPicture {
public:
    explicit COverlayPicture(const std::wstring& name) : CSkinPicture(name) {}

    // What a WM_PAINT renders, without painting the screen.
    void Render();

    // The program-wide unit settings of the distances the pictures show.
    static void SetUnits(bool imperial, bool feet);
    static bool Imperial();
    static bool Feet();

protected:
    // Draws the content into the back buffer's DC (under the lock).
    virtual void RenderContent(HDC dc) = 0;
    void InvalidateErasing();
    // A user text of the document's language library; empty without one.
    static std::wstring LanguageText(UINT id);
    // Text with a font (kept when null), a colour and a transparent background.
    static void Text(HDC dc, const std::wstring& text, RECT rect, UINT format, HFONT font,
                     COLORREF colour);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
