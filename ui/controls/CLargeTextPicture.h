#pragma once
// The schematic junction picture over the map: section "schematic" in main mode, with a gauge
// of 15 bars that empties as the level rises, "schematic2" in second mode, with a caption. It
// hands the schematic view drawer its rectangle, scale and the skin's schematic styles and has
// it draw into the back buffer; painting happens when the window is erased.

#include "framework/core/IntfPtr.h"
#include "navlib/SchematicViewDrawerImpl.h"
#include "ui/controls/CSkinPicture.h"

#include <atomic>
#include <cstdint>

class CLargeTextPicture : public CSkinPicture {
public:
    enum Mode : std::uint8_t { kMain = 0, kSecond = 1 };
    static constexpr UINT kCaptionText = 743;
    static constexpr COLORREF kGaugeColor = 0x009CFF;

    CLargeTextPicture(const std::wstring& name, std::uint8_t mode);

    // May be empty; without a drawer the picture shows its prepared background.
    void SetDrawer(const vexo::IntfPtr<SchematicViewDrawerImpl>& drawer) { drawer_ = drawer; }
    // Percent of the way to the manoeuvre, from any thread; no repaint.
    void SetLevel(std::int32_t level) { level_ = level; }

    void ReadLayout(const std::wstring& layoutFile) override;
    void ApplySkinStyle() override;
    void Draw(HDC dc) override;

    const std::wstring& GetCaption() const { return caption_; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static float LayoutScale();

    std::uint8_t mode_;
    vexo::IntfPtr<SchematicViewDrawerImpl> drawer_;
    SkinBitmapPtr schematicBackground_;
    std::atomic<std::int32_t> level_{-1};
    std::wstring caption_;
};
