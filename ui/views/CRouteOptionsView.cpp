#include "ui/views/CRouteOptionsView.h"

IMPLEMENT_DYNCREATE(CRouteOptionsView, CBaseView)
