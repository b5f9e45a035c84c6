#include "ui/views/CPOIOtherView.h"

IMPLEMENT_DYNCREATE(CPOIOtherView, CBaseView)
