/*
 * Shows which map is open and switches to another one through the document. Full paths identify
 * maps when opening and comparing, while the file name is the key for the display name. Lookups in
 * the names file are bracketed by opening and closing it in RefreshRows and ChooseMap. The core is
 * fetched in CreateControls; before that, no map counts as open and ChooseMap returns at once.
 */
#include "ui/dialogs/CMapSelectPanel.h"

#include "framework/config/CProfileManager.h"
#include "platform/user/MessageBox.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/dialogs/CVeskXtraPopup.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/shell/ShellViewClasses.h"

#include <cwctype>
#include <list>

namespace {

std::wstring MapNamesPath() {
    return GetExecutableFolder() + CMapSelectPanel::kMapNamesFile;
}

// Compares character by character in lower case, so paths that differ only in case count as the
// same map.
bool SameTextIgnoringCase(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    return true;
}

void ShowMessage(CWnd* parent, UINT text) {
    // Without a dialog service the message is dropped silently.
    if (IShellDialogs* dialogs = IShellDialogs::Get(); dialogs != nullptr)
        dialogs->MessageBox(parent, text, MB_OK);
}

} // namespace

CMapSelectPanel::CMapSelectPanel(ISettingsPanelOwner* owner, CStrVanDoc* document)
    : CSettingsPanel(L"mapselectpanelt.ini", owner), document_(document) {
    title_ = L"SelectMap";
}

CMapSelectPanel::~CMapSelectPanel() {
    DestroyControls();
}

void CMapSelectPanel::CreateControls() {
    CreateRow(row_, kSelectMapId);
    core_ = document_->GetNavLibCore();
}

void CMapSelectPanel::OnCommand(UINT id) {
    if (id == kSelectMapId)
        ChooseMap();
    RefreshRows();
}

void CMapSelectPanel::SetResourceModule(HINSTANCE module) {
    resourceModule_ = module;
    title_ = LoadText(735);
}

std::wstring CMapSelectPanel::FileNameOf(const std::wstring& path) {
    // "\Maps\Europe.map" gives "Europe.map"; a path without a backslash comes back whole.
    const std::size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring CMapSelectPanel::DisplayName(const std::wstring& fileName) {
    // The file name is both the key and the default, so a map without an entry shows its file
    // name.
    return CProfileManager::GetInstance()->ReadString(MapNamesPath(), L"Map", fileName, fileName);
}

std::wstring CMapSelectPanel::OpenMapFileName() const {
    std::wstring open;
    if (!core_.IsEmpty())
        core_->getOpenMapName(open);
    return open;
}

void CMapSelectPanel::RefreshRows() {
    row_.SetLabel(LoadText(4));
    std::wstring name = FileNameOf(OpenMapFileName());
    // The demo map's name is shown as it is, without a lookup.
    if (name != kDemoMap) {
        auto profiles = CProfileManager::GetInstance();
        const std::wstring path = MapNamesPath();
        profiles->OpenFile(path, true);
        name = DisplayName(name);
        profiles->CloseFile(path);
    }
    row_.SetValue(name);
}

void CMapSelectPanel::ChooseMap() {
    if (core_.IsEmpty())
        return;
    CWnd* parent = owner_->GetPanelWindow();
    // Only a failed opening leads to another round, which reads the map names again and builds a
    // new popup.
    for (;;) {
        CVeskXtraPopup popup(parent, XtraPopupSettings{});
        popup.SetTitle(LoadText(352));
        std::list<std::wstring> maps;
        {
            // The block ends the wait cursor before a message or the popup appears.
            CWaitCursor wait;
            core_->getMapNames(maps);
        }
        if (maps.empty()) {
            ShowMessage(parent, kNoMapsText);
            return;
        }
        const std::wstring open = OpenMapFileName();
        auto profiles = CProfileManager::GetInstance();
        const std::wstring path = MapNamesPath();
        profiles->OpenFile(path, true);
        for (const std::wstring& map : maps) {
            const std::wstring fileName = FileNameOf(map);
            if (fileName == kDemoMap)
                continue;
            // The driver sees the display name; the full path goes along as m_text2, which is
            // compared and opened later.
            PopupListItemPtr entry(new PopupListItem(DisplayName(fileName), map));
            entry->m_valueText = map;
            popup.AddItem(entry);
        }
        popup.SortItems();
        // The open map is found by its displayed text, so this lookup must also happen before the
        // file is closed.
        if (!open.empty())
            popup.SelectItemByText(DisplayName(FileNameOf(open)));
        profiles->CloseFile(path);

        if (popup.DoModal() != IDOK)
            return;
        PopupListItemPtr chosen = popup.GetSelectedItem();
        // Confirming the map that is already open ends here, without loading it again.
        if (chosen.IsEmpty() || SameTextIgnoringCase(chosen->m_text2, open))
            return;
        bool opened = false;
        {
            CWaitCursor wait;
            opened = document_->OpenMap(chosen->m_text2);
        }
        if (opened)
            return;
        // Shown after the wait cursor is gone; the list then comes back for another choice.
        ShowMessage(parent, kOpenFailedText);
    }
}
