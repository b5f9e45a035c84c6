#include "framework/core/MessageWindow.h"

MessageWindow::MessageWindow() : handlers(new MessageHandlerMap) {
    enabled = 1;
}

MessageWindow::~MessageWindow() {
    if (handlers != nullptr || hwnd != nullptr)
        destroy();
}

void MessageWindow::destroy() {
    enabled = 0;
    delete handlers;
    handlers = nullptr;
    if (hwnd != nullptr) {
        DestroyWindow(hwnd);
        hwnd = nullptr;
    }
}
