#pragma once
// The label layer's text services on the platform GDI: a memory device context compatible
// with the screen to measure in, the normal and the bold label font (made afresh whenever
// the label fonts change) and the cache of turned and registered label fonts.

#include "maprender/ILabelRenderer.h"
#include "maprender/LabelFontCache.h"

class LabelRenderer : public ILabelRenderer {
public:
    LabelRenderer() = default;
    ~LabelRenderer() override;
    LabelRenderer(const LabelRenderer&) = delete;
    LabelRenderer& operator=(const LabelRenderer&) = delete;

    SIZE MeasureText(std::uint32_t fontId, const LabelFontSet& fonts,
                     const std::wstring& text) override;
    // Flushes the font cache and makes the normal and the bold font again.
    void FontsChanged(const LabelFontSet& fonts) override;
    // The normal font for font 0 unturned, the bold font for font 1 (whatever the
    // escapement), otherwise the cache's font for {escapement, font id}.
    GdiObjectRef LabelFont(std::uint32_t fontId, std::int32_t escapement,
                           const LabelFontSet& fonts) override;

    const LabelFontCache& Cache() const { return cache_; }
    HDC MeasuringDC() const { return dc_; }

private:
    void RebuildFonts(const LabelFontSet& fonts);
    void ReleaseContext();

    LabelFontCache cache_;
    HDC dc_ = nullptr;
    HGDIOBJ replacedFont_ = nullptr;
    GdiObjectRef normal_;
    GdiObjectRef bold_;
};
