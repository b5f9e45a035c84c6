#include "ui/views/CRouteManagerView.h"

IMPLEMENT_DYNCREATE(CRouteManagerView, CBaseView)
