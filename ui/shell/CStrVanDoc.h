#pragma once
// The program's only document: it owns what outlives a screen. So far: the language chosen
// in "NavLib.ini" with its resource library, the device's companion library (bound only at
// its system folder's full path), the command line handed over last, and the close step
// that holds the shutdown mutex, and the navigation library facade it opens.

#include "navlib/NavLibCore.h"
#include "platform/mfc/CDocument.h"
#include "platform/modules/Modules.h"

#include <functional>

#include <string>

class CStrVanDoc : public CDocument {
    DECLARE_DYNCREATE(CStrVanDoc)

public:
    CStrVanDoc();
    ~CStrVanDoc() override;

    BOOL OnNewDocument() override;
    void OnCloseDocument() override;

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

    // A handed-over command line: true when it is taken as the selected target.
    bool HandleCommandLine(const std::wstring& text);
    const std::wstring& LastCommandLine() const { return commandLine_; }
    bool SelectedTargetHasPOI() const { return false; }
    void StopNavigation() {}
    void ClearCaches();
    // The screen changed shape: every view reads its layout again (update hint 2).
    void ReloadLayout() { UpdateAllViews(nullptr, 2); }

    bool IsCompanionBound() const { return companionBound_; }

private:
    void BindCompanionLibrary();
    void FreeCompanionLibrary();

    void LoadLanguage();

    NavLibCorePtr core_;
    int languageIndex_ = 2;
    std::wstring languageName_;
    std::wstring languageLibrary_;
    HMODULE language_ = nullptr;
    HMODULE companion_ = nullptr;
    bool companionBound_ = false;
    int (*exitCompanion_)() = nullptr;
    std::wstring commandLine_;
};
