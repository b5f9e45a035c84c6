#pragma once
// A caption over the map ("to", "from").

#include "ui/controls/COverlayPicture.h"

class CCaptionPicture : public COverlayPicture {
public:
    explicit CCaptionPicture(const std::wstring& name) : COverlayPicture(name) {}

    void SetText(const std::wstring& text);
    const std::wstring& GetText() const { return caption_; }

protected:
    void RenderContent(HDC dc) override;

private:
    std::wstring caption_;
    UINT format_ = DT_NOPREFIX | DT_SINGLELINE | DT_WORDBREAK | DT_VCENTER;
};
