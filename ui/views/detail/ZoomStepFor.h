#pragma once
// The map view's zoom step for a map scale: over a table of step scales, largest first
// (step 0 is the widest view), one step in, one step out, or the nearest step.

namespace map_view {

enum class ZoomDirection { Nearest, In, Out };

// scales holds count values T(0) > T(1) > ... > T(count - 1); s is the current scale.
int ZoomStepFor(const double* scales, int count, double s, ZoomDirection direction);

} // namespace map_view
