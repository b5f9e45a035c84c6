#include "ui/dialogs/CAssistantPageIntroduction3.h"

#include "ui/dialogs/CAssistantDialog.h"

CAssistantPageIntroduction3::CAssistantPageIntroduction3(HINSTANCE module)
    : CAssistantPage(kName, kLayout, module) {
    AddTitle();
    AddStatic(L"page");
    AddStatic(L"text1", 796);
    AddStatic(L"text2", 797);
    AddPicture(L"autoBitmap");
    AddPicture(L"exampleBitmap");
}

std::pair<int, int> CAssistantPageIntroduction3::TitleNumbers() const {
    // The assistant's page total counts one more than the pages numbered this way.
    return {3, CAssistantDialog::GetPageTotal() - 1};
}
