// The document's demonstration drive and the navigation services the frame calls.

#include "navlib/AdressSearchImpl.h"
#include "navlib/GPSManagerImpl.h"
#include "navlib/MapControlImpl.h"
#include "navlib/RouteManagerImpl.h"
#include "navlib/RoutingImpl.h"
#include "navlib/TargetImpl.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "platform/mfc/CWinApp.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/shell/ShellViewClasses.h"

#include <mutex>

namespace {

std::mutex pauseLock;
CStrVanDoc::DemoPause demoPause;

void PauseDemo(DWORD milliseconds) {
    CStrVanDoc::DemoPause pause;
    {
        std::lock_guard<std::mutex> guard(pauseLock);
        pause = demoPause;
    }
    if (pause)
        pause(milliseconds);
    else
        Sleep(milliseconds);
}

bool FileExists(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

CMainFrame* MainFrame() {
    CWinApp* app = AfxGetApp();
    return app != nullptr ? dynamic_cast<CMainFrame*>(app->m_pMainWnd) : nullptr;
}

} // namespace

void CStrVanDoc::SetDemoPause(DemoPause pause) {
    std::lock_guard<std::mutex> guard(pauseLock);
    demoPause = std::move(pause);
}

bool CStrVanDoc::SelectedTargetHasPOI() const {
    return selectedTarget_ && selectedTarget_->hasMapPoi();
}

void CStrVanDoc::StopNavigation() {
    if (core_.IsEmpty())
        return;
    vexo::IntfPtr<RoutingImpl> routing;
    core_->getRouting(routing, false);
    if (routing && routing->isNavigating())
        routing->stopNavigation();
}

// Polls the fix every kDemoPollMs, painting meanwhile, for at most kDemoFixWaitMs.
bool CStrVanDoc::WaitForDemoFix(GPSManagerImpl& gps) {
    const DWORD start = GetTickCount();
    while (!gps.hasValidFix()) {
        if (GetTickCount() - start >= kDemoFixWaitMs)
            return false;
        MSG message{};
        while (PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // The program is ending: the quit is left for the main loop.
                PostQuitMessage(static_cast<int>(message.wParam));
                return false;
            }
            DispatchMessageW(&message);
        }
        PauseDemo(kDemoPollMs);
    }
    return true;
}

void CStrVanDoc::ReopenDemoSavedMap() {
    if (!demoSavedMap.empty())
        OpenMap(demoSavedMap);
}

void CStrVanDoc::StartDemo() {
    if (core_.IsEmpty())
        return;
    CWaitCursor wait;
    bool us = false;
    if (core_->isMapOpen()) {
        vexo::IntfPtr<AdressSearchImpl> search;
        core_->getAdressSearch(search, true);
        if (search) {
            search->setCountry(kUsCountry);
            us = search->findCity(L"Boston");
        }
    }
    core_->getOpenMapName(demoSavedMap);
    vexo::IntfPtr<MapControlImpl> map;
    core_->getMapControl(map, false);
    demoSavedArea = map ? map->getViewStateText() : std::wstring();
    StopNavigation();
    vexo::IntfPtr<GPSManagerImpl> gps;
    core_->getGPSManager(gps, true);
    if (gps && gps->isReplaying())
        gps->reapplySettings();

    const std::wstring folder = GetExecutableFolder();
    if (!us && !OpenMap(folder + L"Demo\\Demo.map")) {
        ReopenDemoSavedMap();
        return;
    }
    vexo::IntfPtr<RouteManagerImpl> route;
    core_->RouteManagerFactory(route);
    if (route)
        route->loadRoute(folder + L"Demo", us ? L"DemoUSA.rte" : L"Demo.rte");
    const std::wstring recording = folder + (us ? L"Demo\\DemoUSA.gps" : L"Demo\\Demo.gps");
    if (!route || route->getCount() == 0 || !gps || !FileExists(recording)) {
        ReopenDemoSavedMap();
        return;
    }
    wait.End();
    gps->startReplay(recording);
    gps->setReplaySpeed(kDemoReplayRate);
    CMainFrame* frame = MainFrame();
    IShellView* mapView =
        frame != nullptr ? dynamic_cast<IShellView*>(frame->GetMapView()) : nullptr;
    if (mapView != nullptr)
        mapView->SetScrollMode(0);
    if (frame != nullptr)
        frame->ShowMapView(true, true);
    // Without a fix in time the demo is given up rather than waited for for ever.
    bool started = false;
    if (WaitForDemoFix(*gps) && mapView != nullptr) {
        vexo::IntfPtr<TargetImpl> first;
        route->getTarget(first, 0);
        started = first && mapView->CalculateRouteToSelectedTarget(first);
    }
    if (started) {
        demoRunning = true;
        return;
    }
    gps->reapplySettings();
    ReopenDemoSavedMap();
}

void CStrVanDoc::StopDemo() {
    if (core_.IsEmpty())
        return;
    CWaitCursor wait;
    vexo::IntfPtr<RoutingImpl> routing;
    core_->getRouting(routing, false);
    if (routing)
        routing->stopNavigation();
    vexo::IntfPtr<GPSManagerImpl> gps;
    core_->getGPSManager(gps, false);
    if (gps)
        gps->reapplySettings();
    ReopenDemoSavedMap();
    vexo::IntfPtr<MapControlImpl> map;
    core_->getMapControl(map, false);
    if (map)
        map->setViewStateText(demoSavedArea);
    demoRunning = false;
}

void CStrVanDoc::RestartDemoTimer() {
    CMainFrame* frame = MainFrame();
    if (auto* view = frame != nullptr ? dynamic_cast<IShellView*>(frame->GetMapView()) : nullptr)
        view->RestartDemoTimer();
}
