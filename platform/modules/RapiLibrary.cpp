/*
 * Plays a connected handheld by mapping remote API calls onto POSIX file operations in a host
 * folder. CeRapiInitEx decides whether a device is connected, and calls that take a path fail
 * until it has. CeCreateFile turns a device path into a host descriptor behind a made-up handle,
 * which CeWriteFile and CeCloseHandle look up again. All calls share one Device under its lock,
 * while the last error is kept per thread. Tests steer the same state through the setters at the
 * end, and the module loader reaches the functions through the export table.
 */
#include "platform/modules/RapiLibrary.h"

#include "platform/crt/Utf8.h"
#include "platform/files/Files.h"
#include "platform/files/detail/DevicePath.h"
#include "platform/files/detail/HostErrors.h"
#include "platform/kernel/Kernel.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The store the device reports: a card of 1 GB, whatever the host folder holds.
constexpr DWORD kStoreSize = 1u << 30;

struct Fault {
    std::string exportName;
    DWORD error = 0;
    // Calls still let through before the fault strikes.
    int calls = 0;
};

struct Device {
    std::mutex lock;
    std::string folder; // set by SetRemoteDeviceFolder
    bool connected = false;
    std::map<HANDLE, int> files;
    // Counts up and is not wound back, so a closed handle is not found again instead of reaching a
    // newer file.
    std::uintptr_t nextHandle = 0x5000;
    std::vector<Fault> faults;
    std::function<void(int)> writeObserver;
    int writes = 0;
};

Device& TheDevice() {
    static Device device;
    return device;
}

// Each thread sees only its own failures, so this needs no lock. Successful calls leave the old
// value standing.
thread_local DWORD lastError = 0;

// The device folder; empty when no device is connected. Called with the lock held.
std::string FolderLocked(Device& device) {
    // Worked out afresh on each call, so a changed folder also takes effect on a connection
    // already open.
    if (!device.folder.empty())
        return device.folder;
    const char* variable = std::getenv("RUVATO_RAPI_DEVICE");
    return variable != nullptr ? variable : "";
}

// True when a fault set for the export hits this call; the error is then the last one.
bool Faulted(Device& device, const char* exportName) {
    for (auto it = device.faults.begin(); it != device.faults.end(); ++it) {
        if (it->exportName != exportName)
            continue;
        // The count is tested before it drops: with calls at 2, the first call sees 2, the second
        // sees 1, and the third sees 0 and fails. Returning at the first match means a second
        // fault for the same export starts counting only once this one has struck and been erased.
        if (it->calls-- > 0)
            return false;
        lastError = it->error;
        device.faults.erase(it);
        return true;
    }
    return false;
}

// Returns false so that a BOOL export can record the error and leave in one statement;
// CeCreateFile has to return INVALID_HANDLE_VALUE itself.
bool Fail(DWORD error) {
    lastError = error;
    return false;
}

// The host path of a device path on the connected device; empty when none is.
std::string HostPathLocked(Device& device, LPCWSTR path, bool& parentExists) {
    const std::string folder = FolderLocked(device);
    parentExists = false;
    if (folder.empty() || path == nullptr || !device.connected)
        return {};
    const platform::ResolvedPath resolved = platform::ResolvePathUnder(folder, path);
    parentExists = resolved.parentExists;
    // The device's root also gives an empty path, so no export can open, move or delete the store
    // folder itself.
    return resolved.empty || resolved.isRoot ? std::string() : resolved.host;
}

HRESULT CeRapiInitEx(RAPIINIT* init) {
    if (init == nullptr || init->cbSize != sizeof(RAPIINIT))
        return E_INVALIDARG;
    Device& device = TheDevice();
    std::lock_guard<std::mutex> guard(device.lock);
    const std::string folder = FolderLocked(device);
    std::error_code error;
    // The overload with an error code does not throw: a missing or unreadable folder just counts
    // as no device.
    device.connected = !folder.empty() && fs::is_directory(folder, error);
    device.writes = 0;
    // The call itself returns S_OK even without a device; callers must look at hrRapiInit for the
    // outcome.
    init->hrRapiInit = device.connected ? S_OK : E_FAIL;
    // The connection's outcome is known at once: the event is set either way.
    init->heRapiInit = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    return S_OK;
}

HRESULT CeRapiUninit() {
    Device& device = TheDevice();
    std::lock_guard<std::mutex> guard(device.lock);
    // Files the caller left open are closed here, so their descriptors do not leak and their
    // handles are invalid from then on. One call ends the connection, however many times
    // CeRapiInitEx ran.
    for (const auto& [handle, descriptor] : device.files)
        ::close(descriptor);
    device.files.clear();
    device.connected = false;
    return S_OK;
}

BOOL CeGetStoreInformation(LPSTORE_INFORMATION information) {
    Device& device = TheDevice();
    std::lock_guard<std::mutex> guard(device.lock);
    // Faults are tested ahead of the connection and the arguments, so a call that would have
    // failed anyway still uses up a count.
    if (Faulted(device, "CeGetStoreInformation"))
        return FALSE;
    if (!device.connected)
        return Fail(ERROR_DEVICE_NOT_CONNECTED);
    if (information == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    information->dwStoreSize = kStoreSize;
    information->dwFreeSize = kStoreSize;
    return TRUE;
}

DWORD CeGetLastError() {
    return lastError;
}

BOOL CeSetFileAttributes(LPCWSTR path, DWORD attributes) {
    Device& device = TheDevice();
    std::lock_guard<std::mutex> guard(device.lock);
    if (Faulted(device, "CeSetFileAttributes"))
        return FALSE;
    bool parentExists = false;
    const std::string host = HostPathLocked(device, path, parentExists);
    if (host.empty())
        return Fail(device.connected ? ERROR_PATH_NOT_FOUND : ERROR_DEVICE_NOT_CONNECTED);
    struct stat status;
    // lstat does not follow links, so a symbolic link is reported as not found, just like a
    // folder.
    if (::lstat(host.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return Fail(ERROR_FILE_NOT_FOUND);
    // Only the read-only attribute has an effect. Setting it takes write permission from everyone,
    // 0755 becoming 0555; clearing it gives write back to the owner alone, 0555 becoming 0755.
    const mode_t mode = (attributes & FILE_ATTRIBUTE_READONLY) != 0
                            ? (status.st_mode & ~static_cast<mode_t>(0222))
                            : (status.st_mode | S_IWUSR);
    // The mask drops the file type bits that st_mode carries along with the permissions.
    if (::chmod(host.c_str(), mode & 07777) != 0)
        return Fail(platform::ErrorFromErrno(errno));
    return TRUE;
}

HANDLE CeCreateFile(LPCWSTR path, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD creation, DWORD,
                    HANDLE) {
    Device& device = TheDevice();
    std::lock_guard<std::mutex> guard(device.lock);
    if (Faulted(device, "CeCreateFile"))
        return INVALID_HANDLE_VALUE;
    bool parentExists = false;
    const std::string host = HostPathLocked(device, path, parentExists);
    // The file itself may be missing, as it may be about to be created, but its folder must exist.
    if (host.empty() || !parentExists) {
        Fail(device.connected ? ERROR_PATH_NOT_FOUND : ERROR_DEVICE_NOT_CONNECTED);
        return INVALID_HANDLE_VALUE;
    }
    // O_NOFOLLOW makes open fail with ELOOP when the last part of the path is a symbolic link,
    // which is reported below as access denied.
    int flags = O_CLOEXEC | O_NOFOLLOW;
    flags |= (access & GENERIC_WRITE) != 0 ? ((access & GENERIC_READ) != 0 ? O_RDWR : O_WRONLY)
                                           : O_RDONLY;
    switch (creation) {
    case CREATE_NEW:
        // With O_EXCL an existing file makes the open fail instead of being reused.
        flags |= O_CREAT | O_EXCL;
        break;
    case CREATE_ALWAYS:
        flags |= O_CREAT | O_TRUNC;
        break;
    case OPEN_ALWAYS:
        flags |= O_CREAT;
        break;
    case TRUNCATE_EXISTING:
        flags |= O_TRUNC;
        break;
    // OPEN_EXISTING ends up here: without O_CREAT, a missing file is an error.
    default:
        break;
    }
    // The device's FAT store has no permission bits: every file on it can be run.
    const int descriptor = ::open(host.c_str(), flags, 0755);
    if (descriptor < 0) {
        Fail(errno == ELOOP ? ERROR_ACCESS_DENIED : platform::ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    const HANDLE handle = reinterpret_cast<HANDLE>(device.nextHandle++);
    device.files[handle] = descriptor;
    return handle;
}

BOOL CeWriteFile(HANDLE file, LPCVOID data, DWORD count, LPDWORD written, LPVOID) {
    // The observer is copied under the lock but called after its release, so it can use the
    // exports or setters without deadlock.
    std::function<void(int)> observer;
    int writes = 0;
    {
        Device& device = TheDevice();
        std::lock_guard<std::mutex> guard(device.lock);
        // Cleared first, so every failure below leaves the count at 0.
        if (written != nullptr)
            *written = 0;
        if (Faulted(device, "CeWriteFile"))
            return FALSE;
        const auto it = device.files.find(file);
        if (it == device.files.end())
            return Fail(ERROR_INVALID_HANDLE);
        const char* bytes = static_cast<const char*>(data);
        DWORD done = 0;
        // write may take fewer bytes than asked: if 4096 of 10000 go through, the next round sends
        // the remaining 5904 from offset 4096. A count of 0 skips the loop but still counts as a
        // write and reaches the observer.
        while (done < count) {
            const ssize_t wrote = ::write(it->second, bytes + done, count - done);
            if (wrote < 0) {
                // Interrupted by a signal before anything was written, so the same piece is tried
                // again.
                if (errno == EINTR)
                    continue;
                return Fail(platform::ErrorFromErrno(errno));
            }
            done += static_cast<DWORD>(wrote);
        }
        if (written != nullptr)
            *written = done;
        writes = ++device.writes;
        observer = device.writeObserver;
    }
    if (observer)
        observer(writes);
    return TRUE;
}

BOOL CeCloseHandle(HANDLE file) {
    Device& device = TheDevice();
    std::lock_guard<std::mutex> guard(device.lock);
    const auto it = device.files.find(file);
    if (it == device.files.end())
        return Fail(ERROR_INVALID_HANDLE);
    const int result = ::close(it->second);
    // The entry goes even when close reports an error, so the descriptor cannot be closed a second
    // time.
    device.files.erase(it);
    if (result != 0)
        return Fail(platform::ErrorFromErrno(errno));
    return TRUE;
}

BOOL CeMoveFile(LPCWSTR from, LPCWSTR to) {
    Device& device = TheDevice();
    std::lock_guard<std::mutex> guard(device.lock);
    if (Faulted(device, "CeMoveFile"))
        return FALSE;
    bool fromParent = false;
    bool toParent = false;
    const std::string source = HostPathLocked(device, from, fromParent);
    const std::string target = HostPathLocked(device, to, toParent);
    if (source.empty() || target.empty() || !toParent)
        return Fail(device.connected ? ERROR_PATH_NOT_FOUND : ERROR_DEVICE_NOT_CONNECTED);
    struct stat status;
    // POSIX rename would silently replace an existing file, so the target has to be tested first.
    if (::lstat(target.c_str(), &status) == 0)
        return Fail(ERROR_ALREADY_EXISTS); // the device's move never replaces a file
    if (::rename(source.c_str(), target.c_str()) != 0)
        return Fail(platform::ErrorFromErrno(errno));
    return TRUE;
}

BOOL CeDeleteFile(LPCWSTR path) {
    Device& device = TheDevice();
    std::lock_guard<std::mutex> guard(device.lock);
    if (Faulted(device, "CeDeleteFile"))
        return FALSE;
    bool parentExists = false;
    const std::string host = HostPathLocked(device, path, parentExists);
    if (host.empty())
        return Fail(device.connected ? ERROR_PATH_NOT_FOUND : ERROR_DEVICE_NOT_CONNECTED);
    struct stat status;
    // Folders are refused as not found. For a symbolic link, unlink removes the link and not what
    // it points to.
    if (::lstat(host.c_str(), &status) != 0 || S_ISDIR(status.st_mode))
        return Fail(ERROR_FILE_NOT_FOUND);
    if (::unlink(host.c_str()) != 0)
        return Fail(platform::ErrorFromErrno(errno));
    return TRUE;
}

// Erases the function's type so that all exports fit one table. A caller must cast back to the
// exact type, as listed in namespace Rapi, before calling.
template <class Function> FARPROC Export(Function function) {
    return reinterpret_cast<FARPROC>(function);
}

const platform::ModuleExport kExports[] = {
    {"CeRapiInitEx", Export(&CeRapiInitEx)},
    {"CeRapiUninit", Export(&CeRapiUninit)},
    {"CeGetStoreInformation", Export(&CeGetStoreInformation)},
    {"CeGetLastError", Export(&CeGetLastError)},
    {"CeSetFileAttributes", Export(&CeSetFileAttributes)},
    {"CeCreateFile", Export(&CeCreateFile)},
    {"CeWriteFile", Export(&CeWriteFile)},
    {"CeCloseHandle", Export(&CeCloseHandle)},
    {"CeMoveFile", Export(&CeMoveFile)},
    {"CeDeleteFile", Export(&CeDeleteFile)},
};

const platform::SimulatedModule kModule = {Rapi::kLibraryPath, kExports,
                                           sizeof kExports / sizeof kExports[0]};

} // namespace

namespace platform {

const SimulatedModule& RapiModule() {
    return kModule;
}

void SetRemoteDeviceFolder(const std::string& hostFolder) {
    Device& device = TheDevice();
    std::lock_guard<std::mutex> guard(device.lock);
    // Leaves the connected flag alone: a device that appears here is seen only at the next
    // CeRapiInitEx.
    device.folder = hostFolder;
}

void SetRemoteDeviceFault(const char* exportName, DWORD error, int calls) {
    Device& device = TheDevice();
    std::lock_guard<std::mutex> guard(device.lock);
    if (exportName == nullptr || *exportName == 0) {
        device.faults.clear();
        return;
    }
    // Faults for one export queue up: two added with calls at 0 make its next two calls fail, in
    // the order they were added.
    device.faults.push_back(Fault{exportName, error, calls});
}

void SetRemoteWriteObserver(std::function<void(int writes)> observer) {
    Device& device = TheDevice();
    std::lock_guard<std::mutex> guard(device.lock);
    // An empty function turns the observer off, since CeWriteFile tests it before calling.
    device.writeObserver = std::move(observer);
}

} // namespace platform
