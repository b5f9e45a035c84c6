#pragma once
// The first-run assistant's page "intro6": TMC reception.

#include "ui/dialogs/CAssistantPage.h"

class CAssistantPageIntroduction6 : public CAssistantPage {
public:
    static constexpr const wchar_t* kName = L"intro6";
    static constexpr const wchar_t* kLayout = L"AssistantPageIntroduction6lt.ini";

    explicit CAssistantPageIntroduction6(HINSTANCE module);

    void Show(bool /*show*/) override {}
    void Draw(CDC* dc) override { DrawContent(dc != nullptr ? dc->GetSafeHdc() : nullptr); }

protected:
    // Always the fifth of five pages.
    std::pair<int, int> TitleNumbers() const override { return {5, 5}; }
};
