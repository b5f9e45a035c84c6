/*
 * Show has nothing to do here, because the dialog draws just the current page.
 */
#pragma once
// The first-run assistant's page "intro1": the welcome.

#include "ui/dialogs/CAssistantPage.h"

class CAssistantPageIntroduction1 : public CAssistantPage {
public:
    static constexpr const wchar_t* kName = L"intro1";
    static constexpr const wchar_t* kLayout = L"AssistantPageIntroduction1lt.ini";

    explicit CAssistantPageIntroduction1(HINSTANCE module);

    void Show(bool /*show*/) override {}
    void Draw(CDC* dc) override { DrawContent(dc != nullptr ? dc->GetSafeHdc() : nullptr); }

protected:
    // Gives 1 and 4 with the default total of 5.
    std::pair<int, int> TitleNumbers() const override;
};
