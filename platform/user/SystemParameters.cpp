#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

#include <cwchar>

BOOL SystemParametersInfoW(UINT action, UINT parameter, PVOID data, UINT) {
    if (action != SPI_GETOEMINFO || data == nullptr || parameter == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto* text = static_cast<wchar_t*>(data);
    std::wcsncpy(text, L"Ruvato Linux", parameter - 1);
    text[parameter - 1] = 0;
    return TRUE;
}
