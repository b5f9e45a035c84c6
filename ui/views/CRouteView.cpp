#include "ui/views/CRouteView.h"

IMPLEMENT_DYNCREATE(CRouteView, CBaseView)
