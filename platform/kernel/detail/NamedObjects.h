#pragma once
// Names of named events and mutexes. A second creation under a name opens the object
// that already carries it (GetLastError then answers ERROR_ALREADY_EXISTS). Names are
// known within this process; the name goes when its last handle is closed.

#include "platform/kernel/detail/KernelObject.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

class NamedObjects {
public:
    static NamedObjects& Instance();

    // Answers the object named so, creating it with make() when there is none;
    // existed tells which. Null when the name belongs to an object of another type.
    template <typename T, typename Make>
    std::shared_ptr<T> FindOrCreate(const std::wstring& name, Make make, bool& existed) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = objects_.find(name);
        if (it != objects_.end()) {
            if (std::shared_ptr<KernelObject> object = it->second.lock()) {
                existed = true;
                return std::dynamic_pointer_cast<T>(object);
            }
        }
        existed = false;
        std::shared_ptr<T> created = make();
        objects_[name] = created;
        return created;
    }

private:
    NamedObjects() = default;

    std::mutex mutex_;
    std::map<std::wstring, std::weak_ptr<KernelObject>> objects_;
};

} // namespace platform
