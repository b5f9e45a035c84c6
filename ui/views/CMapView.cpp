#include "ui/views/CMapView.h"

IMPLEMENT_DYNCREATE(CMapView, CBaseView)
