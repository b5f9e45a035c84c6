#include "ui/views/CBaseView.h"

#include "platform/mfc/CDC.h"
#include "ui/views/CAdressView.h"
#include "ui/views/CMainMenuView.h"
#include "ui/views/CMapView.h"
#include "ui/views/CNewDestView.h"
#include "ui/views/CPOIMainView.h"
#include "ui/views/CPOINationalView.h"
#include "ui/views/CPOINearestView.h"
#include "ui/views/CPOIOtherView.h"
#include "ui/views/CPreferencesView.h"
#include "ui/views/CRouteManagerView.h"
#include "ui/views/CRouteOptionsView.h"
#include "ui/views/CRouteView.h"
#include "ui/views/CTargetView.h"

IMPLEMENT_DYNAMIC(CBaseView, CView)

void CBaseView::OnInitialUpdate() {
    ++initialUpdates_;
    CView::OnInitialUpdate();
}

void CBaseView::OnDraw(CDC* dc) {
    RECT rect{};
    GetClientRect(&rect);
    dc->FillSolidRect(rect, RGB(0xF2, 0xEF, 0xE6));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0x20, 0x30, 0x40));
    dc->DrawText(CString(Caption()), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CBaseView::RegisterViewClasses() {
    ShellViewClasses::Register(ShellView::Map, RUNTIME_CLASS(CMapView));
    ShellViewClasses::Register(ShellView::MainMenu, RUNTIME_CLASS(CMainMenuView));
    ShellViewClasses::Register(ShellView::Target, RUNTIME_CLASS(CTargetView));
    ShellViewClasses::Register(ShellView::RouteManager, RUNTIME_CLASS(CRouteManagerView));
    ShellViewClasses::Register(ShellView::Route, RUNTIME_CLASS(CRouteView));
    ShellViewClasses::Register(ShellView::NewDest, RUNTIME_CLASS(CNewDestView));
    ShellViewClasses::Register(ShellView::Adress, RUNTIME_CLASS(CAdressView));
    ShellViewClasses::Register(ShellView::RouteOptions, RUNTIME_CLASS(CRouteOptionsView));
    ShellViewClasses::Register(ShellView::POIMain, RUNTIME_CLASS(CPOIMainView));
    ShellViewClasses::Register(ShellView::POINational, RUNTIME_CLASS(CPOINationalView));
    ShellViewClasses::Register(ShellView::POINearest, RUNTIME_CLASS(CPOINearestView));
    ShellViewClasses::Register(ShellView::POIOther, RUNTIME_CLASS(CPOIOtherView));
    ShellViewClasses::Register(ShellView::Preferences, RUNTIME_CLASS(CPreferencesView));
}
