/*
 * Show stays empty, since the dialog picks the page to draw by its index.
 */
#pragma once
// The first-run assistant's page "intro3": automatic operation.

#include "ui/dialogs/CAssistantPage.h"

class CAssistantPageIntroduction3 : public CAssistantPage {
public:
    static constexpr const wchar_t* kName = L"intro3";
    static constexpr const wchar_t* kLayout = L"AssistantPageIntroduction3lt.ini";

    explicit CAssistantPageIntroduction3(HINSTANCE module);

    void Show(bool /*show*/) override {}
    void Draw(CDC* dc) override { DrawContent(dc != nullptr ? dc->GetSafeHdc() : nullptr); }

protected:
    // Gives 3 and 4 with the default total of 5.
    std::pair<int, int> TitleNumbers() const override;
};
