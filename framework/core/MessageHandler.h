#pragma once
// One binding of a window message to a member function of a target object. The member
// function takes (message, wParam, lParam, pointer to the result, pointer to the handled
// flag); what it returns is ignored.

#include "framework/core/MessageConnection.h"
#include "framework/core/MessageWindow.h"

#include <functional>
#include <new>

template <class T, class MemberFunction> class MessageHandler final : public MessageConnection<T> {
public:
    // Adds a handler of the message to the window's map, after those already there, and
    // to the end of the target's ConnectionList. Answers null when it cannot be
    // allocated (nothing is then connected).
    static MessageHandler* create(MessageWindow& window, UINT message, T* target,
                                  MemberFunction memberFunction) {
        auto* handler =
            new (std::nothrow) MessageHandler(window.handlers, message, target, memberFunction);
        if (handler == nullptr)
            return nullptr;
        window.handlers->insert(message, handler);
        target->GetConnectionList().append(handler);
        return handler;
    }

    void invoke(MessageParameters* parameters) override {
        std::invoke(memberFunction_, this->target_, this->message_, parameters->wParam,
                    parameters->lParam, parameters->result, parameters->handled);
    }

private:
    MessageHandler(MessageHandlerMap* map, UINT message, T* target, MemberFunction memberFunction)
        : MessageConnection<T>(map, target, message), memberFunction_(memberFunction) {}

    MemberFunction memberFunction_;
};

// Deduces the handler's types: ConnectMessage(window, 0x9030, this, &Device::OnNotify).
template <class T, class MemberFunction>
MessageHandler<T, MemberFunction>* ConnectMessage(MessageWindow& window, UINT message, T* target,
                                                  MemberFunction memberFunction) {
    return MessageHandler<T, MemberFunction>::create(window, message, target, memberFunction);
}
