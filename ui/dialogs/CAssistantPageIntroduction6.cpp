/*
 * Lists the controls of the page that RunFirstRunAssistant adds when the page total is 6.
 */
#include "ui/dialogs/CAssistantPageIntroduction6.h"

CAssistantPageIntroduction6::CAssistantPageIntroduction6(HINSTANCE module)
    : CAssistantPage(kName, kLayout, module) {
    AddTitle();
    AddStatic(L"page");
    AddStatic(L"text1", 802);
    AddStatic(L"text2", 803);
    AddStatic(L"text3", 804);
    AddPicture(L"tmc_on");
    AddPicture(L"tmc_ok");
}
