#include "ui/views/CMainMenuView.h"

IMPLEMENT_DYNCREATE(CMainMenuView, CBaseView)
