#pragma once
// The popup in which the driver chooses how far ahead the road is to be blocked: eight
// buttons "Block1" to "Block8" with fixed distances, captioned in the program's units. The
// caller reads the chosen distance, always in metres, after IDOK.

#include "ui/controls/CLinkedButton.h"
#include "ui/dialogs/CVeskPopup.h"

#include <array>
#include <cstdint>
#include <memory>

class CVeskBlockPopup : public CVeskPopup {
public:
    static constexpr UINT kFirstButtonId = 1701;
    static constexpr int kButtonCount = 8;
    static constexpr std::array<std::int32_t, kButtonCount> kDistances{
        200, 500, 1000, 2000, 5000, 10000, 20000, 50000}; // metres
    static constexpr const wchar_t* kLayout = L"VeskBlockPopuplt.ini";

    explicit CVeskBlockPopup(CWnd* parent);

    void CreateControls() override;
    void ApplyLayout() override;
    void ApplyColors() override;
    // Button n (1 to 8): its distance is chosen and the popup ends with IDOK.
    virtual void OnBlockButton(int n);

    // 0 until a button is chosen.
    std::int32_t GetChosenDistance() const { return chosenDistance_; }
    CLinkedButton& Button(int n) { return *buttons_[static_cast<std::size_t>(n - 1)]; }

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    std::array<std::unique_ptr<CLinkedButton>, kButtonCount> buttons_;
    std::int32_t chosenDistance_ = 0;
};
