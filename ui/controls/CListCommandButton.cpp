/*
 * Passes WM_CHAR to the parent through PostCharToParent and leaves other messages to
 * CLinkedButton.
 */
#include "ui/controls/CListCommandButton.h"

CListCommandButton::CListCommandButton(const std::wstring& name) : CLinkedButton(name) {}

LRESULT CListCommandButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CHAR)
        return PostCharToParent(wParam);
    return CLinkedButton::WindowProc(message, wParam, lParam);
}
