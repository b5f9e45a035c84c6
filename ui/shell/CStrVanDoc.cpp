/*
 * Owns the navigation library facade core_, the preference sections and the targets, and registers
 * itself as the shell services the rest of the program asks. The constructor loads the language
 * library; OnNewDocument then opens the facade, loads and applies the preferences, makes the
 * storages and finally starts two worker threads for power status and ambient light. Views learn
 * of changes through the numbered hints of SendHint. The facade may be empty, so its uses are
 * guarded by core_.IsEmpty(). OnCloseDocument writes the session state back, and the destructor
 * stops the threads before it drops what they read.
 */
#include "ui/shell/CStrVanDoc.h"

#include "framework/config/CProfileManager.h"
#include "navlib/AdressSearchImpl.h"
#include "navlib/GPSManagerImpl.h"
#include "navlib/LogFacilityImpl.h"
#include "navlib/MapControlImpl.h"
#include "navlib/StoredTargetRecord.h"
#include "navlib/TMCManagerImpl.h"
#include "navlib/records/AddressRecord.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "platform/mfc/CWinApp.h"
#include "platform/modules/Commod02Library.h"
#include "platform/power/Power.h"
#include "platform/resources/Resources.h"
#include "platform/user/MessageBox.h"
#include "ui/controls/CKeyGridWnd.h"
#include "ui/controls/CLayoutBitmap.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/controls/CSkinButton.h"
#include "ui/controls/CSkinEdit.h"
#include "ui/controls/CSkinPicture.h"
#include "ui/controls/CSkinStatic.h"
#include "ui/controls/CUnitFormatter.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CStrVanApp.h"
#include "ui/shell/IDocumentDialogs.h"
#include "ui/shell/IDocumentTargets.h"
#include "ui/shell/LanguageFormat.h"

#include <algorithm>
#include <atomic>
#include <cwctype>

IMPLEMENT_DYNCREATE(CStrVanDoc, CDocument)

namespace {

struct Language {
    int index;
    const wchar_t* library;
    const wchar_t* name;
};
// Index 26 shares library and name with 6, and so the T9 section too, but has a sound pack of its
// own in kSoundPacks. The name is more than a label: the constructor builds the T9 section name
// from it, so changing a name here also changes which section is read.
constexpr Language kLanguages[] = {
    {1, L"langENG.dll", L"English"},    {2, L"langGER.dll", L"German"},
    {3, L"langFRE.dll", L"French"},     {4, L"langSPA.dll", L"Spanish"},
    {5, L"langITA.dll", L"Italian"},    {6, L"langDUT.dll", L"Dutch"},
    {26, L"langDUT.dll", L"Dutch"},     {7, L"langPOR.dll", L"Protuguese"},
    {8, L"langSWE.dll", L"Swedish"},    {9, L"langDNK.dll", L"Danish"},
    {10, L"langFIN.dll", L"Finnish"},   {11, L"langNOR.dll", L"Norwegian"},
    {12, L"langCZE.dll", L"Czech"},     {20, L"langGRE.dll", L"Greek"},
    {21, L"langUSE.dll", L"USEnglish"}, {22, L"langUSS.dll", L"USSpanish"},
    {23, L"langTUR.dll", L"Turkish"},   {24, L"langPOL.dll", L"Polish"},
    {25, L"langARA.dll", L"Arabic"},
};

// The sound packs of the "Sound" folder and their language indexes.
struct SoundPack {
    const wchar_t* file;
    int index;
};
// The indexes are those of kLanguages. ListSoundPackLanguages answers them for the files it finds,
// so a pack without an entry here is never offered.
constexpr SoundPack kSoundPacks[] = {
    {L"english_sound.sfs", 1},    {L"german_sound.sfs", 2},     {L"french_sound.sfs", 3},
    {L"spanish_sound.sfs", 4},    {L"italian_sound.sfs", 5},    {L"dutch_sound.sfs", 6},
    {L"portuguese_sound.sfs", 7}, {L"flemish_sound.sfs", 26},   {L"turkish_sound.sfs", 23},
    {L"arabic_sound.sfs", 25},    {L"swedish_sound.sfs", 8},    {L"danish_sound.sfs", 9},
    {L"finnish_sound.sfs", 10},   {L"norwegian_sound.sfs", 11}, {L"czech_sound.sfs", 12},
    {L"greek_sound.sfs", 20},     {L"usenglish_sound.sfs", 21}, {L"usspanish_sound.sfs", 22},
    {L"polish_sound.sfs", 24},
};

// Language texts the document shows.
constexpr UINT kLanguageChangedText = 741;
constexpr UINT kStoreTargetTitle = 759;
// A handed-over command line that names no place on the map.
constexpr UINT kCommandLineNotFound = 110;
// Titles of the choice among several places: a city, a street, a house number.
constexpr UINT kMultiResultTitles[] = {250, 251, 252};
// The guidance language whose distances are given in feet and "mi".
constexpr int kUsEnglish = 21;
// The speed profile kind whose announcements use the second set of advice modes.
constexpr int kSecondAdviceProfile = 12;
constexpr const wchar_t* kNavLibIni = L"NavLib.ini";

// Kept in a function-local static, so it is ready whenever the setter is first called. While it is
// empty, OnNewDocument uses CreateNavLibCore.
CStrVanDoc::NavLibFactory& Factory() {
    static CStrVanDoc::NavLibFactory factory;
    return factory;
}

// Same pattern as Factory: while it is empty, Pause waits on the real stop event.
CStrVanDoc::RoundPause& Pauser() {
    static CStrVanDoc::RoundPause pause;
    return pause;
}

// Atomic, so that the destructor can clear it in one step and only if it still names the object
// being destroyed.
std::atomic<CStrVanDoc*> current{nullptr};

// Compares character by character without regard to case. The size test must come first:
// std::equal takes its length from a alone and would read past the end of a shorter b.
bool SameText(const std::wstring& a, const std::wstring& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

// The message box of the dialogs subsystem, or the platform's with the language text.
void ShowTextBox(UINT textId) {
    if (IDocumentDialogs* dialogs = IDocumentDialogs::Get()) {
        dialogs->MessageBox(nullptr, textId);
        return;
    }
    wchar_t text[512] = {};
    IShellServices* shell = IShellServices::Get();
    LoadStringW(shell != nullptr ? shell->GetLanguageModule() : nullptr, textId, text, 512);
    MessageBoxW(nullptr, text, L"", MB_OK);
}

} // namespace

void CStrVanDoc::SetNavLibFactory(NavLibFactory factory) {
    Factory() = std::move(factory);
}

void CStrVanDoc::SetRoundPause(RoundPause pause) {
    Pauser() = std::move(pause);
}

CStrVanDoc* CStrVanDoc::GetCurrent() {
    return current.load();
}

// The order matters: LoadLanguage fills languageName_, from which the T9 section name is made, and
// the section needs its name and file before Load. The object is published through current and
// IShellServices only after these steps, so nobody who asks for it there meets a document without
// its language.
CStrVanDoc::CStrVanDoc() {
    // The soft input panel stays hidden while the program runs.
    if (HWND sip = FindWindowW(L"SipWndClass", nullptr))
        SetWindowPos(sip, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_HIDEWINDOW);
    settingsPath_ = GetUserConfigFolder() + L"prefs.ini";
    LoadLanguage();
    // The T9 letter groups of the chosen language, one section per language.
    t9Values.SetSectionName(languageName_ + L"T9Values");
    t9Values.SetFile(GetExecutableFolder() + L"T9Values.ini");
    t9Values.Load();
    BindCompanionLibrary();
    current = this;
    IShellServices::Set(this);
    // The power and light threads start once the document is open: they use the facade
    // and the [Display] values.
}

// Withdraws the published pointers first, then joins the threads, because the light thread uses
// core_ and display. Only after that are the skin, the facade connection and the language library
// released.
CStrVanDoc::~CStrVanDoc() {
    CStrVanDoc* self = this;
    // Clears the pointer only if it is still this object; a document made in the meantime stays
    // current.
    current.compare_exchange_strong(self, nullptr);
    if (IShellServices::Get() == this)
        IShellServices::Set(nullptr);
    StopThreads();
    // The controls hold plain pointers to the style this document owns. They are taken back before
    // skinStyle_ is destroyed, but only if the buttons still use this style, so a style set by
    // someone else is left in place.
    if (CSkinButton::GetSkinStyle() == skinStyle_.get() && skinStyle_ != nullptr) {
        CSkinButton::SetSkinStyle(nullptr);
        CSkinEdit::SetSkinStyle(nullptr);
        CSkinStatic::SetSkinStyle(nullptr);
        CSkinPicture::SetSkinStyle(nullptr);
        CLayoutBitmap::SetSkinStyle(nullptr);
        CKeyGridWnd::SetSkinStyle(nullptr);
        if (IDocumentDialogs* dialogs = IDocumentDialogs::Get())
            dialogs->SetSkinStyle(nullptr);
    }
    skinStyle_.reset();
    if (!core_.IsEmpty())
        core_->notificationEvent.disconnect(this);
    if (language_ != nullptr)
        FreeLibrary(language_);
    FreeCompanionLibrary();
}

// Chooses the language library from NavLib.ini in the program folder, with index 2 (German) when
// the key is absent. An index missing from kLanguages, say 13, brings up the warning box and then
// also uses 2.
void CStrVanDoc::LoadLanguage() {
    const std::wstring folder = GetExecutableFolder();
    const std::wstring settings = folder + kNavLibIni;
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(settings, true);
    languageIndex_ = profiles->ReadInt(settings, L"Properties", L"Language", 2);
    profiles->CloseFile(settings);
    if (!GetLanguageFiles(languageIndex_, languageLibrary_, languageName_)) {
        MessageBoxW(nullptr, L"Warning - loading default language dll!", L"", MB_OK);
        languageIndex_ = 2;
        GetLanguageFiles(languageIndex_, languageLibrary_, languageName_);
    }
    const std::wstring path = folder + languageLibrary_;
    language_ = LoadLibraryW(path.c_str());
    if (language_ == nullptr) {
        // The texts then come out empty; the program goes on.
        const long long error = GetLastError();
        std::wstring text;
        LanguageFormat::Format(L"Could not load ressource DLL.\nDLL: %s\nError: %d", {path, error},
                               text);
        MessageBoxW(nullptr, text.c_str(), L"", MB_OK);
    }
}

// The configured folder counts only if it can be found now, so favourites on a missing card fall
// back to the user folder. One trailing backslash is cut off first, because FindFirstFileW fails
// on a path that ends in one: "\Card\Nav\" is tested as "\Card\Nav" and gives
// "\Card\Nav\favorites.txt".
std::wstring CStrVanDoc::FavoritesFile(const std::wstring& favoritesPath,
                                       const std::wstring& userConfigFolder) {
    std::wstring folder = favoritesPath;
    if (!folder.empty() && folder.back() == L'\\')
        folder.pop_back();
    if (!folder.empty()) {
        WIN32_FIND_DATAW found{};
        HANDLE find = FindFirstFileW(folder.c_str(), &found);
        if (find != INVALID_HANDLE_VALUE) {
            FindClose(find);
            return folder + L"\\favorites.txt";
        }
    }
    return userConfigFolder + L"favorites.txt";
}

// On an unknown index both outputs keep their old content, so the caller must look at the answer
// before using them.
bool CStrVanDoc::GetLanguageFiles(int index, std::wstring& library, std::wstring& language) {
    for (const Language& entry : kLanguages) {
        if (entry.index == index) {
            library = entry.library;
            language = entry.name;
            return true;
        }
    }
    return false;
}

// Binds all four functions or none: the first missing name is reported, the library is freed and
// the document runs without it. The fourth function is only checked for presence; its address is
// not kept.
void CStrVanDoc::BindCompanionLibrary() {
    WIN32_FIND_DATAW found{};
    HANDLE find = FindFirstFileW(Commod02::kLibraryPath, &found);
    if (find == INVALID_HANDLE_VALUE)
        return; // a device without the companion library
    FindClose(find);
    // Loaded by the full path that was tested: a library of that name elsewhere never loads.
    companion_ = LoadLibraryW(Commod02::kLibraryPath);
    if (companion_ == nullptr)
        return;
    const char* const names[] = {"SV_StartExternalPaintNow_V01", "SV_Init_V01", "SV_Exit_V01",
                                 "SV_Notify_Click_V02"};
    FARPROC functions[4] = {};
    for (int i = 0; i < 4; ++i) {
        functions[i] = GetProcAddress(companion_, names[i]);
        if (functions[i] == nullptr) {
            std::wstring text = L"Couldn't find ";
            for (const char* c = names[i]; *c; ++c)
                text += static_cast<wchar_t>(*c);
            text += L" in commod.dll!";
            MessageBoxW(nullptr, text.c_str(), L"", MB_OK);
            FreeLibrary(companion_);
            companion_ = nullptr;
            return;
        }
    }
    // Marks that the exit function is owed from here on. The order of functions follows names: 0
    // paints, 1 initialises, 2 ends. The pointers are stored before the initialisation runs, so
    // they are already set if it calls back.
    companionBound_ = true;
    exitCompanion_ = reinterpret_cast<Commod02::ExitFn>(functions[2]);
    externalPaint_ = reinterpret_cast<Commod02::StartExternalPaintNowFn>(functions[0]);
    reinterpret_cast<Commod02::InitFn>(functions[1])();
}

// Called when the document closes and again by the destructor. Clearing the members makes the
// second call do nothing, so the exit function runs once, and before the code it lives in is
// unloaded.
void CStrVanDoc::FreeCompanionLibrary() {
    if (companionBound_ && exitCompanion_ != nullptr)
        exitCompanion_();
    if (companion_ != nullptr)
        FreeLibrary(companion_);
    companion_ = nullptr;
    exitCompanion_ = nullptr;
    externalPaint_ = nullptr;
    companionBound_ = false;
}

// Answers through the string the query points to. It is emptied first, so a query other than
// number 4 gets an empty text and not whatever the string held before.
void CStrVanDoc::OnFolderQuery(NavLibCore::Notification query) {
    if (query.second == nullptr)
        return;
    query.second->clear();
    if (query.first == 4)
        *query.second = GetUserConfigFolder();
}

// The steps build on each other: the facade is opened, the sections get their file, the
// preferences are loaded and then applied, and the storages are made with the paths just read. The
// threads start last, because they use core_ and display from their first round on.
BOOL CStrVanDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument())
        return FALSE;
    if (CWinApp* app = AfxGetApp(); app != nullptr) {
        if (auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd))
            frame->SetDocument(this);
    }
    const std::uint32_t budget = kBlockCacheKB;
    if (Factory())
        Factory()(core_, &budget);
    else
        CreateNavLibCore(core_, &budget);
    if (!core_.IsEmpty()) {
        // Connected before Open, so that a folder query raised while the facade opens already
        // finds its handler.
        core_->notificationEvent.connect(this, &CStrVanDoc::OnFolderQuery);
        // A facade that does not open leaves the managers to report their own failures.
        core_->Open();
    }
    for (PreferenceSection* section : std::initializer_list<PreferenceSection*>{
             &strVan, &display, &mapview, &routeInfo, &speedRestriction, &signpostInfo, &driverLog,
             &routing, &format, &gps, &tmc, &automode, &volume, &radioMute, &demoMode,
             &routingOptions, &timeZone})
        section->SetFile(settingsPath_);
    routingOptions.speedProfiles.resourceModule = language_;
    // Must come before ReloadPreferences, which may set the backlight; afterwards the level found
    // at program start, which OnCloseDocument restores, could no longer be read.
    RememberStartBacklight(display);
    ReloadPreferences(true);
    if (!core_.IsEmpty())
        core_->loadOverlayMaps(L"");
    ApplySettings();
    LoadSkin();
    routePlanning = 0;
    destinationPurpose = 0;
    mapDisplayRequest = 0;
    MakeStorages();
    StartThreads();
    return TRUE;
}

void CStrVanDoc::LoadSkin() {
    skinStyle_ = std::make_unique<CSkinStyle>();
    skinStyle_->Load(strVan.skinPath, display.lastSkin);
    const CLayoutResolution& resolution = CLayoutResolution::Instance();
    // The smaller of the two scales is taken, so text does not outgrow its control in either
    // direction: scales of 2.0 and 1.5 give a font scale of 1.5.
    skinStyle_->fontScale = std::min(resolution.GetScaleX(), resolution.GetScaleY());
    // The controls and dialogs get this plain pointer while skinStyle_ keeps the ownership, so
    // whoever replaces or frees the style has to hand out a new pointer or null to each of them.
    CSkinStyle* style = skinStyle_.get();
    CSkinButton::SetSkinStyle(style);
    CSkinEdit::SetSkinStyle(style);
    CSkinStatic::SetSkinStyle(style);
    CSkinPicture::SetSkinStyle(style);
    CLayoutBitmap::SetSkinStyle(style);
    CKeyGridWnd::SetSkinStyle(style);
    if (IDocumentDialogs* dialogs = IDocumentDialogs::Get())
        dialogs->SetSkinStyle(style);
}

// Recent targets always lie in the user configuration folder, while the favourites may lie in the
// folder named by the preferences. Without the targets subsystem the objects are still made but
// nothing is loaded into them, so the members can be used either way.
void CStrVanDoc::MakeStorages() {
    if (core_.IsEmpty())
        return;
    IDocumentTargets* targets = IDocumentTargets::Get();
    const std::wstring config = GetUserConfigFolder();
    core_->RouteManagerFactory(routeManager_);
    core_->TargetStorageFactory(recentTargets_, config + L"recent.txt");
    if (targets != nullptr)
        targets->LoadStorage(recentTargets_, kRecentCapacity);
    favoritesFile_ = FavoritesFile(strVan.favoritesPath, config);
    core_->TargetStorageFactory(favorites_, favoritesFile_);
    if (targets != nullptr)
        targets->LoadStorage(favorites_, 0);
    core_->StoredTargetFactory(homeTarget_);
    if (targets != nullptr)
        targets->ParseRecord(homeTarget_, strVan.homeTarget); // unparsable: left empty
    core_->TargetFactory(selectedTarget_);
}

// The order protects what is saved: the last target and the visible map area are turned into text
// while they still exist, then strVan is written and flushed, and only then does ResetTargets
// replace the targets.
void CStrVanDoc::OnCloseDocument() {
    // Held from the very start of closing, so that a new start of the program waits for this
    // instance instead of handing its command line to a window about to go.
    if (auto* app = dynamic_cast<CStrVanApp*>(AfxGetApp()))
        app->HoldShutdownMutex();
    IDocumentTargets* targets = IDocumentTargets::Get();
    // Only a last target that was asked for in this session is written back. If GetLastTarget
    // never ran, the line loaded from the preferences is saved unchanged.
    if (lastTargetMade_ && targets != nullptr && !core_.IsEmpty()) {
        if (!lastTargetRecord_)
            core_->StoredTargetFactory(lastTargetRecord_);
        if (targets->AssignRecord(lastTargetRecord_, lastTarget_))
            strVan.lastTarget = targets->FormatRecord(lastTargetRecord_);
    }
    if (!core_.IsEmpty()) {
        // Only a map control that exists has a visible area to keep.
        vexo::IntfPtr<MapControlImpl> mapControl;
        core_->getMapControl(mapControl, false);
        if (mapControl)
            strVan.lastVisibleArea = mapControl->getViewStateText();
    }
    strVan.Save();
    strVan.Flush();
    FreeCompanionLibrary();
    // A remembered level of 0 means that it could not be read at the start, so there is nothing to
    // restore.
    if (display.initialBacklight > 0)
        SetBacklightLevel(static_cast<DWORD>(display.initialBacklight));
    ResetTargets();
    SendHint(3);
    // Comes last: as in MFC, closing the document closes its frames and can delete the document,
    // so no member may be touched afterwards.
    CDocument::OnCloseDocument();
}

void CStrVanDoc::ClearCaches() {
    if (!core_.IsEmpty())
        core_->clearCaches();
}

// Parses the text into a stored record, looks its place up on the map and makes the result the
// selected target. A record of which only the city was found is accepted too; anything else ends
// in the "not found" box and false. The text itself stays in commandLine_ whatever the outcome.
bool CStrVanDoc::HandleCommandLine(const std::wstring& text) {
    if (text.empty())
        return false;
    commandLine_ = text;
    OutputDebugStringW((L"Command line: " + text + L"\n").c_str());
    IDocumentTargets* targets = IDocumentTargets::Get();
    bool accepted = false;
    if (!core_.IsEmpty()) {
        core_->StoredTargetFactory(commandLineRecord_);
        if (targets->ParseRecord(commandLineRecord_, text)) {
            // The record asks the driver while it is placed, when several places fit.
            if (commandLineRecord_)
                commandLineRecord_->ChoiceEvent()->connect(this, &CStrVanDoc::ShowMultiResultPopup);
            vexo::IntfPtr<TargetImpl> target;
            core_->TargetFactory(target);
            CWaitCursor wait;
            // Points to a local object, so that ShowMultiResultPopup, called from inside
            // FillFromMapData, can end the wait cursor. It has to be cleared as soon as that call
            // returns, before the object goes out of scope.
            commandLineWait_ = &wait;
            const int found = targets->FillFromMapData(commandLineRecord_, target, 0, 0);
            commandLineWait_ = nullptr;
            wait.End();
            if (found == StoredTargetRecord::kFilled || found == StoredTargetRecord::kCityOnly) {
                SetSelectedTarget(target);
                accepted = true;
            }
            if (commandLineRecord_)
                commandLineRecord_->ChoiceEvent()->disconnect(this);
        }
        commandLineRecord_.reset();
    }
    if (!accepted)
        ShowTextBox(kCommandLineNotFound);
    return accepted;
}

// Runs inside the FillFromMapData call of HandleCommandLine and answers through question->chosen,
// an index into the candidates. It builds a title from the record and one entry per candidate,
// then lets the dialogs subsystem ask.
void CStrVanDoc::ShowMultiResultPopup(StoredTargetChoice* const& question) {
    *question->chosen = -1;
    const StoredTargetRecord* record = commandLineRecord_.get();
    const std::uint32_t kind = question->kind;
    // The record's texts go in as arguments of the language text, never as a format: a
    // handed-over line comes from another process.
    std::wstring title;
    if (record != nullptr && kind <= StoredTargetChoice::kHouseNumber) {
        wchar_t format[512] = {};
        LoadStringW(language_, kMultiResultTitles[kind], format, 512);
        std::vector<LanguageFormat::Argument> arguments;
        if (kind == StoredTargetChoice::kCity)
            arguments = {record->cityName};
        else if (kind == StoredTargetChoice::kStreetOrPoi)
            arguments = {record->streetName, record->cityName};
        else
            arguments = {record->houseNumber, record->streetName};
        if (!LanguageFormat::Format(format, arguments, title))
            title.clear();
    }
    const std::wstring houseNumber = record != nullptr ? record->houseNumber : std::wstring();
    std::vector<IDocumentDialogs::MultiResultEntry> entries;
    // Each candidate yields one entry in the same order, so the dialog's index can be handed back
    // unchanged. The first text is the short line; the second repeats it and adds house numbers
    // and areas on lines of their own, leaving out a first area that equals the name.
    for (const AddressRecord& candidate : *question->candidates) {
        IDocumentDialogs::MultiResultEntry entry;
        entry.text = candidate.m_name;
        if (!candidate.m_extraText.empty() || !houseNumber.empty()) {
            entry.text += L" (";
            entry.text +=
                kind == StoredTargetChoice::kHouseNumber ? houseNumber : candidate.m_extraText;
            entry.text += L")";
        }
        entry.text2 = entry.text;
        if (kind == StoredTargetChoice::kHouseNumber && !candidate.m_houseNumberAreas.empty())
            entry.text2 += L" " + candidate.m_houseNumberAreas;
        if (!candidate.m_area1.empty() && candidate.m_area1 != candidate.m_name)
            entry.text2 += L",\r\n" + candidate.m_area1;
        if (!candidate.m_area3.empty())
            entry.text2 += L",\r\n" + candidate.m_area3;
        if (!candidate.m_area8.empty())
            entry.text2 += L",\r\n" + candidate.m_area8;
        entries.push_back(std::move(entry));
    }
    // The driver chooses with the normal cursor.
    if (commandLineWait_ != nullptr)
        commandLineWait_->End();
    IDocumentDialogs* dialogs = IDocumentDialogs::Get();
    const int chosen = dialogs != nullptr ? dialogs->ShowMultiResultPopup(title, entries) : -1;
    if (chosen >= 0 && static_cast<std::size_t>(chosen) < entries.size())
        *question->chosen = chosen;
}

// Hints go to all views, but only 1 and 2 reach the open dialogs as well. A new hint that dialogs
// must react to has to be added to this test.
void CStrVanDoc::SendHint(int hint) {
    UpdateAllViews(nullptr, hint);
    if (hint == 1 || hint == 2) {
        if (IDocumentDialogs* dialogs = IDocumentDialogs::Get())
            dialogs->UpdateAllDialogs(hint);
    }
}

// ---------------------------------------------------------------------------
// Targets

void CStrVanDoc::SetSelectedTarget(vexo::IntfPtr<TargetImpl>& target) {
    selectedTarget_ = target;
    target.reset();
}

// Made on first request, because placing the stored line on the map costs a search. The flag is
// set before the attempt, so a line that cannot be parsed is not tried again and the target stays
// blank. With an empty facade nothing is marked, and the answer is an empty pointer.
vexo::IntfPtr<TargetImpl> CStrVanDoc::GetLastTarget() {
    if (!lastTargetMade_ && !core_.IsEmpty()) {
        lastTargetMade_ = true;
        core_->TargetFactory(lastTarget_);
        core_->StoredTargetFactory(lastTargetRecord_);
        IDocumentTargets* targets = IDocumentTargets::Get();
        if (targets != nullptr && targets->ParseRecord(lastTargetRecord_, strVan.lastTarget))
            targets->FillFromMapData(lastTargetRecord_, lastTarget_, 1, 1);
    }
    return lastTarget_;
}

// Replaces the targets with blank ones instead of dropping them, so holders of the members still
// find an object. A last target never requested is left alone, and GetLastTarget can still make it
// later.
void CStrVanDoc::ResetTargets() {
    if (core_.IsEmpty())
        return;
    if (selectedTarget_)
        core_->TargetFactory(selectedTarget_);
    if (lastTargetMade_)
        core_->TargetFactory(lastTarget_);
    if (IDocumentTargets* targets = IDocumentTargets::Get(); targets != nullptr)
        targets->ClearRoute(routeManager_);
}

// Empties the caller's pointer as SetSelectedTarget does. The preferences are written and flushed
// only if the formatted line differs, so setting the same home again costs no disk access.
void CStrVanDoc::SetHomeTarget(vexo::IntfPtr<StoredTargetRecord>& record) {
    homeTarget_ = record;
    record.reset();
    IDocumentTargets* targets = IDocumentTargets::Get();
    if (targets == nullptr)
        return;
    const std::wstring line = targets->FormatRecord(homeTarget_);
    if (line != strVan.homeTarget) {
        strVan.homeTarget = line;
        strVan.Save();
        strVan.Flush();
    }
}

// A new entry replaces an old one of the same name (answer 2) or the same place (answer 3): the
// old one is removed and the target is offered again until answer 1 says it was added.
bool CStrVanDoc::AddRecentTarget(vexo::IntfPtr<TargetImpl>& target) {
    IDocumentTargets* targets = IDocumentTargets::Get();
    if (targets == nullptr)
        return false;
    // Each answer removes at most one stored entry, and a removal that finds nothing ends
    // the attempt: so the loop ends whatever the storage answers, and a target the place
    // comparison cannot judge (one without a city matches every entry) is added without it
    // instead of emptying the list.
    const bool hasCity = targets->TargetHasCity(target);
    // One try more than there are entries: with three stored, up to three removals and a final
    // successful add fit in four tries.
    int attempts = targets->StorageCount(recentTargets_) + 1;
    bool added = false;
    bool skipCheck = false;
    while (attempts-- > 0) {
        const int answer = targets->AddTarget(recentTargets_, target, skipCheck);
        if (answer == 1) {
            added = true;
            break;
        }
        bool removed = false;
        if (answer == 2) {
            removed = targets->RemoveNamed(recentTargets_, targets->TargetName(target));
        } else if (answer == 3) {
            if (!hasCity) {
                skipCheck = true;
                continue;
            }
            removed = targets->RemoveSamePlace(recentTargets_, target);
        }
        if (!removed)
            break;
    }
    // Saved on failure as well, because entries may have been removed before the attempt ended.
    targets->SaveStorage(recentTargets_);
    return added;
}

// True only if the driver confirmed the dialog. A target that cannot be turned into a record is
// refused before any dialog opens.
bool CStrVanDoc::StoreTargetAsFavorite(vexo::IntfPtr<TargetImpl>& target, CWnd* parent) {
    IDocumentTargets* targets = IDocumentTargets::Get();
    if (core_.IsEmpty() || targets == nullptr)
        return false;
    vexo::IntfPtr<StoredTargetRecord> record;
    core_->StoredTargetFactory(record);
    if (!targets->AssignRecord(record, target))
        return false;
    return ShowStoreTargetPopup(record, parent);
}

bool CStrVanDoc::ShowStoreTargetPopup(vexo::IntfPtr<StoredTargetRecord>& record, CWnd* parent) {
    IDocumentDialogs* dialogs = IDocumentDialogs::Get();
    return dialogs != nullptr &&
           dialogs->ShowStoreTargetPopup(record, parent, kStoreTargetTitle) == IDOK;
}

// ---------------------------------------------------------------------------
// Volume

bool CStrVanDoc::SetVolume(int level) {
    if (level == -1)
        level = volume.volume;
    if (level < 0 || level > 100)
        return false;
    if (!core_.IsEmpty())
        core_->setVolume(level);
    if (volume.volume != level) {
        // ApplyChanged compares the section with an edited copy, so the new level goes into the
        // copy; set directly in volume, it would show no difference.
        VolumeSection edited(volume);
        edited.volume = level;
        volume.ApplyChanged(edited);
        volume.Flush(); // the level is on disk at once
    }
    return true;
}

void CStrVanDoc::VolumeUp() {
    // Steps stop at 100, and the louder prompt is spoken only when the level moved.
    const int level = std::clamp(volume.volume, 0, 100);
    const int louder = std::min(level + kVolumeStep, 100);
    SetVolume(louder);
    if (louder != level && !core_.IsEmpty())
        core_->announceLouder();
}

// Mirrors VolumeUp: at level 0 the clamped step leaves the level where it is, so no prompt is
// spoken.
void CStrVanDoc::VolumeDown() {
    const int level = std::clamp(volume.volume, 0, 100);
    const int quieter = std::max(level - kVolumeStep, 0);
    SetVolume(quieter);
    if (quieter != level && !core_.IsEmpty())
        core_->announceQuieter();
}

// Silences only the facade and leaves the stored level alone, which is how Unmute finds its way
// back through SetVolume(-1).
void CStrVanDoc::Mute() {
    if (!core_.IsEmpty())
        core_->setVolume(0);
}

void CStrVanDoc::Unmute() {
    SetVolume(-1);
}

// Judged by the facade's own level, so stepping down to 0 counts as muted just as Mute does.
bool CStrVanDoc::IsMuted() {
    return !core_.IsEmpty() && core_->getVolume() == 0;
}

// ---------------------------------------------------------------------------
// Preferences

void CStrVanDoc::SetUsFlags() {
    const bool us = !core_.IsEmpty() && core_->getInstanceValue() == 1;
    routingOptions.speedProfiles.usFlag = us;
    routingOptions.factors.usFlag = us;
}

// Reads all sections again and carries the consequences out at once: backlight, sound language,
// receiver ports and volume. The caller can hold back the port settings with applyGps, since they
// act on the running receiver.
void CStrVanDoc::ReloadPreferences(bool applyGps) {
    strVan.Load();
    // Makes GetLastCountry take the country from the freshly loaded preferences instead of the
    // remembered value.
    countryKnown_ = false;
    // A copy from before the load, so that the backlight and the views are touched only if a
    // display value really changed.
    DisplaySection before;
    before.Assign(display);
    for (PreferenceSection* section : std::initializer_list<PreferenceSection*>{
             &display, &mapview, &routeInfo, &driverLog, &routing, &speedRestriction, &signpostInfo,
             &format})
        section->Load();
    soundLanguage_ = core_.IsEmpty() ? 0 : core_->getSoundLanguage();
    if (soundLanguage_ <= 0 && !core_.IsEmpty()) {
        // A library without a guidance language yet speaks the program's language.
        core_->setSoundLanguage(languageIndex_);
        soundLanguage_ = languageIndex_;
    }
    gps.Load();
    tmc.Load();
    automode.Load();
    // Has to precede the load of routingOptions, so that its speed profiles and factors already
    // carry the flag when they are read.
    SetUsFlags();
    for (PreferenceSection* section : std::initializer_list<PreferenceSection*>{
             &routingOptions, &volume, &radioMute, &demoMode, &timeZone})
        section->Load();
    if (!display.IsEqual(before)) {
        // Hint 1 is sent only if the skin stayed the same; a changed skin name alone does not load
        // the new skin here.
        if (display.lastSkin == before.lastSkin)
            SendHint(1);
        bool night = false;
        if (!core_.IsEmpty()) {
            vexo::IntfPtr<MapControlImpl> mapControl;
            core_->getMapControl(mapControl, false);
            night = mapControl && mapControl->getNightMode();
        }
        SetBacklightLevel(
            static_cast<DWORD>(night ? display.brightnessNight : display.brightnessDay));
    }
    if (!core_.IsEmpty()) {
        vexo::IntfPtr<TMCManagerImpl> tmcManager;
        core_->getTMCManager(tmcManager, true);
        if (tmcManager)
            tmcManager->setRDSLogMask(6);
        if (gps.receiverStatus && applyGps) {
            vexo::IntfPtr<GPSManagerImpl> gpsManager;
            core_->getGPSManager(gpsManager, true);
            if (gpsManager)
                gpsManager->applyPortSettings(gps.portSettings);
        }
    }
    // Sends the level just loaded to the facade, and therefore stands after the load of the volume
    // section.
    SetVolume(-1);
}

// Pushes the loaded values into the facade and its managers without reading any file. It can run
// repeatedly: the log is started only if it is not already recording.
void CStrVanDoc::ApplySettings() {
    SetUsFlags();
    if (core_.IsEmpty())
        return;
    vexo::IntfPtr<TMCManagerImpl> tmcManager;
    core_->getTMCManager(tmcManager, true);
    if (tmcManager) {
        tmcManager->setTMCMode(tmc.tmcModeAuto ? 1 : 2);
        if (tmc.freqSearchMode == 1)
            tmcManager->ControlTuner(81, 1, static_cast<DWORD>(-1));
        else if (tmc.freqSearchMode == 2)
            tmcManager->ControlTuner(80, 1, static_cast<DWORD>(tmc.keptStationPiCode));
        else
            tmcManager->ControlTuner(0, 1, static_cast<DWORD>(-1));
    }
    // The profile kind selects the pair of modes and the unit selects within it: the second set
    // gives 4 for meters and 5 otherwise, the first set 0 and 1.
    const bool secondModes =
        routingOptions.speedProfiles.GetProfileTable().profileFlag == kSecondAdviceProfile;
    core_->setAdviceMode(secondModes ? (format.meters ? 4 : 5) : (format.meters ? 0 : 1));
    core_->setAdviceFlag(radioMute.radioMute ? 1 : 0);
    CUnitFormatter::SetUnits(!format.meters, soundLanguage_ == kUsEnglish);
    if (driverLog.autoStart) {
        vexo::IntfPtr<LogFacilityImpl> log;
        core_->getLogFacility(log, true);
        if (log && !log->isRecording())
            log->startLog(L"", L"", L"", L"", 1, true);
    }
}

void CStrVanDoc::ApplySettingsAndNotify() {
    SendHint(5);
    ApplySettings();
}

// ---------------------------------------------------------------------------
// Map, language, sound packs, country and federal state

bool CStrVanDoc::OpenMap(const std::wstring& name) {
    if (core_.IsEmpty())
        return false;
    if (core_->isOpenMap(name))
        return true;
    ResetTargets();
    SendHint(3);
    core_->resetMapState();
    if (!core_->selectMap(name))
        return false;
    // Country and federal state start at 0 for the new map and are marked as known, so the getters
    // do not bring back the saved values of the previous one. Hint 4 follows only now, so that
    // views asking for them get the new state.
    countryIndex_ = 0;
    countryKnown_ = true;
    federalState_ = 0;
    federalStateKnown_ = true;
    SendHint(4);
    return true;
}

// Only stores the index and asks the driver to restart: the language library in use stays loaded,
// so texts keep their old language until then. The box is shown before the closing message is
// posted, because that message ends the program.
void CStrVanDoc::SetLanguage(int index) {
    if (index == languageIndex_)
        return;
    languageIndex_ = index;
    soundLanguage_ = index;
    const std::wstring settings = GetExecutableFolder() + kNavLibIni;
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(settings, true);
    profiles->WriteInt(settings, L"Properties", L"Language", index);
    profiles->CloseFile(settings);
    ShowTextBox(kLanguageChangedText);
    // The main menu answers by closing the program; the next start loads the new library.
    if (CWinApp* app = AfxGetApp(); app != nullptr) {
        if (auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd)) {
            if (HWND menu = frame->GetMainMenuViewWindow())
                PostMessageW(menu, WM_USER + 1, 0, 0);
            else
                PostMessageW(frame->m_hWnd, WM_FRAME_CLOSE, 0, 0);
        }
    }
}

// Answers the indexes of the known packs in the order the folder search returns them. Names are
// compared without regard to case, and directories and unknown files are skipped.
std::vector<int> CStrVanDoc::ListSoundPackLanguages() const {
    std::vector<int> languages;
    const std::wstring pattern = GetExecutableFolder() + L"Sound\\*_sound.sfs";
    WIN32_FIND_DATAW found{};
    HANDLE find = FindFirstFileW(pattern.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return languages;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            continue;
        for (const SoundPack& pack : kSoundPacks) {
            if (SameText(found.cFileName, pack.file)) {
                languages.push_back(pack.index);
                break;
            }
        }
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return languages;
}

// Reads the saved country once and remembers it; after SetLastCountry or OpenMap the value set
// there wins.
int CStrVanDoc::GetLastCountry() {
    if (!countryKnown_) {
        countryIndex_ = strVan.lastCountry;
        countryKnown_ = true;
    }
    return countryIndex_;
}

void CStrVanDoc::SetLastCountry(int country) {
    countryIndex_ = country;
    countryKnown_ = true;
}

void CStrVanDoc::SetLastFederalState(std::uint16_t state) {
    federalState_ = state;
    federalStateKnown_ = true;
}

std::uint16_t CStrVanDoc::GetLastFederalState() {
    if (federalStateKnown_)
        return federalState_;
    federalState_ = 0;
    // The preferences hold the state by name while the program works with its id, so the name is
    // looked up among the regions of the current country. "ALL", or a name not in the list, gives
    // 0.
    if (countryKnown_ && !SameText(strVan.lastFederal, L"ALL") && !core_.IsEmpty()) {
        vexo::IntfPtr<AdressSearchImpl> search;
        core_->getAdressSearch(search, true);
        if (search) {
            search->setCountry(static_cast<std::uint32_t>(countryIndex_));
            std::list<std::pair<std::wstring, std::uint16_t>> regions;
            search->getRegionNames(regions);
            for (const auto& [name, id] : regions) {
                if (SameText(name, strVan.lastFederal)) {
                    federalState_ = id;
                    break;
                }
            }
        }
    }
    federalStateKnown_ = true;
    return federalState_;
}

// ---------------------------------------------------------------------------
// Power status and ambient light

namespace {

// "PWM1:" opened for one call or one round; closed with the object.
class BacklightDriver {
public:
    BacklightDriver()
        : handle_(CreateFileW(L"PWM1:", GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                              nullptr)) {}
    ~BacklightDriver() {
        if (IsOpen())
            CloseHandle(handle_);
    }
    BacklightDriver(const BacklightDriver&) = delete;
    BacklightDriver& operator=(const BacklightDriver&) = delete;

    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    // The out value is all ones before the call, so a call that fills nothing yields that.
    DWORD Read(DWORD code) const {
        DWORD value = 0xFFFFFFFF, returned = 0;
        DeviceIoControl(handle_, code, nullptr, 0, &value, sizeof value, &returned, nullptr);
        return value;
    }
    DWORD Write(DWORD code, DWORD value) const {
        DWORD returned = 0;
        return static_cast<DWORD>(
            DeviceIoControl(handle_, code, &value, sizeof value, nullptr, 0, &returned, nullptr));
    }

private:
    HANDLE handle_;
};

} // namespace

// The driver counts from 0 and the program from 1: a setting of 4 is level 5. A failed reading is
// all ones, and adding 1 wraps it to 0, the same answer as for a missing driver.
DWORD CStrVanDoc::GetBacklightLevel() {
    BacklightDriver driver;
    return driver.IsOpen() ? driver.Read(platform::kBacklightGetSetting) + 1 : 0;
}

// The opposite shift: level 5 is written as 4. The answer is 0 if the level is too high, the
// driver is missing or the write fails.
DWORD CStrVanDoc::SetBacklightLevel(DWORD level) {
    if (level > kBacklightLevels)
        return 0;
    BacklightDriver driver;
    return driver.IsOpen() ? driver.Write(platform::kBacklightSetSetting, level - 1) : 0;
}

void CStrVanDoc::SetBacklightForMode(const DisplaySection& section, bool night) {
    SetBacklightLevel(static_cast<DWORD>(night ? section.brightnessNight : section.brightnessDay));
}

void CStrVanDoc::RememberStartBacklight(DisplaySection& section) {
    section.initialBacklight = static_cast<int>(GetBacklightLevel());
}

// Answers whether the thread has to stop. Both thread loops must leave on true: the wait has used
// the signal up, and the test at the head of the loop would not see it again.
bool CStrVanDoc::Pause(HANDLE stop, DWORD milliseconds) {
    // The stop event resets when a wait takes it: the answer carries it to the loop.
    if (Pauser())
        return Pauser()(stop, milliseconds);
    return WaitForSingleObject(stop, milliseconds) == WAIT_OBJECT_0;
}

// Starts only a thread that has no handle yet. If CreateThread fails, the handle stays null and
// StopThreads passes over that worker.
void CStrVanDoc::StartThreads() {
    if (powerThread_.thread == nullptr)
        powerThread_.thread =
            CreateThread(nullptr, 0, &PowerStatusThread, this, 0, &powerThread_.threadId);
    if (lightThread_.thread == nullptr)
        lightThread_.thread =
            CreateThread(nullptr, 0, &AmbientLightThread, this, 0, &lightThread_.threadId);
}

void CStrVanDoc::StopThreads() {
    for (WorkerThread* worker : {&powerThread_, &lightThread_}) {
        if (worker->thread == nullptr)
            continue;
        // Ends a pause early, so Join waits only for the round in progress and not for the rest of
        // the interval.
        SetEvent(worker->event);
        worker->Join();
    }
}

DWORD WINAPI CStrVanDoc::PowerStatusThread(LPVOID argument) {
    auto* document = static_cast<CStrVanDoc*>(argument);
    // Lives outside the loop, so a battery flag that matches none of the cases keeps the level of
    // the round before, and on mains power the last battery level is kept.
    PowerStatus status; // source and level 1: not yet known
    while (WaitForSingleObject(document->powerThread_.event, 0) != WAIT_OBJECT_0) {
        SYSTEM_POWER_STATUS_EX reading{};
        GetSystemPowerStatusEx(&reading, FALSE);
        if (reading.ACLineStatus == AC_LINE_OFFLINE) {
            status.powerState = 2;
            if (reading.BatteryFlag == BATTERY_FLAG_HIGH)
                status.level = 2;
            else if (reading.BatteryFlag == BATTERY_FLAG_LOW)
                status.level = 4;
            else if (reading.BatteryFlag == BATTERY_FLAG_CRITICAL)
                status.level = 5;
        } else if (reading.ACLineStatus == AC_LINE_ONLINE) {
            status.powerState = reading.BatteryFlag == BATTERY_FLAG_CHARGING ? 4 : 3;
        }
        // Fired every round, changed or not, so a listener that connects late gets the status
        // within one round.
        document->powerStatus_.Fire(status);
        if (document->Pause(document->powerThread_.event, kPowerRoundMs))
            break;
    }
    return 0;
}

DWORD WINAPI CStrVanDoc::AmbientLightThread(LPVOID argument) {
    auto* document = static_cast<CStrVanDoc*>(argument);
    while (WaitForSingleObject(document->lightThread_.event, 0) != WAIT_OBJECT_0) {
        document->AmbientLightRound();
        if (document->Pause(document->lightThread_.event, kLightRoundMs))
            break;
    }
    return 0;
}

// Moves the backlight one step per round towards the day or night level, so it fades instead of
// jumping, and switches the map style once that level is reached. With a night level of 3 and a
// current level of 5, two dark rounds dim to 4 and 3, and the third switches the map.
void CStrVanDoc::AmbientLightRound() {
    BacklightDriver driver;
    if (!driver.IsOpen())
        return;
    // A failed reading (all ones) counts as bright.
    const DWORD ambient = driver.Read(platform::kBacklightGetAmbient);
    // The [Display] values are single words the settings panels write on the main thread.
    const int sense = display.sense;
    if (sense < 1 || sense > 3)
        return;
    // The reading must lie below the threshold to count as dark: with sense 2 the threshold is 5,
    // so 4 is dark and 5 is bright.
    const DWORD threshold = static_cast<DWORD>(2 * sense + 1); // 3, 5, 7
    const bool dark = ambient < threshold;
    if (display.changeBrightness != 2)
        return;
    const DWORD night = static_cast<DWORD>(display.brightnessNight);
    const DWORD day = static_cast<DWORD>(display.brightnessDay);
    // Does not create a map control just to switch it, and leaves one alone that already has the
    // wanted mode, so the steady state causes no map work in each round.
    auto switchMap = [this](bool toNight) {
        if (display.changeMapStyle != 2 || core_.IsEmpty())
            return;
        vexo::IntfPtr<MapControlImpl> mapControl;
        core_->getMapControl(mapControl, false);
        if (mapControl && mapControl->getNightMode() != toNight)
            mapControl->setNightMode(toNight);
    };
    if (dark) {
        if (GetBacklightLevel() > night) {
            SetBacklightLevel(GetBacklightLevel() - 1);
        } else {
            switchMap(true);
            // The level may also lie on the far side of the goal, for example after the driver
            // raised the night level; then it climbs one step per round, after the map has already
            // been switched.
            if (GetBacklightLevel() < night)
                SetBacklightLevel(GetBacklightLevel() + 1);
        }
    } else {
        if (GetBacklightLevel() < day) {
            SetBacklightLevel(GetBacklightLevel() + 1);
        } else {
            switchMap(false);
            if (GetBacklightLevel() > day)
                SetBacklightLevel(GetBacklightLevel() - 1);
        }
    }
}
