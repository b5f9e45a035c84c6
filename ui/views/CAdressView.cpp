#include "ui/views/CAdressView.h"

IMPLEMENT_DYNCREATE(CAdressView, CBaseView)
