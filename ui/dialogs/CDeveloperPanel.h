#pragma once
// The settings panel for testing on the device: it replays a recorded GPS log through the
// GPS manager, or a recorded TMC or RDS log through the TMC manager, and sets the replay
// rate. It exists only in builds with the developer switch (RUVATO_DEVELOPER), and there
// only while [StrVan] dvpmode is set; its texts are fixed, it edits no preference section.

#include "ui/controls/CLinkedButton.h"
#include "ui/controls/CPopupButton.h"
#include "ui/views/CSettingsPanel.h"

#include <memory>
#include <string>

class CStrVanDoc;

#ifndef RUVATO_DEVELOPER_BUILD
#define RUVATO_DEVELOPER_BUILD 0
#endif

class CDeveloperPanel : public CSettingsPanel {
public:
    static constexpr bool kDeveloperBuild = RUVATO_DEVELOPER_BUILD != 0;
    static constexpr UINT kStartId = 1200;
    static constexpr UINT kStopId = 1201;
    static constexpr UINT kPositionId = 1202;
    static constexpr UINT kSpeedId = 1203;
    // Log kinds of a file name.
    static constexpr int kNoLog = 0;
    static constexpr int kGpsLog = 1;
    static constexpr int kTmcLog = 2;
    static constexpr int kRdsLog = 3;
    // The log search visits at most this many files and folders of the whole file system.
    static constexpr std::size_t kWalkLimit = 20000;

    // The panel when the build has the developer switch and dvpmode is set; null otherwise.
    static std::unique_ptr<CDeveloperPanel> Create(ISettingsPanelOwner* owner, CStrVanDoc* document,
                                                   bool developerBuild = kDeveloperBuild);

    CDeveloperPanel(ISettingsPanelOwner* owner, CStrVanDoc* document);
    ~CDeveloperPanel() override;

    void CreateControls() override;
    void OnCommand(UINT id) override;
    void Apply() override {}
    void Discard() override {}
    void Reload() override {}
    void SetResourceModule(HINSTANCE module) override;
    std::wstring GetFirstRowName() override { return L"startsim"; }
    std::wstring GetLastRowName() override { return L"simspeed"; }
    void RefreshRows() override;
    bool HasApplyButton() const override { return false; }

    static int GetLogFileKind(const std::wstring& fileName);

    void StartSimulation();
    void StopSimulation();
    void ChooseSimulationSpeed();

    const std::wstring& GetLastLog() const { return lastLog_; }
    // Tests walk small trees with a small limit.
    void SetWalkLimit(std::size_t limit) { walkLimit_ = limit; }
    const CLinkedButton& Row(UINT id) const;

private:
    bool IsReplaying() const;

    CPopupButton start_{L"startsim"};
    CLinkedButton stop_{L"stopsim"};
    CPopupButton speed_{L"simspeed"};
    CPopupButton position_{L"simposition"};
    CStrVanDoc* document_;
    std::wstring lastLog_;
    std::size_t walkLimit_ = kWalkLimit;
};
