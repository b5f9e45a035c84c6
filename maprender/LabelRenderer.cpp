#include "maprender/LabelRenderer.h"

namespace {

GdiObjectRef Hold(HFONT font) {
    if (font == nullptr)
        return {};
    return std::make_shared<const GdiObjectHolder>(font);
}

} // namespace

LabelRenderer::~LabelRenderer() {
    // The context lets go of the normal font before the font goes.
    ReleaseContext();
}

SIZE LabelRenderer::MeasureText(std::uint32_t fontId, const LabelFontSet& fonts,
                                const std::wstring& text) {
    SIZE size{0, 0};
    const GdiObjectRef font = LabelFont(fontId, 0, fonts);
    if (!font || dc_ == nullptr)
        return size;
    const HGDIOBJ previous = SelectObject(dc_, font->Get());
    if (!GetTextExtentExPointW(dc_, text.c_str(), static_cast<int>(text.size()), 0, nullptr,
                               nullptr, &size))
        size = SIZE{0, 0};
    SelectObject(dc_, previous);
    return size;
}

void LabelRenderer::FontsChanged(const LabelFontSet& fonts) {
    cache_.Flush();
    RebuildFonts(fonts);
}

GdiObjectRef LabelRenderer::LabelFont(std::uint32_t fontId, std::int32_t escapement,
                                      const LabelFontSet& fonts) {
    if (dc_ == nullptr)
        RebuildFonts(fonts);
    if (fontId == 0 && escapement == 0)
        return normal_;
    if (fontId == 1)
        return bold_;
    // An unknown id has no font; asking the cache would only retry and flush.
    if (fonts.FontFor(fontId) == nullptr)
        return {};
    return cache_.Get(LabelFontKey{escapement, fontId, &fonts});
}

void LabelRenderer::RebuildFonts(const LabelFontSet& fonts) {
    ReleaseContext();
    normal_.reset();
    bold_.reset();
    // Made directly, not through the cache, so that eviction never takes them.
    normal_ = Hold(LabelFontCache::CreateLabelFont(fonts, 0, 0));
    bold_ = Hold(LabelFontCache::CreateLabelFont(fonts, 1, 0));
    dc_ = CreateCompatibleDC(nullptr);
    if (dc_ != nullptr && normal_)
        replacedFont_ = SelectObject(dc_, normal_->Get());
}

void LabelRenderer::ReleaseContext() {
    if (dc_ == nullptr)
        return;
    if (replacedFont_ != nullptr)
        SelectObject(dc_, replacedFont_);
    DeleteDC(dc_);
    dc_ = nullptr;
    replacedFont_ = nullptr;
}
