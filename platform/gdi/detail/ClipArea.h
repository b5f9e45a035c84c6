#pragma once
// Where a DC may draw on its surface: everywhere, or inside the rectangles of the visible
// region that the window layer gives a window's screen DC (the window's place less the
// windows above it). Every drawing call of the DC keeps to it.

#include "platform/WinTypes.h"

#include <algorithm>
#include <vector>

namespace platform::gdi {

struct ClipArea {
    bool limited = false;
    std::vector<RECT> rects; // surface coordinates, apart from each other

    bool Contains(int x, int y) const {
        if (!limited)
            return true;
        for (const RECT& r : rects)
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
                return true;
        return false;
    }
    // The rectangles within the box (surface coordinates); the box itself when not limited.
    std::vector<RECT> Within(const RECT& box) const {
        if (!limited)
            return {box};
        std::vector<RECT> cut;
        for (const RECT& r : rects) {
            const RECT part{std::max(r.left, box.left), std::max(r.top, box.top),
                            std::min(r.right, box.right), std::min(r.bottom, box.bottom)};
            if (part.right > part.left && part.bottom > part.top)
                cut.push_back(part);
        }
        return cut;
    }
};

} // namespace platform::gdi
