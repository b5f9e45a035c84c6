#include "ui/dialogs/CAssistantPageIntroduction1.h"

#include "ui/dialogs/CAssistantDialog.h"

CAssistantPageIntroduction1::CAssistantPageIntroduction1(HINSTANCE module)
    : CAssistantPage(kName, kLayout, module) {
    AddTitle();
    AddStatic(L"page");
    AddStatic(L"text1", 792);
    AddStatic(L"text2", 793);
}

std::pair<int, int> CAssistantPageIntroduction1::TitleNumbers() const {
    // The assistant's page total counts one more than the pages numbered this way.
    return {1, CAssistantDialog::GetPageTotal() - 1};
}
