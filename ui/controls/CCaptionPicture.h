#pragma once
// A caption over the map ("to", "from").

#include "ui/controls/COverlayPicture.h"

class CCaptionPicture : public COverlayPicture {
public:
    explicit CCaptionPicture(const std::wstring& name) : COverlayPicture(name) {}

    void SetText(const std::wstring& text);
    // Under the picture's lock: the text may be set on another thread.
    std::wstring GetText();

protected:
    void RenderContent(HDC dc) override;

private:
    std::wstring caption_;
    UINT format_ = DT_NOPREFIX | DT_SINGLELINE | DT_WORDBREAK | DT_VCENTER;
};
