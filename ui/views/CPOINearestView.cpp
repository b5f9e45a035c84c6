#include "ui/views/CPOINearestView.h"

IMPLEMENT_DYNCREATE(CPOINearestView, CBaseView)
