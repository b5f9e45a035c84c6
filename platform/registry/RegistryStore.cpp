#include "platform/registry/detail/RegistryStore.h"

#include "platform/files/Files.h"
#include "platform/registry/detail/RegistryFileFormat.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace platform::registry {

namespace {

// Key handles lie apart from the kernel's, the windows' and GDI's, step by 4 and are
// never reused.
constexpr UINT_PTR kFirstKey = 0x30000000;
constexpr UINT_PTR kKeyStep = 4;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Writes the text next to the target and renames it over the target, so that a failure
// or a power loss leaves either the old file or the new one.
bool WriteFileAtomically(const std::string& path, const std::string& text) {
    std::string temp = path + ".XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0)
        return false;
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    const bool ok = written == text.size() && fsync(fd) == 0;
    close(fd);
    if (!ok || std::rename(name.data(), path.c_str()) != 0) {
        std::remove(name.data());
        return false;
    }
    return true;
}

} // namespace

RegistryStore& RegistryStore::Instance() {
    static RegistryStore* store = new RegistryStore;
    return *store;
}

void RegistryStore::LoadIfRootChanged() {
    const std::string path = platform::ResolveDevicePath(kRegistryFile);
    if (loaded_ && path == loadedFrom_)
        return;
    tree_ = RegistryFile::Parse(ReadFile(path));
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
    return WriteFileAtomically(loadedFrom_, RegistryFile::Format(tree_));
}

} // namespace platform::registry
