#include "ui/shell/PowerStatusEvent.h"

#include <vector>

int PowerStatusEvent::Subscribe(Handler handler) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    const int id = nextId_++;
    handlers_.emplace(id, std::move(handler));
    return id;
}

void PowerStatusEvent::Unsubscribe(int id) {
    // Firing holds the lock: taking it here waits for a running call to end.
    std::lock_guard<std::recursive_mutex> guard(lock_);
    handlers_.erase(id);
}

void PowerStatusEvent::Fire(const PowerStatus& status) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    last_ = status;
    // A handler may unsubscribe itself or another: each is looked up again before its call.
    std::vector<int> ids;
    for (const auto& entry : handlers_)
        ids.push_back(entry.first);
    for (int id : ids) {
        auto found = handlers_.find(id);
        if (found == handlers_.end())
            continue;
        Handler handler = found->second;
        handler(status);
    }
}

PowerStatus PowerStatusEvent::Last() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return last_;
}
