#include "ui/views/CTargetView.h"

IMPLEMENT_DYNCREATE(CTargetView, CBaseView)
