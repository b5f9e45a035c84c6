#include "ui/views/CNewDestView.h"

IMPLEMENT_DYNCREATE(CNewDestView, CBaseView)
