#include "ui/views/detail/ZoomStepFor.h"

namespace map_view {

int ZoomStepFor(const double* scales, int count, double s, ZoomDirection direction) {
    if (count <= 0)
        return 0;
    // The finest step whose scale still reaches s; 0 when s lies beyond T(1).
    int j = 0;
    for (int i = count - 1; i >= 1; --i)
        if (scales[i] >= s) {
            j = i;
            break;
        }
    if (direction == ZoomDirection::In && j < count - 1)
        return j + 1;
    if (direction == ZoomDirection::Out && j > 0)
        return j - 1;
    if (j == count - 1)
        return j;
    return s - scales[j + 1] < scales[j] - s ? j + 1 : j;
}

} // namespace map_view
