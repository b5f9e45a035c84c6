/*
 * Does edge arithmetic on rectangles, where Intersect gives a zero-sized or inverted result for
 * inputs that do not meet, to be tested with IsEmptyRect, and Union counts even an empty input's
 * corners.
 */
#pragma once
// Rectangle helpers of the window layer.

#include "platform/WinTypes.h"

#include <algorithm>

namespace platform::user {

inline bool IsEmptyRect(const RECT& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

inline RECT Intersect(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

inline RECT Union(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

} // namespace platform::user
