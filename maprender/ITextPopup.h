#pragma once
// A small window that shows a text near a point for a while, as the overlays use it for the
// text of a tapped traffic message. The popup text window implements it.

#include "platform/WinTypes.h"
#include "platform/gdi/Gdi.h"

#include <string>

class ITextPopup {
public:
    // Show format: the text centred on the point.
    static constexpr UINT kCentred = 1;

    virtual ~ITextPopup() = default;
    virtual bool Create(HWND owner, const wchar_t* faceName, int size) = 0;
    virtual void Destroy() = 0;
    virtual void Hide() = 0;
    // Shows the text for the display time.
    virtual void Show(POINT at, const std::wstring& text, UINT format) = 0;
    virtual void SetDisplayTime(DWORD milliseconds) = 0;
};
