#pragma once
// The settings panel that switches the map the navigation library has open: its row shows
// the open map's display name ("MapNames.ini" in the program folder, [Map], the map's file
// name as key; the file name itself without a key) and opens the list of the other maps.
// The switch takes effect at once; the demo map is never offered.

#include "navlib/NavLibCore.h"
#include "ui/controls/CSplitButton.h"
#include "ui/views/CSettingsPanel.h"

class CStrVanDoc;

class CMapSelectPanel : public CSettingsPanel {
public:
    static constexpr UINT kSelectMapId = 1200;
    static constexpr const wchar_t* kDemoMap = L"Demo.map";
    static constexpr const wchar_t* kMapNamesFile = L"MapNames.ini";
    static constexpr UINT kNoMapsText = 811;
    static constexpr UINT kOpenFailedText = 105;

    CMapSelectPanel(ISettingsPanelOwner* owner, CStrVanDoc* document);
    ~CMapSelectPanel() override;

    void CreateControls() override;
    void OnCommand(UINT id) override;
    void Apply() override {}
    void Discard() override {}
    void Reload() override {}
    void SetResourceModule(HINSTANCE module) override;
    std::wstring GetFirstRowName() override { return L"selectmapbtn"; }
    std::wstring GetLastRowName() override { return L"selectmapbtn"; }
    void RefreshRows() override;
    bool HasApplyButton() const override { return false; }

    // The list until a map was opened or the driver leaves it.
    void ChooseMap();
    // The part of a map path after its last "\".
    static std::wstring FileNameOf(const std::wstring& path);

    const CSplitButton& Row() const { return row_; }

private:
    // The display name of a map file name, with "MapNames.ini" open.
    static std::wstring DisplayName(const std::wstring& fileName);
    std::wstring OpenMapFileName() const;

    CSplitButton row_{L"selectmapbtn"};
    CStrVanDoc* document_;
    NavLibCorePtr core_;
};
