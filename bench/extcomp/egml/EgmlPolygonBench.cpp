// Polygon fills of eGML, solid and anti-aliased, beside cairo filling the same polygons on
// an RGB16_565 surface of the same size: boxes of 8 x 8 to 256 x 256 pixels, 10 to 40
// vertices, on a 480 x 272 display.
#include "bench/extcomp/egml/BenchBaseline.h"
#include "extcomp/egml/comps/egml/code/egml.h"
#include "extcomp/egml/comps/egml/code/egml_polydraw.h"
#include "extcomp/egml/comps/egml/code/egml_screen.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int Width = 480;
constexpr int Height = 272;

// A simple polygon in a size x size box: vertices at increasing angles around the box's
// centre with random radii, as the outlines of map areas are.
std::vector<eGML_Vector2> MakePolygon(int size, int vertices, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> radius(0.55, 1.0);
    const double pi = std::acos(-1.0);
    const int box = std::min(size, Height - 20);
    const double cx = 10 + (seed * 37 % std::max(1, Width - box - 20)) + box / 2.0;
    const double cy = 10 + (seed * 53 % std::max(1, Height - box - 20)) + box / 2.0;
    const double half = box / 2.0;
    std::vector<eGML_Vector2> points;
    for (int i = 0; i < vertices; ++i) {
        const double angle = 2 * pi * i / vertices;
        const double r = half * radius(random);
        points.push_back({static_cast<eGML_Fixed>((cx + r * std::cos(angle)) * 65536),
                          static_cast<eGML_Fixed>((cy + r * std::sin(angle)) * 65536)});
    }
    return points;
}

void BM_PolygonFill(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const int vertices = static_cast<int>(state.range(1));
    const bool antiAliased = state.range(2) != 0;

    eGML_Instance* instance = eGML_GetInstance();
    std::vector<std::uint16_t> egmlPixels(Width * Height);
    void* const buffers[1] = {egmlPixels.data()};
    eGML_Screen* screen =
        instance->CreateScreenOverBuffers(eGML_FormatRGB565, Width, Height, 1, buffers, true);
    eGML_Bitmap* target = screen->GetDrawBuffer();

    std::vector<std::uint16_t> cairoPixels(Width * Height);
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(cairoPixels.data()),
                                            CAIRO_FORMAT_RGB16_565, Width, Height, Width * 2);
    cairo_t* cr = cairo_create(surface);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_antialias(cr, antiAliased ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(cr, 0.8, 0.4, 0.1);

    std::vector<std::vector<eGML_Vector2>> polygons;
    for (unsigned seed = 1; seed <= 16; ++seed)
        polygons.push_back(MakePolygon(size, vertices, seed));
    const std::uint32_t flags = antiAliased ? eGML_PolyAntiAlias : 0;
    const std::uint32_t colour = target->MakeColor(204, 102, 25);
    std::size_t next = 0, nextBaseline = 0;
    const double area =
        static_cast<double>(std::min(size, Height - 20)) * std::min(size, Height - 20);

    egml_bench::RunAgainstBaseline(
        state, area,
        [&] {
            const auto& p = polygons[next++ % polygons.size()];
            target->DrawPolygon(p.data(), static_cast<std::uint32_t>(p.size()), colour, flags);
            benchmark::ClobberMemory();
        },
        [&] {
            const auto& p = polygons[nextBaseline++ % polygons.size()];
            cairo_new_path(cr);
            cairo_move_to(cr, p[0].x / 65536.0, p[0].y / 65536.0);
            for (std::size_t i = 1; i < p.size(); ++i)
                cairo_line_to(cr, p[i].x / 65536.0, p[i].y / 65536.0);
            cairo_close_path(cr);
            cairo_fill(cr);
            cairo_surface_flush(surface);
            benchmark::ClobberMemory();
        });

    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    screen->Release();
    eGML_ReleaseInstance();
}
BENCHMARK(BM_PolygonFill)
    ->ArgNames({"size", "vertices", "aa"})
    ->ArgsProduct({{8, 16, 32, 64, 256}, {10, 40}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
