#pragma once
// The process's registry: the tree read from the registry file of the current device
// root, the open key handles, and the rewrite of the file after a change. All under one
// lock.

#include "platform/WinTypes.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryFile.h"
#include "platform/registry/detail/RegistryKey.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace platform::registry {

class RegistryStore {
public:
    static RegistryStore& Instance();

    std::mutex& Mutex() { return mutex_; }

    // The operations below expect Mutex() to be held.

    // The key a handle stands for; the tree is (re)read first when the device root
    // changed. Sets error to ERROR_INVALID_HANDLE or ERROR_KEY_DELETED when there is none.
    std::shared_ptr<RegistryKey> Resolve(HKEY key, LONG& error);
    HKEY Open(std::shared_ptr<RegistryKey> key);
    bool Close(HKEY key);
    size_t OpenCount() const { return handles_.size(); }
    // Rewrites the file; false when it could not be written.
    bool Save();

private:
    RegistryStore() = default;
    void LoadIfRootChanged();

    std::mutex mutex_;
    RegistryTree tree_;
    std::string loadedFrom_; // host path of the file the tree was read from
    bool loaded_ = false;
    std::unordered_map<UINT_PTR, std::shared_ptr<RegistryKey>> handles_;
    UINT_PTR next_ = 0;
};

} // namespace platform::registry
