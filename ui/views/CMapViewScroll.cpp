// Scroll mode and map interaction of the map view. Placeholders until that half is built:
// the mode is stored and the screen refreshed, nothing else.
#include "ui/views/CMapView.h"

void CMapView::SetScrollMode(std::uint8_t mode) {
    g_scrollMode = mode;
    Refresh();
}

void CMapView::OnHotKeyUp() {}
void CMapView::OnHotKeyDown() {}
void CMapView::OnHotKeyRight() {}
void CMapView::OnHotKeyLeft() {}
void CMapView::OnHotKeyZoomIn() {}
void CMapView::OnHotKeyZoomOut() {}
void CMapView::OnHotKeyInfo() {}
void CMapView::GoBack() {}

int CMapView::ZoomStepFor(double scale, ZoomDirection direction) const {
    (void)scale;
    (void)direction;
    return m_zoomStep;
}

void CMapView::SetReferencePoint() {}
void CMapView::OnNorthButton() {}
void CMapView::OnCenterButton() {}
void CMapView::OnScrollModeButton() {}
void CMapView::OnZoomInButton() {}
void CMapView::OnZoomOutButton() {}
void CMapView::OnScrollSelect() {}
void CMapView::PlaceActions(TargetHandle target) {
    (void)target;
}
void CMapView::OnLButtonUp(int x, int y) {
    (void)x;
    (void)y;
}
void CMapView::OnMapButtonDown(MapPointerArgs args) {
    (void)args;
}
void CMapView::OnMapButtonUp(MapPointerArgs args) {
    (void)args;
}
void CMapView::OnMapMouseMove(MapPointerArgs args) {
    (void)args;
}
void CMapView::OnMapScaleChanged(double scale) {
    (void)scale;
}
