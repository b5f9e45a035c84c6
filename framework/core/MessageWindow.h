#pragma once
// Routes the messages of one window to member functions of ordinary objects. The owner
// embeds a MessageWindow, registers the window class of its kind (MessageWindowClass),
// adds handlers (MessageHandler) and creates the window with the MessageWindow as
// creation parameter; the kind's window procedure then calls every handler of each
// message, and passes the messages no handler marked handled to the base procedure.

#include "framework/core/MessageConnection.h"
#include "framework/core/MessageHandlerMap.h"
#include "platform/WinTypes.h"
#include "platform/user/User.h"

#include <iterator>

class MessageWindow {
public:
    // No window yet; an empty handler map; dispatching enabled.
    MessageWindow();
    // Destroys what destroy() has not.
    ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    // Removes and deletes every handler whose target is the given object; the handlers
    // of other targets stay, in their order.
    template <class T> void disconnect(T* target);
    // Stops dispatching, ends the remaining handlers (unlinked from their targets) and
    // destroys the window.
    void destroy();

    HWND hwnd = nullptr;                   // set by the window procedure on WM_CREATE
    BYTE enabled = 0;                      // handlers are called only while non-zero
    MessageHandlerMap* handlers = nullptr; // owned
};

template <class T> void MessageWindow::disconnect(T* target) {
    if (handlers == nullptr)
        return;
    const MessageConnection<T> key(nullptr, target, 0);
    for (auto it = handlers->begin(); it != handlers->end();) {
        MessageConnectionBase* handler = it->second;
        if (handler->target() != key.target()) {
            ++it;
            continue;
        }
        auto next = std::next(it);
        handler->unlinkFromTarget();
        delete handler;
        handlers->erase(it);
        it = next;
    }
}
