#include "platform/user/detail/RemoteWindows.h"

#include "platform/crt/Utf8.h"
#include "platform/kernel/detail/NameLocks.h"
#include "platform/user/detail/UserState.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <mutex>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform::user {

namespace {

enum Request : std::uint32_t { kFind = 1, kSend = 2 };
constexpr std::uintptr_t kRemoteTag = 0x7E00000000000000ull;
constexpr std::uint32_t kLongestTitle = 1024;

struct RemoteWindow {
    std::string socket;
    std::uint64_t handle;
};
std::mutex remoteLock;
std::vector<RemoteWindow> remotes;

bool WriteAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = send(fd, bytes, size, MSG_NOSIGNAL);
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool ReadAll(int fd, void* data, std::size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = recv(fd, bytes, size, 0);
        if (got <= 0)
            return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

template <typename T> bool Read(int fd, T& value) {
    return ReadAll(fd, &value, sizeof value);
}
template <typename T> bool Write(int fd, const T& value) {
    return WriteAll(fd, &value, sizeof value);
}

void SetTimeouts(int fd, int seconds) {
    timeval limit{seconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

bool MakeAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    return true;
}

int Connect(const std::string& path) {
    sockaddr_un address{};
    if (!MakeAddress(path, address))
        return -1;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    SetTimeouts(fd, 10);
    return fd;
}

std::string OwnSocket() {
    const std::string folder = LockFolder();
    return folder.empty() ? std::string() : folder + "/win-" + std::to_string(getpid()) + ".sock";
}

void Serve(int fd) {
    SetTimeouts(fd, 5);
    ucred peer{};
    socklen_t length = sizeof peer;
    // Another user's process gets nothing, not even an answer.
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != getuid())
        return;
    std::uint32_t kind = 0;
    if (!Read(fd, kind))
        return;
    if (kind == kFind) {
        std::uint32_t size = 0;
        if (!Read(fd, size) || size > kLongestTitle)
            return;
        std::string title(size, '\0');
        if (!ReadAll(fd, title.data(), size))
            return;
        const std::wstring wide = Utf8ToWide(title);
        // Only this process's own windows: asking on would loop between processes.
        HWND found = nullptr;
        {
            std::lock_guard<std::mutex> lock(UserState::Instance().Mutex());
            found = UserState::Instance().FindTopLevel(nullptr, wide.c_str());
        }
        Write(fd, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(found)));
        return;
    }
    if (kind != kSend)
        return;
    std::uint64_t handle = 0, wParam = 0, lParam = 0, dwData = 0;
    std::uint32_t message = 0, cbData = 0;
    if (!Read(fd, handle) || !Read(fd, message) || !Read(fd, wParam) || !Read(fd, lParam))
        return;
    HWND window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle));
    bool topLevel = false;
    {
        std::lock_guard<std::mutex> lock(UserState::Instance().Mutex());
        auto record = UserState::Instance().FindWindowRecord(window);
        topLevel = record && record->parent == nullptr;
    }
    std::int64_t result = 0;
    if (message == WM_COPYDATA) {
        if (!Read(fd, dwData) || !Read(fd, cbData) || cbData > kMaxCopyDataBytes)
            return;
        std::vector<std::uint8_t> bytes(cbData);
        if (!ReadAll(fd, bytes.data(), cbData))
            return;
        COPYDATASTRUCT data{static_cast<ULONG_PTR>(dwData), cbData,
                            bytes.empty() ? nullptr : bytes.data()};
        if (topLevel)
            result = SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    } else if (topLevel && lParam == 0) {
        result = SendMessageW(window, message, static_cast<WPARAM>(wParam), 0);
    }
    Write(fd, result);
}

} // namespace

HWND FindRemoteWindow(const wchar_t* title) {
    if (title == nullptr)
        return nullptr;
    const std::string folder = LockFolder();
    if (folder.empty())
        return nullptr;
    const std::string own = OwnSocket();
    const std::string utf8 = WideToUtf8(title);
    if (utf8.size() > kLongestTitle)
        return nullptr;
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr)
        return nullptr;
    std::vector<std::string> sockets;
    while (dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name.rfind("win-", 0) == 0 && name.size() > 5 &&
            name.compare(name.size() - 5, 5, ".sock") == 0)
            sockets.push_back(folder + "/" + name);
    }
    closedir(listing);
    for (const std::string& path : sockets) {
        if (path == own)
            continue;
        int fd = Connect(path);
        if (fd < 0) {
            if (errno == ECONNREFUSED)
                unlink(path.c_str()); // its process is gone
            continue;
        }
        std::uint64_t handle = 0;
        const bool asked = Write(fd, static_cast<std::uint32_t>(kFind)) &&
                           Write(fd, static_cast<std::uint32_t>(utf8.size())) &&
                           WriteAll(fd, utf8.data(), utf8.size()) && Read(fd, handle);
        close(fd);
        if (asked && handle != 0) {
            std::lock_guard<std::mutex> guard(remoteLock);
            remotes.push_back({path, handle});
            return reinterpret_cast<HWND>(kRemoteTag | remotes.size());
        }
    }
    return nullptr;
}

bool IsRemoteWindow(HWND window) {
    const auto value = reinterpret_cast<std::uintptr_t>(window);
    if ((value & kRemoteTag) != kRemoteTag)
        return false;
    std::lock_guard<std::mutex> guard(remoteLock);
    const std::uintptr_t index = value & ~kRemoteTag;
    return index >= 1 && index <= remotes.size();
}

LRESULT SendRemoteMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    RemoteWindow target;
    {
        std::lock_guard<std::mutex> guard(remoteLock);
        const std::uintptr_t index = reinterpret_cast<std::uintptr_t>(window) & ~kRemoteTag;
        if (index < 1 || index > remotes.size())
            return 0;
        target = remotes[index - 1];
    }
    const COPYDATASTRUCT* data = nullptr;
    if (message == WM_COPYDATA) {
        data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (data == nullptr || data->cbData > kMaxCopyDataBytes ||
            (data->cbData > 0 && data->lpData == nullptr))
            return 0;
    } else if (lParam != 0) {
        return 0; // a pointer means nothing in the other process
    }
    int fd = Connect(target.socket);
    if (fd < 0)
        return 0;
    bool sent = Write(fd, static_cast<std::uint32_t>(kSend)) && Write(fd, target.handle) &&
                Write(fd, static_cast<std::uint32_t>(message)) &&
                Write(fd, static_cast<std::uint64_t>(wParam)) &&
                Write(fd, static_cast<std::uint64_t>(data != nullptr ? 0 : lParam));
    if (sent && data != nullptr)
        sent = Write(fd, static_cast<std::uint64_t>(data->dwData)) &&
               Write(fd, static_cast<std::uint32_t>(data->cbData)) &&
               WriteAll(fd, data->lpData, data->cbData);
    std::int64_t result = 0;
    if (!sent || !Read(fd, result))
        result = 0;
    close(fd);
    return static_cast<LRESULT>(result);
}

} // namespace platform::user

namespace {

// The listening socket of this process, in the lock folder it was made in. A process that
// forked from the publisher holds a copy of its descriptor but not its thread.
struct Publication {
    std::mutex lock;
    std::string path;
    int fd = -1;
    pid_t owner = 0;
};
Publication& Published() {
    static Publication publication;
    return publication;
}

void Withdraw(Publication& published) {
    if (published.fd < 0)
        return;
    if (published.owner == getpid()) {
        // Wakes the serving thread's accept, which then closes the descriptor and ends.
        shutdown(published.fd, SHUT_RDWR);
        unlink(published.path.c_str());
    } else {
        close(published.fd); // only this process's copy: the publisher keeps serving
    }
    published.fd = -1;
    published.path.clear();
}

} // namespace

void platform::PublishTopLevelWindows() {
    Publication& published = Published();
    std::lock_guard<std::mutex> guard(published.lock);
    const std::string path = user::OwnSocket();
    if (published.fd >= 0 && published.owner == getpid() && published.path == path &&
        access(path.c_str(), F_OK) == 0)
        return;
    // The lock folder changed (or the socket was removed with it): publish there instead.
    Withdraw(published);
    sockaddr_un address{};
    if (path.empty() || !user::MakeAddress(path, address))
        return;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    unlink(path.c_str());
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 8) != 0) {
        close(fd);
        return;
    }
    published.path = path;
    published.fd = fd;
    published.owner = getpid();
    std::thread([fd] {
        for (;;) {
            int client = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) {
                if (errno == EINTR)
                    continue;
                close(fd);
                return;
            }
            // Each request on its own thread: a message handed to a window may be handled
            // for as long as a box it opens waits for the user, and lookups go on meanwhile.
            std::thread([client] {
                user::Serve(client);
                close(client);
            }).detach();
        }
    }).detach();
}

void platform::WithdrawTopLevelWindows() {
    Publication& published = Published();
    std::lock_guard<std::mutex> guard(published.lock);
    Withdraw(published);
}
