/*
 * Show is empty; the dialog calls Draw just while this page is current.
 */
#pragma once
// The first-run assistant's page "intro5": GPS reception.

#include "ui/dialogs/CAssistantPage.h"

class CAssistantPageIntroduction5 : public CAssistantPage {
public:
    static constexpr const wchar_t* kName = L"intro5";
    static constexpr const wchar_t* kLayout = L"AssistantPageIntroduction5lt.ini";

    explicit CAssistantPageIntroduction5(HINSTANCE module);

    void Show(bool /*show*/) override {}
    void Draw(CDC* dc) override { DrawContent(dc != nullptr ? dc->GetSafeHdc() : nullptr); }

protected:
    // Gives 4 and 4 with the default total of 5, 4 and 5 with 6.
    std::pair<int, int> TitleNumbers() const override;
};
