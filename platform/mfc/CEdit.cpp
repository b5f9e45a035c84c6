/*
 * Registers the edit class first, since creating a window needs its class to be known.
 */
#include "platform/mfc/CEdit.h"

IMPLEMENT_DYNAMIC(CEdit, CWnd)

bool CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    platform::RegisterEditClass();
    return CreateEx(0, WC_EDITW, L"", style | WS_CHILD, rect, parent, id);
}
