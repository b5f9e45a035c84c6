/*
 * Looks for a waiting tap first, then lets the first waiting key-down alone decide by its virtual
 * key in wParam; PM_NOREMOVE leaves both messages in the queue.
 */
#include "maprender/InputPending.h"

#include "platform/user/User.h"

namespace {

bool StopsDrawing(WPARAM key) {
    switch (key) {
    case VK_ESCAPE:
    case VK_ADD:
    case VK_SUBTRACT:
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
        return true;
    default:
        return false;
    }
}

} // namespace

bool InputPending() {
    MSG message;
    if (PeekMessageW(&message, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE))
        return true;
    if (PeekMessageW(&message, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE))
        return StopsDrawing(message.wParam);
    return false;
}
