#pragma once
// The screen the driver sees while driving: the map control's window fills it, and over it
// lie the guidance panes (next manoeuvre, distances and times, signpost, streets, junction
// pictures, compass bar), the zoom strip, seven tool buttons and the shared title-bar
// controls. The document's template makes it once; it lives as long as the program and
// every other view returns to it.
//
// Library events reach the handlers on library threads. Those handlers only copy values
// into the panes (each pane has its own lock) and post private messages to the view's
// window; every show, hide, Refresh and repaint happens on the user-interface thread.
//
// Sources: CMapView.cpp (screen and controls), CMapViewEvents.cpp (library events),
// CMapViewGuidance.cpp (guidance), CMapViewScroll.cpp (scroll mode and map interaction),
// CMapViewDrawing.cpp (drawing over the map), CMapViewTraffic.cpp (traffic collision
// handshake), CMapViewDemo.cpp (demo timer, start-up dialogs), CMapViewSimulation.cpp (route
// simulation).

#include "framework/core/ConnectionList.h"
#include "framework/core/CountedCriticalSection.h"
#include "framework/core/DelayedCallTimer.h"
#include "framework/gdi/MaskedBitmap.h"
#include "guidance/AdviceSentence.h"
#include "navlib/GPSManagerImpl.h"
#include "navlib/MapControlImpl.h"
#include "navlib/RouteManagerImpl.h"
#include "navlib/RoutingImpl.h"
#include "navlib/SchematicViewDrawerImpl.h"
#include "navlib/TMCManagerImpl.h"
#include "navlib/records/AdviceInfo.h"
#include "navlib/records/GPSInfo.h"
#include "traffic/TMCMessage.h"
#include "ui/controls/CCaptionPicture.h"
#include "ui/controls/CCompassPicture.h"
#include "ui/controls/CLargeTextPicture.h"
#include "ui/controls/CMapButton.h"
#include "ui/controls/CRouteInfoPicture.h"
#include "ui/controls/CSignpostPicture.h"
#include "ui/controls/CTurnDistancePicture.h"
#include "ui/controls/CZoomIndicator.h"
#include "ui/controls/SkinBitmap.h"
#include "ui/views/CBaseView.h"
#include "ui/views/ExternalPaintRecord.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>

// 0 follow mode, 1 scroll mode. Only CMapView::SetScrollMode writes it; the map view's own
// operations read it, PaintCrosshair among them (also on the map's animation threads).
extern std::atomic<std::uint8_t> g_scrollMode;

// Draws the crosshair of scroll mode round (160, 139); nothing in follow mode. Free, so
// that the map window's zoom and drag stages can call it on each frame.
void PaintCrosshair(HDC dc);

class CMapView : public CBaseView {
    DECLARE_DYNCREATE(CMapView)

public:
    // Private messages of the view's window.
    static constexpr UINT kCollisionDialog = WM_USER + 5;
    static constexpr UINT kRouteCalculationStarted = WM_USER + 6;
    static constexpr UINT kRecalculateRoute = WM_USER + 7;
    static constexpr UINT kNavigationState = WM_USER + 9;
    static constexpr UINT kRefresh = WM_USER + 22;
    static constexpr UINT kStartDemo = WM_USER + 23;
    static constexpr UINT kStartupDialogs = WM_USER + 24;
    static constexpr UINT kGetOverlayPainter = WM_USER + 25;
    static constexpr UINT kBigUpdate = WM_USER + 26;
    static constexpr UINT kRepaintChild = WM_USER + 27;
    // Posted by library threads: ShowSignpost (wParam: want) and the junction pictures'
    // availability (wParam: the schematic event's word) on the user-interface thread.
    static constexpr UINT kShowSignpost = WM_USER + 28;
    static constexpr UINT kSchematicState = WM_USER + 29;

    // Control ids of the tool buttons and the panes.
    static constexpr UINT kNorthId = 1071;
    static constexpr UINT kCenterId = 1072;
    static constexpr UINT kScrollModeId = 1073;
    static constexpr UINT kCloseToolsId = 1075;
    static constexpr UINT kZoomInId = 1076;
    static constexpr UINT kZoomOutId = 1077;
    static constexpr UINT kScrollSelectId = 1078;
    static constexpr UINT kFromStreetId = 2001;
    static constexpr UINT kToStreetId = 2002;
    static constexpr UINT kSchematicId = 2003;
    static constexpr UINT kSecondSchematicId = 2004;
    static constexpr UINT kDistanceId = 2005;
    static constexpr UINT kNextInfoId = 2006;
    static constexpr UINT kRouteInfoId = 2007;
    static constexpr UINT kInfoBarId = 2008;
    static constexpr UINT kZoomIndicatorId = 2009;
    static constexpr UINT kSignpostId = 2010;

    static constexpr const wchar_t* kLayoutFile = L"mapviewlt.ini";
    static constexpr UINT kExitWordText = 298;
    static constexpr UINT kFlagBitmapResource = 143;
    static constexpr double kMinimumScale = 0.32;
    static constexpr double kMaximumScale = 20179.0;
    static constexpr DWORD kDemoTimeout = 300000;
    static constexpr POINT kCrosshairCentre{160, 139};
    static constexpr COLORREF kNoMapColour = 0x808080;

    CMapView();
    ~CMapView() override;

    // --- Screen and controls ---
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void Refresh() override;
    void OnSkinChanged() override;
    void ApplySkin() override;
    void LoadBackground() override {}
    void OnLanguageChanged(HINSTANCE module) override;
    void OnActivating() override;
    void OnDeactivating() override;
    void Activate(bool active) override;
    void OnMapOpened() override;
    void OnMapClosing() override;
    void OnExternalTarget() override;
    void ToggleFrameMode() override { CBaseView::ToggleFrameMode(); }

    // --- Scroll mode and map interaction ---
    void SetScrollMode(std::uint8_t mode) override;
    void OnHotKeyUp() override;
    void OnHotKeyDown() override;
    void OnHotKeyRight() override;
    void OnHotKeyLeft() override;
    void OnHotKeyReturn() override {}
    void OnHotKeyZoomIn() override;
    void OnHotKeyZoomOut() override;
    void OnHotKeyInfo() override;
    void ReturnToMap() override;
    void GoBack() override;

    // --- Demo timer, start-up dialogs, route simulation ---
    void StartDemoTimer();
    void StopDemoTimer();
    void RestartDemoTimer() override;
    void SimulateRoute();
    // Offers a map when none is open at start-up: the only one, or the choice of several.
    virtual void ChooseStartMap();

    // --- Traffic collision handshake ---
    // The TMC dialog's close (user-interface thread): the messages whose decision the driver
    // changed there are shown while the route is checked against them anew.
    void ShowTmcSummary(const TMCCollisionList& changed);

    // --- Guidance display ---
    void ShowSignpost(std::int32_t want);
    void RepeatAdvice();
    // The street text rules of the guidance panes, case-sensitive.
    static void CutAtTilde(std::wstring& text);
    static void ExpandExitMark(std::wstring& text, const std::wstring& exitWord);
    static void AbbreviateJunctions(std::wstring& text);
    // The compass bar's altitude text; imperial in yards, feet with feet set, miles from
    // 10000 yards ("mi" in the language 21, else "mls").
    static std::wstring AltitudeText(int metres, bool imperial, bool feet, int language);
    // 0 North to 7 NorthWest for a heading in degrees; -1 when (heading + 23) / 45 is no
    // sector of 0 to 8.
    static int CompassSector(int heading);

    // --- Library event handlers (library threads unless told otherwise) ---
    void OnMapChanged(std::uint32_t change);
    void OnSchematicChanged(std::uint16_t state);
    void OnNewAdvice(AdviceSentencePtr advice);
    void OnRouteCalculationStarted(std::uint32_t start);
    void OnRouteCalculationFinished();
    void OnSignpostInfo(const AdviceInfo* info);
    void OnTMCMessageCollision(const TMCCollisionList* list);
    void OnNavigationStateEvent(bool navigating);
    void OnGpsInfo(const GPSInfo* info);
    void OnStopReached();
    // While the view is active (user-interface thread).
    void OnGpsDialogOpening();
    void OnGpsDialogClosed();
    void OnMapPaint(HDC dc);
    // Each shown translucent picture takes the map under it as its background.
    void TakeOverlayBackgrounds(HDC dc);
    void OnMapButtonDown(MapPointerArgs args);
    void OnMapButtonUp(MapPointerArgs args);
    void OnMapPaintCrosshair(HDC dc);
    void OnMapMouseMove(MapPointerArgs args);
    void OnMapScaleChanged(double scale);

    // The zoom step for a scale: in, out, or the nearest.
    enum class ZoomDirection { In, Out, Nearest };
    int ZoomStepFor(double scale, ZoomDirection direction) const;

    // --- Members, in the order of the view's record ---
    CLargeTextPicture m_schematic{L"schematic", CLargeTextPicture::kMain};
    CLargeTextPicture m_secondSchematic{L"schematic2", CLargeTextPicture::kSecond};
    CTurnDistancePicture m_distance{L"distance"};
    CRouteInfoPicture m_nextInfo{L"nextinfo"};
    CRouteInfoPicture m_routeInfo{L"routeinfo"};
    CCaptionPicture m_toStreet{L"to"};
    CCaptionPicture m_fromStreet{L"from"};
    CSignpostPicture m_signpost{L"signpostinfo"};
    std::atomic<std::int32_t> m_signpostWanted{0};
    ExternalPaintRecord m_paintRecord;
    HBITMAP m_screenBitmap = nullptr;
    CCompassPicture m_infoBar{L"infobar"};
    MaskedBitmap m_flagBitmap;
    std::atomic<std::uint8_t> m_specialManoeuvre{0};
    std::atomic<std::uint8_t> m_guidanceActive{0};
    std::uint8_t m_initialised = 0;
    std::uint8_t m_toolsClosed = 0;
    // [CloseTools] PicNormal, PicPressed, [OpenTools] PicNormal, PicPressed.
    std::array<std::wstring, 4> m_closeToolsPictures;
    CZoomIndicator m_zoomIndicator{L"zoomwin"};
    std::uint16_t m_zoomStep = 0;
    std::uint16_t m_zoomStepCount = 15;
    std::wstring m_exitWord;
    TMCCollisionEntry* m_currentCollision = nullptr;
    TMCCollisionList m_collisions;
    std::atomic<std::int32_t> m_answer{-1};
    HANDLE m_answerEvent = nullptr;
    SkinBitmapPtr m_sidebarBitmap;
    std::atomic<std::int32_t> m_lastFixState{0};
    DelayedCallTimer m_demoTimer;
    std::atomic<std::uint8_t> m_demoTimerRunning{0};
    std::atomic<std::uint8_t> m_routeCalculating{0};
    CountedCriticalSection m_lock;
    CMapButton m_scrollModeButton{L"scrollmode"};
    CMapButton m_zoomOutButton{L"zoomout"};
    CMapButton m_zoomInButton{L"zoomin"};
    CMapButton m_northButton{L"north"};
    CMapButton m_centerButton{L"center"};
    CMapButton m_closeToolsButton{L"closetools"};
    CMapButton m_scrollSelectButton{L"scrollselect"};

    // The connections of the library events whose target is this view.
    vexo::ConnectionList& GetConnectionList() { return connections_; }

protected:
    void OnDraw(CDC* dc) override;
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // The managers, reached anew through the facade each time (empty without one).
    vexo::IntfPtr<MapControlImpl> Map() const;
    vexo::IntfPtr<RoutingImpl> Routing(bool create) const;
    vexo::IntfPtr<GPSManagerImpl> Gps() const;
    vexo::IntfPtr<SchematicViewDrawerImpl> Drawer() const;
    bool IsNavigating() const;

    // The program's flag picture (bitmap resource 143); the caller deletes it.
    static HBITMAP LoadFlagPicture();

    // Screen and controls.
    void CreatePanes();
    void CreateToolButtons();
    void ConnectLibraryEvents();
    void DisconnectLibraryEvents();
    void OnCloseTools();
    void ShowPane(CWnd& pane, bool show);
    void ApplySchematicState(std::uint16_t state);
    // WM_USER+28: the signpost record taken over (with want set), then ShowSignpost.
    void ApplySignpost(std::int32_t want);
    // Posts WM_USER+27 for the window (nothing when it has none).
    void PostRepaint(const CWnd& window);

    // Private messages.
    // kind 1: the question of the handshake's request sequence; kind 2: the summary, of the
    // handshake (sequence not 0) or of the TMC dialog (sequence 0).
    void OnCollisionDialog(WPARAM kind, LPARAM sequence);
    void OnRouteCalculationStartedUI();
    void OnRecalculateRoute();
    void OnNavigationState(WPARAM ended);
    DWORD OnDemoTimer();
    void OnStartDemo();
    void OnStartupDialogs();
    LRESULT OnGetOverlayPainter(WPARAM painter);
    void OnBigUpdate();
    void OnRepaintChild(WPARAM window);

    // Scroll mode and map interaction.
    void SetReferencePoint();
    void OnNorthButton();
    void OnCenterButton();
    void OnScrollModeButton();
    void OnZoomInButton();
    void OnZoomOutButton();
    void OnScrollSelect();
    void PlaceActions(TargetHandle target);
    void OnLButtonUp(int x, int y);

    // Drawing over the map.
    void DrawRouteFlags(CDC& dc);

    // Traffic collision handshake (CMapViewTraffic.cpp).
    vexo::IntfPtr<TMCManagerImpl> Tmc() const;
    void ConnectTrafficEvents();
    // Ends a wait of the TMC thread first, then disconnects.
    void DisconnectTrafficEvents();
    // Posts the request and waits for its answer, the view's close or the manager's
    // shutdown; false (not accepted) for the latter two.
    bool AwaitAnswer(WPARAM kind, HANDLE shutdown, std::int32_t& answer);
    void RunSummary(const TMCCollisionList& entries);
    // Guards m_collisions, m_currentCollision, the sequences and the dialog's summary.
    std::mutex collisionLock_;
    std::uint32_t lastSequence_ = 0;
    std::uint32_t pendingSequence_ = 0;
    std::uint32_t answeredSequence_ = 0;
    TMCCollisionList dialogSummary_;
    std::atomic<bool> trafficClosing_{false};
    bool trafficConnected_ = false;
    // What the library-thread handlers read of the document, copied under m_lock on the
    // user-interface thread, where the document changes and closes.
    struct DocumentState {
        bool companionBound = false;
        bool driveOver = false;
        int language = 0;
        vexo::IntfPtr<RouteManagerImpl> route;
    };
    void CopyDocumentState();
    DocumentState documentState_;
    // The signpost event's record, under m_lock until the user-interface thread shows it.
    AdviceInfo pendingSignpost_;

    vexo::ConnectionList connections_;
    bool libraryConnected_ = false;
    bool activeConnected_ = false;
    // Where this view's GPS dialog handlers sit in the shared gps control's lists.
    std::size_t beforeDialogSlot_ = 0;
    std::size_t afterDialogSlot_ = 0;
};
