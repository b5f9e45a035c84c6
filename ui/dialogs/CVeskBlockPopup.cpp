/*
 * Offers eight fixed distances as buttons and keeps the one tapped. A button's layout name,
 * command id and entry in kDistances all follow from one number n: n = 3 is "Block3", id 1703 and
 * 1000 metres. OnCommand turns the id back into n, and OnBlockButton stores the distance and ends
 * the popup.
 */
#include "ui/dialogs/CVeskBlockPopup.h"

#include "framework/config/CProfileManager.h"
#include "ui/controls/CUnitFormatter.h"

#include <string>

CVeskBlockPopup::CVeskBlockPopup(CWnd* parent) : CVeskPopup(parent) {
    layoutFile_ = kLayout;
    // Button(n) dereferences its pointer unchecked, so every button object is made here, before
    // any window exists.
    for (int n = 1; n <= kButtonCount; ++n)
        buttons_[static_cast<std::size_t>(n - 1)] =
            std::make_unique<CLinkedButton>(L"Block" + std::to_wstring(n));
}

void CVeskBlockPopup::CreateControls() {
    const RECT provisional{0, 0, 40, 20};
    const bool imperial = CUnitFormatter::ImperialUnits();
    const bool second = CUnitFormatter::SecondUnit();
    for (int n = 1; n <= kButtonCount; ++n) {
        // Only the caption depends on the units; the table and the chosen value stay in metres.
        const std::wstring caption = CUnitFormatter::FormatDistance(
            kDistances[static_cast<std::size_t>(n - 1)], imperial, second);
        Button(n).Create(caption.c_str(), WS_CHILD | WS_VISIBLE, provisional, this,
                         kFirstButtonId + static_cast<UINT>(n - 1));
    }
    CVeskPopup::CreateControls();
    Button(1).SetFocus();
}

void CVeskBlockPopup::ApplyLayout() {
    const std::wstring path = LayoutPath();
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(path, true);
    CVeskPopup::ApplyLayout();
    for (auto& button : buttons_)
        button->ReadLayout(path);
    profiles->CloseFile(path);
}

void CVeskBlockPopup::ApplyColors() {
    CVeskPopup::ApplyColors();
    for (auto& button : buttons_)
        button->ApplySkinStyle();
}

void CVeskBlockPopup::OnBlockButton(int n) {
    // The method is public and virtual, so n is checked here before it indexes the table.
    if (n < 1 || n > kButtonCount)
        return;
    // Stored before OnOK, so the value is in place when the popup ends.
    chosenDistance_ = kDistances[static_cast<std::size_t>(n - 1)];
    OnOK();
}

bool CVeskBlockPopup::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (id >= kFirstButtonId && id < kFirstButtonId + kButtonCount) {
        OnBlockButton(static_cast<int>(id - kFirstButtonId) + 1);
        return true;
    }
    return CVeskPopup::OnCommand(wParam, lParam);
}
