/*
 * Maps the layout file name of each settings panel to a function that builds the panel, and runs
 * the list from which a panel is picked. The constructor only stores the makers; a panel comes
 * into being when its maker is called with an owner and a document. Most makers hand over the
 * address of the document or of one of its sections, so that the panel edits the document's own
 * data.
 */
#include "ui/dialogs/PreferencesDialogs.h"

#include "ui/dialogs/CAutoModePanel.h"
#include "ui/dialogs/CBrightnessPanel.h"
#include "ui/dialogs/CDeveloperPanel.h"
#include "ui/dialogs/CLanguagePanel.h"
#include "ui/dialogs/CLightSensorPanel.h"
#include "ui/dialogs/CMapSelectPanel.h"
#include "ui/dialogs/CRoutingOptionsPanel.h"
#include "ui/dialogs/CTimeZonePanel.h"
#include "ui/dialogs/CVeskListPopup.h"
#include "ui/dialogs/CVolumePanel.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/views/CCalibrationPanel.h"
#include "ui/views/CDemoPanel.h"
#include "ui/views/CFormatPanel.h"
#include "ui/views/CHomePanel.h"
#include "ui/views/CMapPanel.h"
#include "ui/views/CPreferencesView.h"
#include "ui/views/CProductInfoPanel.h"
#include "ui/views/CRadioMutePanel.h"
#include "ui/views/CRouteInfoPanel.h"
#include "ui/views/CRoutingPanel.h"
#include "ui/views/CSignPostInfoPanel.h"

#include <utility>

namespace {

using Owner = ISettingsPanelOwner*;
using Document = CStrVanDoc&;

// Returns the panel as a pointer to the base class, which gives the lambdas built on it one common
// return type whatever panel they make.
template <class Panel, class... Args> std::unique_ptr<CSettingsPanel> Make(Args&&... args) {
    return std::make_unique<Panel>(std::forward<Args>(args)...);
}

} // namespace

PreferencesDialogs::PreferencesDialogs() {
    // The key is the same name that CVolumePanel passes to its base class. The panel keeps the
    // document's address, so the document must outlive it.
    Register(L"volumepanelt.ini", [](Owner o, Document d) { return Make<CVolumePanel>(o, &d); });
    // This panel and the route info panel below are given the same mapview section.
    Register(L"mappanelt.ini", [](Owner o, Document d) { return Make<CMapPanel>(o, &d.mapview); });
    Register(L"routeinfopanelt.ini",
             [](Owner o, Document d) { return Make<CRouteInfoPanel>(o, &d.mapview); });
    Register(L"signpostinfopanelt.ini",
             [](Owner o, Document d) { return Make<CSignPostInfoPanel>(o, &d.signpostInfo); });
    Register(L"lightsensorpanelt.ini",
             [](Owner o, Document d) { return Make<CLightSensorPanel>(o, &d); });
    // The brightness and auto mode panels take their layout name as an argument, so the name
    // appears twice and both places must agree.
    Register(L"brightnesspanelt.ini", [](Owner o, Document d) {
        return Make<CBrightnessPanel>(L"brightnesspanelt.ini", o, &d);
    });
    Register(L"automodepanelt.ini", [](Owner o, Document d) {
        return Make<CAutoModePanel>(L"automodepanelt.ini", o, &d.automode);
    });
    Register(L"routingoptionspanelt.ini",
             [](Owner o, Document d) { return Make<CRoutingOptionsPanel>(o, &d.routingOptions); });
    Register(L"routingpanelt.ini",
             [](Owner o, Document d) { return Make<CRoutingPanel>(o, &d.routing); });
    Register(L"formatpanelt.ini",
             [](Owner o, Document d) { return Make<CFormatPanel>(o, &d.format); });
    Register(L"languagepanelt.ini",
             [](Owner o, Document d) { return Make<CLanguagePanel>(o, &d); });
    Register(L"radiomutepanelt.ini",
             [](Owner o, Document d) { return Make<CRadioMutePanel>(o, &d.radioMute); });
    Register(L"homepanelt.ini", [](Owner o, Document d) { return Make<CHomePanel>(o, &d); });
    Register(L"mapselectpanelt.ini",
             [](Owner o, Document d) { return Make<CMapSelectPanel>(o, &d); });
    Register(L"timezonepanelt.ini",
             [](Owner o, Document d) { return Make<CTimeZonePanel>(o, &d.timeZone); });
    // Calibration and product info need only the owner; the document parameter stays unnamed to
    // keep the signature that the makers share.
    Register(L"calibrationpanelt.ini",
             [](Owner o, Document) { return Make<CCalibrationPanel>(o); });
    Register(L"demopanelt.ini",
             [](Owner o, Document d) { return Make<CDemoPanel>(o, &d.demoMode); });
    Register(L"productinfopanelt.ini",
             [](Owner o, Document) { return Make<CProductInfoPanel>(o); });
    // Null without the developer switch, whatever dvpmode says.
    Register(L"developerpanelt.ini", [](Owner o, Document d) -> std::unique_ptr<CSettingsPanel> {
        return CDeveloperPanel::Create(o, &d);
    });
}

INT_PTR PreferencesDialogs::ShowPanelList(CWnd* parent, const std::wstring& title,
                                          const std::vector<PopupListItemPtr>& entries,
                                          std::size_t shown, PopupListItemPtr& chosen) {
    // Emptied first, so after a cancel the caller finds no entry left from an earlier call.
    chosen = PopupListItemPtr();
    CVeskListPopup popup(parent, CPreferencesView::kListRows, CPreferencesView::kListLayoutFile);
    popup.SetTitle(title);
    for (const PopupListItemPtr& entry : entries)
        popup.AddItem(entry);
    // Scrolls only after the rows exist, since shown is an index into them.
    popup.ScrollToItem(shown);
    const INT_PTR result = popup.DoModal();
    if (result == IDOK)
        chosen = popup.GetSelectedItem();
    return result;
}
