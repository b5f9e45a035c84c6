#pragma once
// The settings panel of the home address: "sethome" sends the driver to the destination
// screens, and the place picked there becomes the working copy of the home address, which
// Apply hands to the document. The text above the button shows the address.

#include "framework/core/IntfPtr.h"
#include "ui/controls/CLinkedButton.h"
#include "ui/controls/CSkinStatic.h"
#include "ui/views/CSettingsPanel.h"

class CStrVanDoc;
class StoredTargetRecord;

class CHomePanel : public CSettingsPanel {
public:
    static constexpr UINT kSetHomeId = 1200;
    // The destination-entry purpose while the driver picks the home address.
    static constexpr std::int32_t kChoosingHome = 2;

    CHomePanel(ISettingsPanelOwner* owner, CStrVanDoc* document);
    ~CHomePanel() override;

    void CreateControls() override;
    void OnCommand(UINT id) override;
    void Apply() override;
    void Discard() override;
    // Back from the destination screens the copy takes the place picked; otherwise it is
    // made anew from the document's home address.
    void Reload() override;
    void SetResourceModule(HINSTANCE module) override;
    std::wstring GetFirstRowName() override { return L"sethome"; }
    std::wstring GetLastRowName() override { return L"sethome"; }
    void RefreshRows() override;

    // "sethome" is enabled when the library has a map open: decided once, when the
    // controls are made.
    virtual void UpdateSetHomeEnabled();
    void SetHome();

    const vexo::IntfPtr<StoredTargetRecord>& GetHomeRecord() const { return homeRecord_; }
    const CLinkedButton& Button() const { return setHome_; }
    const CSkinStatic& HomeText() const { return homeText_; }

private:
    CSkinStatic homeText_{L"homestatic"};
    CLinkedButton setHome_{L"sethome"};
    CStrVanDoc* document_;
    vexo::IntfPtr<StoredTargetRecord> homeRecord_;
};
