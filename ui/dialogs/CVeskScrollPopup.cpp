/*
 * Shows a picked address with five buttons and turns the click into an action code for the caller.
 * SetAddress supplies the text, CreateControls builds the buttons, and a click runs through
 * OnCommand and its handler to Choose, which stores the code and ends the dialog with OK. The
 * document's destination purpose decides whether the first button means navigating or choosing the
 * home address.
 */
#include "ui/dialogs/CVeskScrollPopup.h"

#include "framework/config/CProfileManager.h"
#include "ui/dialogs/detail/TextLines.h"
#include "ui/shell/CStrVanDoc.h"

namespace {

constexpr int kCaptionSize = 128;

} // namespace

CVeskScrollPopup::CVeskScrollPopup(CWnd* parent) : CVeskPopup(parent) {
    layoutFile_ = kLayout;
}

void CVeskScrollPopup::SetAddress(TargetHandle target) {
    // Works on a clone, so later changes to the caller's target do not reach the popup. An empty
    // handle is allowed and clears the address text.
    target_ = target ? target->clone() : TargetHandle();
    target = TargetHandle();
    address_.SetText(target_ ? FirstThreeLines(target_->getAddressText(true)) : std::wstring());
    // The address is painted by the popup and has no window to refresh itself, so its rectangle is
    // invalidated. Before the window exists, the first paint will show the text anyway.
    if (m_hWnd != nullptr)
        InvalidateRect(&address_.GetRect(), true);
}

bool CVeskScrollPopup::ChoosesHome() const {
    const CStrVanDoc* document = GetDocument();
    // Without a document the answer is false, so the button falls back to plain navigation.
    return document != nullptr && document->destinationPurpose == kHomePurpose;
}

void CVeskScrollPopup::CreateControls() {
    const RECT provisional{0, 0, 40, 20};
    const DWORD style = WS_CHILD | WS_VISIBLE;
    auto text = [this](UINT id) { return LoadText(id, kCaptionSize); };
    // The caption is fixed here, while OnStartNavigation asks for the purpose again at the click.
    // The purpose must stay the same while the popup is open, or caption and reported action would
    // differ.
    startNavigation_.Create(text(ChoosesHome() ? kHomeText : kNavigateText).c_str(), style,
                            provisional, this, kStartNavigationId);
    RegisterButton(&startNavigation_);
    poiNear_.Create(text(kPoiNearText).c_str(), style, provisional, this, kPoiNearId);
    RegisterButton(&poiNear_);
    // The store button's look comes from its layout and the skin alone.
    storeTarget_.Create(L"", style, provisional, this, kStoreTargetId);
    RegisterButton(&storeTarget_);
    appendRoute_.Create(text(kAppendText).c_str(), style, provisional, this, kAppendRouteId);
    RegisterButton(&appendRoute_);
    insertRoute_.Create(text(kInsertText).c_str(), style, provisional, this, kInsertRouteId);
    RegisterButton(&insertRoute_);
    CVeskPopup::CreateControls();
    SetTitle(text(kTitleText));
    startNavigation_.SetFocus();
}

void CVeskScrollPopup::ApplyLayout() {
    // This popup's own profile stays open around the base call, which opens and closes the
    // title-bar profile inside it.
    const std::wstring path = LayoutPath();
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(path, true);
    CVeskPopup::ApplyLayout();
    address_.ReadLayout(path);
    for (CLinkedButton* button :
         {&startNavigation_, &poiNear_, &storeTarget_, &appendRoute_, &insertRoute_})
        button->ReadLayout(path);
    profiles->CloseFile(path);
}

void CVeskScrollPopup::ApplyColors() {
    CVeskPopup::ApplyColors();
    address_.ApplySkinStyle();
    for (CLinkedButton* button :
         {&startNavigation_, &poiNear_, &storeTarget_, &appendRoute_, &insertRoute_}) {
        button->ApplySkinStyle();
        button->Invalidate(true);
    }
}

void CVeskScrollPopup::Choose(std::int32_t action) {
    // Stored before OnOK, so the code is in place when the caller gets control back from the
    // dialog.
    action_ = action;
    OnOK();
}

void CVeskScrollPopup::OnStartNavigation() {
    Choose(ChoosesHome() ? kChooseHome : kNavigate);
}

void CVeskScrollPopup::OnPoiNear() {
    Choose(kPoiNear);
}

void CVeskScrollPopup::OnStoreTarget() {
    Choose(kStore);
}

void CVeskScrollPopup::OnAppendRoute() {
    Choose(kAppend);
}

void CVeskScrollPopup::OnInsertRoute() {
    Choose(kInsert);
}

void CVeskScrollPopup::Paint(HDC dc) {
    address_.Draw(dc);
    // The base call is needed because the title is drawn there.
    CVeskPopup::Paint(dc);
}

bool CVeskScrollPopup::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Ids 1 and 2 are the buttons', not the base dialog's OK and cancel.
    switch (LOWORD(wParam)) {
    case kStartNavigationId:
        OnStartNavigation();
        return true;
    case kPoiNearId:
        OnPoiNear();
        return true;
    case kStoreTargetId:
        OnStoreTarget();
        return true;
    case kAppendRouteId:
        OnAppendRoute();
        return true;
    case kInsertRouteId:
        OnInsertRoute();
        return true;
    default:
        // The title-bar buttons, such as 1338 for the map, are handled by this call.
        return CVeskPopup::OnCommand(wParam, lParam);
    }
}
