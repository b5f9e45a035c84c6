#pragma once
// The settings panel that shows which software and firmware the device runs, and from
// which the driver runs the first-run assistant again. It edits no preference section.

#include "ui/controls/CLinkedButton.h"
#include "ui/controls/CSkinStatic.h"
#include "ui/views/CSettingsPanel.h"

#include <string>

class CProductInfoPanel : public CSettingsPanel {
public:
    static constexpr UINT kIntroId = 1201;
    static constexpr const wchar_t* kProductName = L"Ruvato Navigator";
    static constexpr const wchar_t* kVersion = L"1.05";
    static constexpr const wchar_t* kUnknownFirmware = L"unknown";
    // Room for the firmware text.
    static constexpr std::size_t kFirmwareChars = 6;

    // The facade the assistant gets is the document's.
    explicit CProductInfoPanel(ISettingsPanelOwner* owner);
    ~CProductInfoPanel() override;

    void CreateControls() override;
    void OnCommand(UINT id) override;
    void Apply() override {}
    void Discard() override {}
    void Reload() override {}
    void SetResourceModule(HINSTANCE module) override;
    std::wstring GetFirstRowName() override { return L"intro"; }
    std::wstring GetLastRowName() override { return L"intro"; }
    void RefreshRows() override;
    bool HasApplyButton() const override { return false; }

    // "Apr 28 2006" as "04.28.2006"; "Apr  2 2006" as "04.2.2006".
    static std::wstring ConvertBuildDate(const std::wstring& date);
    // The version "INF1:" answers as major.minor, at most six characters; "unknown"
    // without the device or its answer.
    static std::wstring ReadFirmwareVersion();
    // The whole text of "productinfostatic".
    std::wstring BuildInformationText() const;

    const CLinkedButton& Button() const { return intro_; }
    const CSkinStatic& Information() const { return information_; }

private:
    CSkinStatic information_{L"productinfostatic"};
    CLinkedButton intro_{L"intro"};
};
