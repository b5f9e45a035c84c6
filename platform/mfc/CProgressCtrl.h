/*
 * Turns each call into a message to the attached window, which holds the range, step and position;
 * the object keeps no copy.
 */
#pragma once
// The progress bar control of the class library, over "msctls_progress32".

#include "platform/mfc/CWnd.h"
#include "platform/user/CommonControls.h"

class CProgressCtrl : public CWnd {
public:
    // Both limits travel in one lParam, the lower in the low word: SetRange(0, 100) sends
    // 0x00640000.
    void SetRange(short lower, short upper) {
        SendMessage(PBM_SETRANGE, 0, MAKELONG(static_cast<WORD>(lower), static_cast<WORD>(upper)));
    }
    int SetStep(int step) { return static_cast<int>(SendMessage(PBM_SETSTEP, step)); }
    int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
    int SetPos(int position) { return static_cast<int>(SendMessage(PBM_SETPOS, position)); }
    int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
    // A zero wParam asks for the upper limit.
    int GetUpper() const { return static_cast<int>(SendMessage(PBM_GETRANGE, 0)); }
};
