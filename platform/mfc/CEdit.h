#pragma once
// The class library's edit control over the system's "EDIT" class.

#include "platform/mfc/CWnd.h"
#include "platform/user/EditControl.h"

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)

public:
    CEdit() = default;

    bool Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
};
