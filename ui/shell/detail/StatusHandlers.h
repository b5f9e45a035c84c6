#pragma once
// The handlers subscribed to one status source: added and removed under a lock that a
// report holds while it calls them, so that a removed handler is never running.

#include "ui/controls/IStatusServices.h"

#include <map>
#include <mutex>

template <class Value> class StatusHandlers {
public:
    int Add(typename IStatusSource<Value>::Handler handler) {
        std::lock_guard<std::mutex> guard(lock_);
        handlers_.emplace(++lastId_, std::move(handler));
        return lastId_;
    }
    void Remove(int id) {
        std::lock_guard<std::mutex> guard(lock_);
        handlers_.erase(id);
    }
    void Report(const Value& value) {
        std::lock_guard<std::mutex> guard(lock_);
        for (auto& entry : handlers_)
            entry.second(value);
    }

private:
    std::mutex lock_;
    std::map<int, typename IStatusSource<Value>::Handler> handlers_;
    int lastId_ = 0;
};
