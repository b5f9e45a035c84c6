/*
 * Show stays empty, as being current is what gets this page drawn by the dialog.
 */
#pragma once
// The first-run assistant's page "intro2": the navigation display.

#include "ui/dialogs/CAssistantPage.h"

class CAssistantPageIntroduction2 : public CAssistantPage {
public:
    static constexpr const wchar_t* kName = L"intro2";
    static constexpr const wchar_t* kLayout = L"AssistantPageIntroduction2lt.ini";

    explicit CAssistantPageIntroduction2(HINSTANCE module);

    void Show(bool /*show*/) override {}
    void Draw(CDC* dc) override { DrawContent(dc != nullptr ? dc->GetSafeHdc() : nullptr); }

protected:
    // Gives 2 and 4 with the default total of 5.
    std::pair<int, int> TitleNumbers() const override;
};
