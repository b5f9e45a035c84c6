#pragma once
// The program's only document: it owns what outlives a screen. So far: the language table,
// the device's companion library (bound only at its system folder's full path), the
// command line handed over last, and the close step that holds the shutdown mutex.

#include "platform/mfc/CDocument.h"
#include "platform/modules/Modules.h"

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

    // A handed-over command line: true when it is taken as the selected target.
    bool HandleCommandLine(const std::wstring& text);
    const std::wstring& LastCommandLine() const { return commandLine_; }
    bool SelectedTargetHasPOI() const { return false; }
    void StopNavigation() {}
    void ClearCaches() {}
    // The screen changed shape: every view reads its layout again (update hint 2).
    void ReloadLayout() { UpdateAllViews(nullptr, 2); }

    bool IsCompanionBound() const { return companionBound_; }

private:
    void BindCompanionLibrary();
    void FreeCompanionLibrary();

    HMODULE companion_ = nullptr;
    bool companionBound_ = false;
    int (*exitCompanion_)() = nullptr;
    std::wstring commandLine_;
};
