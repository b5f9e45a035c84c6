#pragma once
// The document's power-status event: the power-status thread fires it every round, the
// battery controls subscribe to it through the controls' status interface.

#include "ui/controls/IStatusServices.h"

#include <map>
#include <mutex>

class PowerStatusEvent : public IStatusSource<PowerStatus> {
public:
    int Subscribe(Handler handler) override;
    // When it returns the handler is not running and is never called again (from the
    // firing thread itself it only removes it).
    void Unsubscribe(int id) override;
    // Calls every handler in the order of subscription on the calling thread.
    void Fire(const PowerStatus& status);
    // The status fired last.
    PowerStatus Last();

private:
    std::recursive_mutex lock_;
    std::map<int, Handler> handlers_;
    int nextId_ = 1;
    PowerStatus last_;
};
