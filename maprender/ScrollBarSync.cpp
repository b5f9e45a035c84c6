#include "maprender/ScrollBarSync.h"

#include "platform/kernel/Kernel.h"

namespace {

void SetBar(HWND window, int bar, std::uint32_t word, UINT mask) {
    const auto position = static_cast<std::int16_t>(word & 0xFFFFu);
    const auto page = static_cast<std::int16_t>(word >> 16);
    if (page < 0)
        return;
    SCROLLINFO info{sizeof(SCROLLINFO),      mask,     0, ScrollBarSync::kRange,
                    static_cast<UINT>(page), position, 0};
    SetScrollInfo(window, bar, &info, TRUE);
}

} // namespace

void ScrollBarSync::OnScrollInfo(std::uint32_t horizontal, std::uint32_t vertical) {
    if (!IsWindow(window_) || GetWindowThreadProcessId(window_, nullptr) != GetCurrentThreadId())
        return;
    // The horizontal bar stays visible, disabled, when the whole width shows.
    SetBar(window_, SB_HORZ, horizontal, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL);
    SetBar(window_, SB_VERT, vertical, SIF_RANGE | SIF_PAGE | SIF_POS);
}
