#include "platform/registry/detail/RegistryStore.h"

#include "platform/files/Files.h"
#include "platform/files/detail/AtomicHostWrite.h"
#include "platform/registry/detail/RegistryFileFormat.h"

#include <vector>

namespace platform::registry {

namespace {

// Key handles lie apart from the kernel's, the windows' and GDI's, step by 4 and are
// never reused.
constexpr UINT_PTR kFirstKey = 0x30000000;
constexpr UINT_PTR kKeyStep = 4;

} // namespace

RegistryStore& RegistryStore::Instance() {
    static RegistryStore* store = new RegistryStore;
    return *store;
}

void RegistryStore::LoadIfRootChanged() {
    const std::string path = platform::ResolveDevicePath(kRegistryFile);
    if (loaded_ && path == loadedFrom_)
        return;
    tree_ = RegistryFile::Parse(platform::ReadHostFileText(path));
    loadedFrom_ = path;
    loaded_ = true;
}

std::shared_ptr<RegistryKey> RegistryStore::Resolve(HKEY key, LONG& error) {
    LoadIfRootChanged();
    const auto value = reinterpret_cast<UINT_PTR>(key);
    for (size_t i = 0; i < std::size(kRoots); ++i)
        if (value == kRoots[i].value)
            return tree_.roots[i];
    auto it = handles_.find(value);
    if (it == handles_.end()) {
        error = ERROR_INVALID_HANDLE;
        return nullptr;
    }
    if (it->second->deleted) {
        error = ERROR_KEY_DELETED;
        return nullptr;
    }
    return it->second;
}

HKEY RegistryStore::Open(std::shared_ptr<RegistryKey> key) {
    const UINT_PTR value = kFirstKey + kKeyStep * next_++;
    handles_.emplace(value, std::move(key));
    return reinterpret_cast<HKEY>(value);
}

bool RegistryStore::Close(HKEY key) {
    const auto value = reinterpret_cast<UINT_PTR>(key);
    for (const RootName& root : kRoots)
        if (value == root.value)
            return true;
    return handles_.erase(value) > 0;
}

bool RegistryStore::Save() {
    return platform::WriteHostFileAtomically(loadedFrom_, RegistryFile::Format(tree_));
}

} // namespace platform::registry
