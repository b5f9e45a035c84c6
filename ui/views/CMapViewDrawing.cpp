// Drawing over the map. Placeholders until that half is built: nothing is drawn.
#include "ui/views/CMapView.h"

void PaintCrosshair(HDC dc) {
    (void)dc;
}

HBITMAP CMapView::LoadFlagPicture() {
    return nullptr;
}

void CMapView::OnMapPaint(HDC dc) {
    (void)dc;
}

void CMapView::OnMapPaintCrosshair(HDC dc) {
    PaintCrosshair(dc);
}

void CMapView::DrawRouteFlags(CDC& dc) {
    (void)dc;
}

LRESULT CMapView::OnGetOverlayPainter(WPARAM painter) {
    (void)painter;
    return 0;
}
