#pragma once
// The settings panel of the language: one row whose list popup offers the languages of the
// installed sound packs. The choice takes effect on Apply, through the document, which
// stores it and ends the program so that the next start loads that language.

#include "ui/controls/CSplitButton.h"
#include "ui/views/CSettingsPanel.h"

class CStrVanDoc;

class CLanguagePanel : public CSettingsPanel {
public:
    static constexpr UINT kLanguageId = 1200;

    CLanguagePanel(ISettingsPanelOwner* owner, CStrVanDoc* document);
    ~CLanguagePanel() override;

    void CreateControls() override;
    void OnCommand(UINT id) override;
    void Apply() override;
    void Discard() override;
    void Reload() override;
    void SetResourceModule(HINSTANCE module) override;
    std::wstring GetFirstRowName() override { return L"language"; }
    std::wstring GetLastRowName() override { return L"language"; }
    void RefreshRows() override;

    // The name of a language index of the document's language table; "Unknown Language"
    // for an index without one.
    std::wstring GetLanguageName(int index) const;
    int GetLanguage() const { return language_; }
    const CSplitButton& Row() const { return row_; }

private:
    void ChooseLanguage();

    CSplitButton row_{L"language"};
    CStrVanDoc* document_;
    int language_;
};
