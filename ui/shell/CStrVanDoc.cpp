#include "ui/shell/CStrVanDoc.h"

#include "framework/config/CProfileManager.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "platform/mfc/CWinApp.h"
#include "platform/modules/Commod02Library.h"
#include "platform/user/MessageBox.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CStrVanApp.h"
#include "ui/shell/LanguageFormat.h"

IMPLEMENT_DYNCREATE(CStrVanDoc, CDocument)

namespace {

struct Language {
    int index;
    const wchar_t* library;
    const wchar_t* name;
};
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

CStrVanDoc::NavLibFactory& Factory() {
    static CStrVanDoc::NavLibFactory factory;
    return factory;
}

} // namespace

void CStrVanDoc::SetNavLibFactory(NavLibFactory factory) {
    Factory() = std::move(factory);
}

CStrVanDoc::CStrVanDoc() {
    LoadLanguage();
    BindCompanionLibrary();
}

CStrVanDoc::~CStrVanDoc() {
    if (language_ != nullptr)
        FreeLibrary(language_);
    FreeCompanionLibrary();
}

void CStrVanDoc::LoadLanguage() {
    const std::wstring folder = GetExecutableFolder();
    const std::wstring settings = folder + L"NavLib.ini";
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
    companionBound_ = true;
    exitCompanion_ = reinterpret_cast<Commod02::ExitFn>(functions[2]);
    reinterpret_cast<Commod02::InitFn>(functions[1])();
}

void CStrVanDoc::FreeCompanionLibrary() {
    if (companionBound_ && exitCompanion_ != nullptr)
        exitCompanion_();
    if (companion_ != nullptr)
        FreeLibrary(companion_);
    companion_ = nullptr;
    exitCompanion_ = nullptr;
    companionBound_ = false;
}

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
        // A facade that does not open leaves the managers to report their own failures.
        core_->Open();
        core_->loadOverlayMaps(L"");
    }
    return TRUE;
}

void CStrVanDoc::OnCloseDocument() {
    if (auto* app = dynamic_cast<CStrVanApp*>(AfxGetApp()))
        app->HoldShutdownMutex();
    if (!core_.IsEmpty()) {
        // Only a map control that exists has a visible area to keep.
        vexo::IntfPtr<MapControlImpl> mapControl;
        core_->getMapControl(mapControl, false);
    }
    FreeCompanionLibrary();
    UpdateAllViews(nullptr, 3);
    CDocument::OnCloseDocument();
}

void CStrVanDoc::ClearCaches() {
    if (!core_.IsEmpty())
        core_->clearCaches();
}

bool CStrVanDoc::HandleCommandLine(const std::wstring& text) {
    if (text.empty())
        return false;
    commandLine_ = text;
    OutputDebugStringW((L"Command line: " + text + L"\n").c_str());
    return true;
}
