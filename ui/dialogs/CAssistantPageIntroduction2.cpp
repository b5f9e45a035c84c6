#include "ui/dialogs/CAssistantPageIntroduction2.h"

#include "ui/dialogs/CAssistantDialog.h"

CAssistantPageIntroduction2::CAssistantPageIntroduction2(HINSTANCE module)
    : CAssistantPage(kName, kLayout, module) {
    AddTitle();
    AddStatic(L"page");
    AddStatic(L"text1", 794);
    AddStatic(L"text2", 795);
    AddPicture(L"naviBitmap");
}

std::pair<int, int> CAssistantPageIntroduction2::TitleNumbers() const {
    // The assistant's page total counts one more than the pages numbered this way.
    return {2, CAssistantDialog::GetPageTotal() - 1};
}
