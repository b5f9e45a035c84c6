// Polygon, line and dot drawing of RGB565 bitmaps.

#include "extcomp/egml/comps/egml/code/detail/egml_report.h"
#include "extcomp/egml/comps/egml/code/egml_pocket/egml_pocket_bitmap565.h"

namespace {
constexpr char reportSource[] = "egml_polydraw";
}

void eGML_Bitmap565::DrawLine(const eGML_Vector2&, const eGML_Vector2&, std::uint32_t,
                              std::uint32_t, eGML_Fixed, eGML_Fixed) {
    EGML_ERROR("DrawLine not implemented");
}

void eGML_Bitmap565::DrawPolygon(const eGML_Vector2*, std::uint32_t, std::uint32_t, std::uint32_t) {
    EGML_ERROR("DrawPolygon not implemented");
}

void eGML_Bitmap565::DrawDot(eGML_Fixed, eGML_Fixed, eGML_Fixed, std::uint32_t, std::uint32_t) {
    EGML_ERROR("DrawDot not implemented");
}

void eGML_Bitmap565::DrawPolygonEx(const void*, std::uint32_t, std::uint32_t, std::uint32_t,
                                   std::uint32_t) {}
