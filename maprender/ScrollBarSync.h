#pragma once
// Keeps the scroll bars of a map window made with WS_HSCROLL or WS_VSCROLL in step with
// its view: subscribed to the front transform's scroll information.

#include "framework/core/ConnectionList.h"
#include "platform/user/User.h"

#include <cstdint>

class ScrollBarSync {
public:
    explicit ScrollBarSync(HWND window) : window_(window) {}
    ScrollBarSync(const ScrollBarSync&) = delete;
    ScrollBarSync& operator=(const ScrollBarSync&) = delete;

    vexo::ConnectionList& GetConnectionList() { return connections_; }

    // Each word packs the position (low 16 bits) and the page (high 16 bits), signed, on
    // a scale of 0 to 32768. Acts only on the window's own thread: changes raised on other
    // threads are dropped, and the next change on the window's thread brings the bars up.
    void OnScrollInfo(std::uint32_t horizontal, std::uint32_t vertical);

    // The range the bars are given.
    static constexpr int kRange = 32768;

private:
    vexo::ConnectionList connections_;
    HWND window_;
};
