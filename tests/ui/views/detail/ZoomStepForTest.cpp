// The map view's zoom steps over the zoom strip's fifteen scales: one step in and out from
// the table's values and from scales between them, the ends of the table, and the nearest
// step for a scale the map reports.

#include "ui/views/detail/ZoomStepFor.h"

#include <gtest/gtest.h>

namespace {

using map_view::ZoomDirection;
using map_view::ZoomStepFor;

// The strip's scales at the design size, largest first.
constexpr double T[15] = {19999, 9100, 4130, 1880, 850, 390,  176, 80,
                          36,    17,   7.5,  3.4,  1.6, 0.71, 0.32};

TEST(ZoomStepForTest, StepsInOutAndNearest) {
    struct Case {
        const char* what;
        double scale;
        ZoomDirection direction;
        int step;
    };
    const Case cases[] = {
        {"in at T(14) stays", T[14], ZoomDirection::In, 14},
        {"in below T(14) stays", 0.1, ZoomDirection::In, 14},
        {"out at T(0) stays", T[0], ZoomDirection::Out, 0},
        {"out beyond T(0) stays", 50000, ZoomDirection::Out, 0},
        {"out between T(1) and T(0), nearer T(1)", 10000, ZoomDirection::Out, 1},
        {"out between T(1) and T(0), nearer T(0)", 19000, ZoomDirection::Out, 0},
        {"in between T(6) and T(7)", 100, ZoomDirection::In, 7},
        {"out between T(6) and T(7)", 100, ZoomDirection::Out, 5},
        {"in at T(6)", T[6], ZoomDirection::In, 7},
        {"out at T(6)", T[6], ZoomDirection::Out, 5},
        {"in at T(0)", T[0], ZoomDirection::In, 1},
        {"out at T(14)", T[14], ZoomDirection::Out, 13},
        {"nearest between T(6) and T(7), nearer T(7)", 90, ZoomDirection::Nearest, 7},
        {"nearest between T(6) and T(7), nearer T(6)", 170, ZoomDirection::Nearest, 6},
        {"nearest at T(9)", T[9], ZoomDirection::Nearest, 9},
        {"nearest below T(14)", 0.01, ZoomDirection::Nearest, 14},
        {"nearest beyond T(0)", 90000, ZoomDirection::Nearest, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZoomStepFor(T, 15, c.scale, c.direction), c.step) << c.what;
}

TEST(ZoomStepForTest, AnEmptyTableGivesStepZero) {
    EXPECT_EQ(ZoomStepFor(T, 0, 100, ZoomDirection::In), 0);
}

} // namespace
