#include "ui/views/CPOIMainView.h"

IMPLEMENT_DYNCREATE(CPOIMainView, CBaseView)
