#include "ui/dialogs/CAssistantPageIntroduction5.h"

#include "ui/dialogs/CAssistantDialog.h"

CAssistantPageIntroduction5::CAssistantPageIntroduction5(HINSTANCE module)
    : CAssistantPage(kName, kLayout, module) {
    AddTitle();
    AddStatic(L"page");
    AddStatic(L"text1", 799);
    AddStatic(L"text2", 800);
    AddStatic(L"text3", 801);
    AddPicture(L"gps_on");
    AddPicture(L"gps_ok");
}

std::pair<int, int> CAssistantPageIntroduction5::TitleNumbers() const {
    // The assistant's page total counts one more than the pages numbered this way.
    return {4, CAssistantDialog::GetPageTotal() - 1};
}
