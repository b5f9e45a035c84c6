#pragma once
// The heading, the speed and a length over the map ("infobar"): a direction picture of eight
// sectors and three texts.

#include "ui/controls/COverlayPicture.h"

#include <array>

class CCompassPicture : public COverlayPicture {
public:
    static constexpr UINT kCaptionText = 744;

    explicit CCompassPicture(const std::wstring& name) : COverlayPicture(name) {}

    // The setters take the picture's lock (the GPS manager's thread calls them) and mark it
    // for repainting.
    void SetLengthText(const std::wstring& text);
    void SetSpeedText(const std::wstring& text);
    // 0 North to 7 NorthWest, clockwise; another sector is ignored.
    void SetDirection(int sector);
    int GetDirection();
    std::wstring GetLengthText();
    std::wstring GetSpeedText();
    const std::wstring& GetCaption() const { return captionText_; }
    // The layout section, then the eight direction pictures.
    virtual void LoadLayout(const std::wstring& layoutFile);

protected:
    void RenderContent(HDC dc) override;

private:
    std::wstring lengthText_;
    int direction_ = 0;
    std::array<SkinBitmapPtr, 8> directions_;
    std::wstring speedText_;
    std::wstring captionText_;
};
