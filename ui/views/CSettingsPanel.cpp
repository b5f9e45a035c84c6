/*
 * Runs the shared life cycle of a settings panel: controls are created on the first Show, then
 * placed, skinned and refreshed. Derived classes supply the controls and their values through
 * CreateControls and RefreshRows. The created_ flag gates the other steps, and the row and text
 * lists drive all loops.
 */
#include "ui/views/CSettingsPanel.h"

#include "framework/config/CProfileManager.h"
#include "platform/resources/Resources.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/controls/CLinkedButton.h"
#include "ui/controls/CSkinStatic.h"

#include <algorithm>

CSettingsPanel::CSettingsPanel(const std::wstring& layoutFile, ISettingsPanelOwner* owner)
    : layoutFile_(layoutFile), owner_(owner) {}

CSettingsPanel::~CSettingsPanel() = default;

void CSettingsPanel::Show(bool show) {
    if (show) {
        if (!created_) {
            CreateControls();
            // Must be set before the next two calls, which return at once while it is false.
            created_ = true;
            ReadLayout();
            ApplySkinStyle();
        }
        // Runs on every showing, so the rows have current values before they appear.
        RefreshRows();
        for (CLinkedButton* row : rows_)
            row->ShowWindow(SW_SHOW);
    } else if (created_) {
        for (CLinkedButton* row : rows_)
            row->ShowWindow(SW_HIDE);
    }
}

void CSettingsPanel::ApplySkinStyle() {
    if (!created_)
        return;
    for (CLinkedButton* row : rows_)
        row->ApplySkinStyle();
    for (CSkinStatic* text : texts_)
        text->ApplySkinStyle();
}

void CSettingsPanel::ReadLayout() {
    if (!created_)
        return;
    const std::wstring path = GetLayoutFolder() + layoutFile_;
    auto profiles = CProfileManager::GetInstance();
    // Held open around all the controls' reads and closed after the last.
    profiles->OpenFile(path, true);
    for (CLinkedButton* row : rows_)
        row->ReadLayout(path);
    for (CSkinStatic* text : texts_)
        text->ReadLayout(path);
    profiles->CloseFile(path);
}

void CSettingsPanel::Draw(HDC dc) {
    if (!created_)
        return;
    for (CSkinStatic* text : texts_)
        text->Draw(dc);
}

void CSettingsPanel::DestroyControls() {
    if (!created_)
        return;
    for (CLinkedButton* row : rows_)
        row->DestroyWindow();
}

void CSettingsPanel::ReloadSiblings(const std::vector<CSettingsPanel*>& panels,
                                    const CSettingsPanel* applied) {
    if (applied == nullptr || applied->GetEditedSection() == nullptr)
        return;
    for (CSettingsPanel* panel : panels)
        if (panel != nullptr && panel != applied &&
            panel->GetEditedSection() == applied->GetEditedSection())
            panel->Reload();
}

std::wstring CSettingsPanel::LoadText(UINT id, int room) const {
    if (resourceModule_ == nullptr)
        return {};
    // One extra place for the terminator: room 9 gives a buffer of 10. The resize then cuts the
    // text to the length loaded, 0 for a missing id.
    std::wstring text(static_cast<std::size_t>(room) + 1, L'\0');
    const int length = LoadStringW(resourceModule_, id, text.data(), room + 1);
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return text;
}

void CSettingsPanel::CreateRow(CLinkedButton& row, UINT id) {
    row.Create(L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 40, 20}, owner_->GetPanelWindow(), id);
    // The list keeps a plain pointer, so the row must outlive its use here.
    rows_.push_back(&row);
}

void CSettingsPanel::ReportChange() {
    owner_->SetPanelChanged(true);
    RefreshRows();
}
