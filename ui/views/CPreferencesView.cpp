#include "ui/views/CPreferencesView.h"

IMPLEMENT_DYNCREATE(CPreferencesView, CBaseView)
