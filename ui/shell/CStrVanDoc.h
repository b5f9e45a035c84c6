#pragma once
// The program's only document: it owns what outlives a screen. The navigation library
// facade, the preference sections of "prefs.ini", the language resource library, the
// device's companion library (bound only at its system folder's full path), the route
// manager, the selected, last and home targets, the recent and favourite storages, the
// skin style, the power-status and ambient-light threads, and the state screens hand to
// each other. Views and dialogs call its services on the main thread.

#include "framework/core/ConnectionList.h"
#include "framework/core/IntfPtr.h"
#include "framework/core/WorkerThread.h"
#include "navlib/NavLibCore.h"
#include "platform/mfc/CDocument.h"
#include "platform/modules/Commod02Library.h"
#include "platform/modules/Modules.h"
#include "ui/controls/CSkinStyle.h"
#include "ui/controls/IShellServices.h"
#include "ui/shell/AutomodeSection.h"
#include "ui/shell/CStandardT9ValuesSection.h"
#include "ui/shell/DemomodeSection.h"
#include "ui/shell/DisplaySection.h"
#include "ui/shell/DriverlogSection.h"
#include "ui/shell/FormatSection.h"
#include "ui/shell/GpsSection.h"
#include "ui/shell/MapviewSection.h"
#include "ui/shell/PowerStatusEvent.h"
#include "ui/shell/RadiomuteSection.h"
#include "ui/shell/RouteInfoSection.h"
#include "ui/shell/RoutingOptionsSection.h"
#include "ui/shell/RoutingSection.h"
#include "ui/shell/SignpostinfoSection.h"
#include "ui/shell/SpeedrestrictionSection.h"
#include "ui/shell/StrVanSection.h"
#include "ui/shell/TimeZoneSection.h"
#include "ui/shell/TmcSection.h"
#include "ui/shell/VolumeSection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CWaitCursor;
class CWnd;
struct StoredTargetChoice;

class CStrVanDoc : public CDocument, public IShellServices {
    DECLARE_DYNCREATE(CStrVanDoc)

public:
    CStrVanDoc();
    ~CStrVanDoc() override;

    BOOL OnNewDocument() override;
    void OnCloseDocument() override;

    // The document from its construction to its destruction, or null.
    static CStrVanDoc* GetCurrent();

    // The language resource library and language name of a language index; false for an
    // index not in the table.
    static bool GetLanguageFiles(int index, std::wstring& library, std::wstring& language);
    int LanguageIndex() const { return languageIndex_; }
    const std::wstring& LanguageName() const { return languageName_; }
    const std::wstring& LanguageLibrary() const { return languageLibrary_; }
    // The favourites file for the [StrVan] favoritespath text: that folder's
    // "favorites.txt" when it names an existing file or folder, else the user
    // configuration folder's.
    static std::wstring FavoritesFile(const std::wstring& favoritesPath,
                                      const std::wstring& userConfigFolder);

    // How the document makes its facade (CreateNavLibCore unless set; null restores it).
    using NavLibFactory = std::function<void(NavLibCorePtr&, const std::uint32_t*)>;
    static void SetNavLibFactory(NavLibFactory factory);
    static constexpr std::uint32_t kBlockCacheKB = 1024;
    const NavLibCorePtr& GetNavLibCore() const { return core_; }
    // Answers the facade's folder-query event: code 4 gets the user configuration folder,
    // every other code the empty text. Runs on the firing thread; touches no state.
    void OnFolderQuery(NavLibCore::Notification query);
    vexo::ConnectionList& GetConnectionList() { return connections_; }

    // A handed-over command line: true when it is a stored-target line whose place is found
    // on the map and is now the selected target; otherwise language text 110 is shown.
    bool HandleCommandLine(const std::wstring& text);
    // Asks the driver which candidate the handed-over target means, while the record is
    // placed on the map (the record's choice event); out index -1 for none.
    void ShowMultiResultPopup(StoredTargetChoice* const& question);
    const std::wstring& LastCommandLine() const { return commandLine_; }
    // Whether the selected target carries a point of interest.
    bool SelectedTargetHasPOI() const;
    // Stops the route guidance when it runs.
    void StopNavigation();
    void ClearCaches();
    // The screen changed shape: every view and dialog reads its layout again (update hint 2).
    void ReloadLayout() { SendHint(2); }

    bool IsCompanionBound() const { return companionBound_; }
    // The companion library's external paint function; null unless the library is bound.
    Commod02::StartExternalPaintNowFn GetExternalPaintFunction() const {
        return companionBound_ ? externalPaint_ : nullptr;
    }

    // IShellServices.
    // Restarts the map view's demonstration timer (when it runs).
    void RestartDemoTimer() override;
    HINSTANCE GetLanguageModule() override { return language_; }

    // --- Targets ---
    vexo::IntfPtr<RouteManagerImpl> GetRouteManager() const { return routeManager_; }
    vexo::IntfPtr<TargetImpl> GetSelectedTarget() const { return selectedTarget_; }
    // Keeps a copy; the handle passed is released.
    void SetSelectedTarget(vexo::IntfPtr<TargetImpl>& target);
    // Made on the first call, filled from [StrVan] lasttarget.
    vexo::IntfPtr<TargetImpl> GetLastTarget();
    void ResetTargets();
    void SetHomeTarget(vexo::IntfPtr<StoredTargetRecord>& record);
    vexo::IntfPtr<StoredTargetRecord> GetHomeTarget() const { return homeTarget_; }
    // Adds the target to the recent targets, replacing an entry of the same name or place;
    // true when it was added.
    bool AddRecentTarget(vexo::IntfPtr<TargetImpl>& target);
    bool StoreTargetAsFavorite(vexo::IntfPtr<TargetImpl>& target, CWnd* parent);
    bool ShowStoreTargetPopup(vexo::IntfPtr<StoredTargetRecord>& record, CWnd* parent);
    vexo::IntfPtr<TargetStorageImpl> GetRecentTargets() const { return recentTargets_; }
    vexo::IntfPtr<TargetStorageImpl> GetFavorites() const { return favorites_; }
    const std::wstring& FavoritesPath() const { return favoritesFile_; }
    static constexpr int kRecentCapacity = 30;

    // --- Volume: the [volume] level 0 to 100; muting sets only the device's volume. ---
    // -1 takes the stored level; a level outside 0 to 100 is refused.
    bool SetVolume(int level);
    void VolumeUp();
    void VolumeDown();
    void Mute();
    void Unmute();
    bool IsMuted();
    static constexpr int kVolumeStep = 10;

    // --- Preferences ---
    void ReloadPreferences(bool applyGps);
    void ApplySettings();
    void ApplySettingsAndNotify();

    // --- Map, language, sound packs, country ---
    bool OpenMap(const std::wstring& name);
    int GetLanguage() const { return languageIndex_; }
    void SetLanguage(int index);
    std::vector<int> ListSoundPackLanguages() const;
    int GetLastCountry();
    std::uint16_t GetLastFederalState();
    // The country and federal state cache takes the driver's choice (marked known).
    void SetLastCountry(int country);
    void SetLastFederalState(std::uint16_t state);

    // --- Power status and ambient light ---
    // 1 + the driver's setting; 0 when "PWM1:" cannot be opened.
    DWORD GetBacklightLevel();
    // Sends level - 1; a level above 8 is refused. The driver call's result, 0 without it.
    DWORD SetBacklightLevel(DWORD level);
    void SetBacklightForMode(const DisplaySection& display, bool night);
    void RememberStartBacklight(DisplaySection& display);
    void SetChangeBrightness(int value) { display.changeBrightness = value; }
    PowerStatusEvent& GetPowerStatusEvent() { return powerStatus_; }
    // How the threads pause between rounds: waits on the stop event with the time-out
    // unless set (tests pace the threads with it; null restores the default). Answers
    // whether the thread is to stop.
    using RoundPause = std::function<bool(HANDLE stop, DWORD milliseconds)>;
    static void SetRoundPause(RoundPause pause);
    static constexpr DWORD kPowerRoundMs = 1000;
    static constexpr DWORD kLightRoundMs = 500;
    static constexpr DWORD kBacklightLevels = 8;
    // Whether the threads run (they start at the end of the new-document step).
    bool ThreadsRunning() const { return powerThread_.thread != nullptr; }

    // The preference sections of "prefs.ini", as the screens read them.
    StrVanSection strVan;
    DisplaySection display;
    MapviewSection mapview;
    RouteInfoSection routeInfo;
    SpeedrestrictionSection speedRestriction;
    SignpostinfoSection signpostInfo;
    DriverlogSection driverLog;
    RoutingSection routing;
    FormatSection format;
    GpsSection gps;
    TmcSection tmc;
    AutomodeSection automode;
    VolumeSection volume;
    RadiomuteSection radioMute;
    DemomodeSection demoMode;
    CStandardT9ValuesSection t9Values;
    RoutingOptionsSection routingOptions;
    RoutingOptionsSection routingOptionsEdit;
    TimeZoneSection timeZone;
    const std::wstring& SettingsPath() const { return settingsPath_; }
    CSkinStyle* GetSkinStyle() const { return skinStyle_.get(); }

    // --- Destination-entry state, read and written by the screens directly ---
    std::int32_t routePlanning = 0;
    std::int32_t savedRoutePlanning = 0;
    std::int32_t destinationPurpose = 0;
    std::int32_t mapDisplayRequest = 0;

    // --- Demonstration drive ---
    // Replays the demo drive along the demo route, on the demo map or on the open US map
    // (a city "Boston" in country 49). A missing map, route or recording, no valid fix
    // within kDemoFixWaitMs or a route that cannot be calculated leave no demo running and
    // the map open before open again.
    void StartDemo();
    // Ends the demo drive: the receiver as configured, the map and its area as before.
    void StopDemo();
    static constexpr DWORD kDemoFixWaitMs = 30000;
    static constexpr DWORD kDemoPollMs = 100;
    static constexpr float kDemoReplayRate = 3.0F;
    static constexpr std::uint32_t kUsCountry = 49;
    // How the demo start pauses between its looks at the fix: Sleep unless set (tests
    // advance their clock with it; null restores the default).
    using DemoPause = std::function<void(DWORD milliseconds)>;
    static void SetDemoPause(DemoPause pause);

    // --- Demo state ---
    bool demoRunning = false;
    std::wstring demoSavedMap;
    std::wstring demoSavedArea;

private:
    void BindCompanionLibrary();
    void FreeCompanionLibrary();
    void LoadLanguage();
    void SetUsFlags();
    void LoadSkin();
    void MakeStorages();
    void StartThreads();
    void StopThreads();
    void SendHint(int hint);

    static DWORD WINAPI PowerStatusThread(LPVOID document);
    static DWORD WINAPI AmbientLightThread(LPVOID document);
    void AmbientLightRound();
    bool Pause(HANDLE stop, DWORD milliseconds);
    bool WaitForDemoFix(GPSManagerImpl& gps);
    void ReopenDemoSavedMap();

    NavLibCorePtr core_;
    vexo::ConnectionList connections_;
    int languageIndex_ = 2;
    int soundLanguage_ = 0;
    std::wstring languageName_;
    std::wstring languageLibrary_;
    std::wstring settingsPath_;
    HMODULE language_ = nullptr;
    HMODULE companion_ = nullptr;
    bool companionBound_ = false;
    int (*exitCompanion_)() = nullptr;
    Commod02::StartExternalPaintNowFn externalPaint_ = nullptr;
    std::wstring commandLine_;
    vexo::IntfPtr<StoredTargetRecord> commandLineRecord_; // while a command line is placed
    CWaitCursor* commandLineWait_ = nullptr;              // while the map data is searched for it

    vexo::IntfPtr<RouteManagerImpl> routeManager_;
    vexo::IntfPtr<TargetImpl> selectedTarget_;
    vexo::IntfPtr<TargetImpl> lastTarget_;
    bool lastTargetMade_ = false;
    vexo::IntfPtr<TargetStorageImpl> favorites_;
    vexo::IntfPtr<TargetStorageImpl> recentTargets_;
    vexo::IntfPtr<StoredTargetRecord> homeTarget_;
    vexo::IntfPtr<StoredTargetRecord> lastTargetRecord_;
    std::wstring favoritesFile_;
    std::unique_ptr<CSkinStyle> skinStyle_;

    int countryIndex_ = 0;
    bool countryKnown_ = false;
    std::uint16_t federalState_ = 0;
    bool federalStateKnown_ = false;

    PowerStatusEvent powerStatus_;
    WorkerThread powerThread_;
    WorkerThread lightThread_;
};
