#include "ui/views/CPOINationalView.h"

IMPLEMENT_DYNCREATE(CPOINationalView, CBaseView)
