#pragma once
// What the preferences view needs from the layers above it: its panels, made by kind (many
// of them open popups and so live with the dialogs), and the list popup through which the
// driver picks a panel. The program registers one object (the dialogs' implementation); a
// panel kind plugs in by one Register line naming its layout file.

#include "platform/WinTypes.h"
#include "ui/views/PopupListItem.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CSettingsPanel;
class CStrVanDoc;
class CWnd;
class ISettingsPanelOwner;

class PreferencesServices {
public:
    using PanelMaker =
        std::function<std::unique_ptr<CSettingsPanel>(ISettingsPanelOwner* owner, CStrVanDoc&)>;

    virtual ~PreferencesServices() = default;

    // The maker of the panel kind named by its layout file; a later one replaces it.
    void Register(const std::wstring& layoutFile, PanelMaker maker);
    // A new panel of the kind, null for a kind without a maker.
    std::unique_ptr<CSettingsPanel> CreatePanel(const std::wstring& layoutFile,
                                                ISettingsPanelOwner* owner,
                                                CStrVanDoc& document) const;

    // The panel list: a list popup titled `title` over the entries, showing the page of
    // entry `shown` first. Answers the popup's result; with IDOK, `chosen` is the chosen
    // entry (null when none was).
    virtual INT_PTR ShowPanelList(CWnd* parent, const std::wstring& title,
                                  const std::vector<PopupListItemPtr>& entries, std::size_t shown,
                                  PopupListItemPtr& chosen) = 0;

    // The registered object, or null.
    static PreferencesServices* Get();
    // The object must outlive its registration; null removes it.
    static void Set(PreferencesServices* services);

private:
    std::map<std::wstring, PanelMaker> makers_;
};
