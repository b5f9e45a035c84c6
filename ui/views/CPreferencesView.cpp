#include "ui/views/CPreferencesView.h"

#include "platform/mfc/CDC.h"
#include "platform/mfc/CWinApp.h"
#include "platform/resources/Resources.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/views/PreferencesServices.h"

#include <cstdint>
#include <iterator>
#include <new>

IMPLEMENT_DYNCREATE(CPreferencesView, CBaseView)

namespace {

// The panels in the order the view holds and lists them; the index is a panel's identity.
// Three panels act at once (choosing a map, calibrating) or only show, so they get no apply
// button; that follows the panel, never its title, which is empty without a language library.
struct PanelKind {
    const wchar_t* layoutFile;
    bool applyButton;
};
constexpr PanelKind kPanelKinds[] = {
    {L"volumepanelt.ini", true},
    {L"mapselectpanelt.ini", false},
    {L"mappanelt.ini", true},
    {L"routeinfopanelt.ini", true},
    {L"signpostinfopanelt.ini", true},
    {L"lightsensorpanelt.ini", true},
    {L"brightnesspanelt.ini", true},
    {L"calibrationpanelt.ini", false},
    {L"automodepanelt.ini", true},
    {L"routingoptionspanelt.ini", true},
    {L"routingpanelt.ini", true},
    {L"timezonepanelt.ini", true},
    {L"formatpanelt.ini", true},
    {L"languagepanelt.ini", true},
    {L"homepanelt.ini", true},
    {L"radiomutepanelt.ini", true},
    {L"demopanelt.ini", true},
    {L"productinfopanelt.ini", false},
    // Only with [StrVan] dvpmode at the first initialisation.
    {L"developerpanelt.ini", true},
};
constexpr std::size_t kDeveloperPanel = std::size(kPanelKinds) - 1;

} // namespace

CPreferencesView::CPreferencesView() {
    layoutFile_ = kLayoutFile;
    pending_.push_back(&applyButton_);
}

CPreferencesView::~CPreferencesView() = default;

CSettingsPanel* CPreferencesView::Panel(int index) const {
    if (index < 0 || index >= static_cast<int>(panels_.size()))
        return nullptr;
    return panels_[static_cast<std::size_t>(index)].get();
}

int CPreferencesView::FindPanel(const std::wstring& name) const {
    for (std::size_t i = 0; i < panels_.size(); ++i)
        if (panels_[i] != nullptr && panels_[i]->GetLayoutFile().find(name) != std::wstring::npos)
            return static_cast<int>(i);
    return static_cast<int>(panels_.size());
}

void CPreferencesView::OnInitialUpdate() {
    if (initialised_)
        return;
    CStrVanDoc* document = GetDocument();
    PreferencesServices* services = PreferencesServices::Get();
    const bool developer = document != nullptr && document->strVan.developerMode;
    for (std::size_t i = 0; i < std::size(kPanelKinds); ++i) {
        if (i == kDeveloperPanel && !developer)
            break;
        std::unique_ptr<CSettingsPanel> panel;
        if (services != nullptr && document != nullptr) {
            try {
                panel = services->CreatePanel(kPanelKinds[i].layoutFile, this, *document);
            } catch (const std::bad_alloc&) {
                // Left a null entry, which every call into the panels passes over.
            }
        }
        panels_.push_back(std::move(panel));
    }
    applyButton_.Create(L"", WS_CHILD | WS_VISIBLE, RECT{17, 134, 67, 148}, this, kApplyId);
    CBaseView::OnInitialUpdate();
    Refresh();
    initialised_ = true;
}

void CPreferencesView::Activate(bool active) {
    CBaseView::Activate(active);
    CStrVanDoc* document = GetDocument();
    if (!active) {
        HidePanel(current_);
        // Left by another way than back or mainmenu (a key that switches screens): the
        // change is dropped, as the next entry takes every panel afresh from the document.
        if (changed_) {
            changed_ = false;
            if (CSettingsPanel* panel = Panel(current_))
                panel->Discard();
        }
        current_ = 0;
        return;
    }
    if (document != nullptr && document->mapDisplayRequest == kMapSelectionRequest) {
        document->mapDisplayRequest = 0;
        const int index = FindPanel(kMapSelectPanel);
        if (CSettingsPanel* panel = Panel(index)) {
            panel->Reload();
            SelectPanel(index);
            // The map selection opens its map list at once.
            PostMessage(WM_COMMAND, kFirstPanelCommand, reinterpret_cast<LPARAM>(m_hWnd));
            return;
        }
    } else if (document != nullptr && document->destinationPurpose == kHomePurpose) {
        const int index = FindPanel(kHomePanel);
        if (CSettingsPanel* panel = Panel(index)) {
            panel->Reload();
            SelectPanel(index);
            // The home address chosen meanwhile waits to be applied.
            SetPanelChanged(true);
            return;
        }
    }
    // Without the panel asked for, the list opens as on every other entry.
    for (auto& panel : panels_)
        if (panel != nullptr)
            panel->Reload();
    PostMessage(WM_COMMAND, kBackId, reinterpret_cast<LPARAM>(m_hWnd));
}

void CPreferencesView::SetPanelChanged(bool changed) {
    changed_ = changed;
    Refresh();
}

void CPreferencesView::HidePanel(int index) {
    CSettingsPanel* panel = Panel(index);
    if (panel == nullptr)
        return;
    for (CLinkedButton* row : panel->GetRows()) {
        const auto registered = GetButtons().find(row->GetName());
        if (registered != GetButtons().end() && registered->second == row)
            UnregisterButton(row);
    }
    panel->Show(false);
    if (index == current_)
        shown_ = false;
}

void CPreferencesView::SelectPanel(int index) {
    CSettingsPanel* panel = Panel(index);
    if (panel == nullptr)
        return;
    HidePanel(current_);
    current_ = index;
    panel->Show(true);
    shown_ = true;
    for (CLinkedButton* row : panel->GetRows())
        RegisterButton(row);
    applyButton_.SetNeighbour(panel->GetLastRowName(), CLinkedButton::kAbove);
    const bool apply =
        kPanelKinds[static_cast<std::size_t>(index)].applyButton && panel->HasApplyButton();
    applyButton_.ShowWindow(apply ? SW_SHOW : SW_HIDE);
    changed_ = false;
    applyButton_.EnableWindow(false);
    Refresh();
    Invalidate(true);
    UpdateWindow();
}

void CPreferencesView::ApplyCurrentPanel() {
    CSettingsPanel* panel = Panel(current_);
    if (panel == nullptr)
        return;
    panel->Apply();
    // The other panels' copies of the same section take it again, so that applying one of
    // them later does not write back what this apply replaced.
    std::vector<CSettingsPanel*> all;
    for (auto& each : panels_)
        all.push_back(each.get());
    CSettingsPanel::ReloadSiblings(all, panel);
    if (CStrVanDoc* document = GetDocument()) {
        CWinApp* app = AfxGetApp();
        if (app != nullptr)
            app->BeginWaitCursor();
        document->ApplySettingsAndNotify();
        if (app != nullptr)
            app->EndWaitCursor();
    }
    changed_ = false;
    Refresh();
}

void CPreferencesView::OnPanelCommand(UINT id) {
    if (CSettingsPanel* panel = Panel(current_); panel != nullptr && shown_)
        panel->OnCommand(id);
}

void CPreferencesView::ConfirmPendingChanges() {
    if (!changed_)
        return;
    changed_ = false;
    IShellDialogs* dialogs = IShellDialogs::Get();
    const INT_PTR answer =
        dialogs != nullptr ? dialogs->MessageBox(this, kApplyQuestion, 4) : IDNO; // Yes and No
    if (answer == IDYES)
        ApplyCurrentPanel();
    else if (CSettingsPanel* panel = Panel(current_))
        panel->Discard();
}

void CPreferencesView::ShowPanelList() {
    // The list posted on entry finds the view left again already: it stays closed.
    if (!IsActive())
        return;
    ConfirmPendingChanges();
    std::vector<PopupListItemPtr> entries;
    std::size_t shownEntry = 0;
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        if (panels_[i] == nullptr)
            continue;
        if (static_cast<int>(i) == current_)
            shownEntry = entries.size();
        PopupListItemPtr entry(new PopupListItem(panels_[i]->GetTitle()));
        entry->m_value1 = static_cast<std::int32_t>(i);
        entries.push_back(entry);
    }
    PopupListItemPtr chosen;
    PreferencesServices* services = PreferencesServices::Get();
    const INT_PTR result =
        services != nullptr ? services->ShowPanelList(this, listTitle_, entries, shownEntry, chosen)
                            : IDCANCEL;
    if (result == IDOK) {
        if (chosen)
            SelectPanel(chosen->m_value1);
        return;
    }
    CBaseView::GoBack();
}

void CPreferencesView::GoBack() {
    ShowPanelList();
}

void CPreferencesView::ReturnToMapReset() {
    ConfirmPendingChanges();
    CBaseView::ReturnToMapReset();
}

void CPreferencesView::Refresh() {
    CSettingsPanel* panel = Panel(current_);
    title_.SetText(panel != nullptr ? panel->GetTitle() : std::wstring());
    if (applyButton_.m_hWnd != nullptr)
        applyButton_.EnableWindow(changed_);
}

void CPreferencesView::OnHotKeyLouder() {
    CBaseView::OnHotKeyLouder();
    if (CSettingsPanel* panel = Panel(current_); panel != nullptr && shown_)
        panel->OnKeyLouder();
}

void CPreferencesView::OnHotKeyQuieter() {
    CBaseView::OnHotKeyQuieter();
    if (CSettingsPanel* panel = Panel(current_); panel != nullptr && shown_)
        panel->OnKeyQuieter();
}

void CPreferencesView::OnSkinChanged() {
    CBaseView::OnSkinChanged();
    for (auto& panel : panels_)
        if (panel != nullptr)
            panel->ApplySkinStyle();
}

void CPreferencesView::ApplySkin() {
    CBaseView::ApplySkin();
    for (auto& panel : panels_)
        if (panel != nullptr)
            panel->ReadLayout();
}

void CPreferencesView::OnLanguageChanged(HINSTANCE module) {
    wchar_t text[256] = {};
    const int length = LoadStringW(module, kListTitleText, text, 256);
    listTitle_.assign(text, static_cast<std::size_t>(length > 0 ? length : 0));
    for (auto& panel : panels_)
        if (panel != nullptr)
            panel->SetResourceModule(module);
    // The panel on the screen shows its rows in the new language.
    if (CSettingsPanel* panel = Panel(current_); panel != nullptr && shown_)
        panel->Show(true);
    Refresh();
}

void CPreferencesView::OnDraw(CDC* dc) {
    CBaseView::OnDraw(dc);
    if (CSettingsPanel* panel = Panel(current_); panel != nullptr && shown_)
        panel->Draw(dc->GetSafeHdc());
}

bool CPreferencesView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_DESTROY) {
        for (auto& panel : panels_)
            if (panel != nullptr)
                panel->DestroyControls();
    }
    return CBaseView::OnWndMsg(message, wParam, lParam, result);
}

bool CPreferencesView::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (id == kApplyId) {
        ApplyCurrentPanel();
        return true;
    }
    if (id >= kFirstPanelCommand && id <= kLastPanelCommand) {
        OnPanelCommand(id);
        return true;
    }
    return CBaseView::OnCommand(wParam, lParam);
}
