// File mappings: read-only mmap views of whole files. A mapping made on a handle from
// CreateFileForMappingW owns that handle and closes it when the mapping ends; views
// keep their mapping alive until they are unmapped.

#include "platform/files/Files.h"
#include "platform/files/detail/HostErrors.h"
#include "platform/files/detail/HostFile.h"
#include "platform/kernel/detail/HandleTable.h"

#include <sys/mman.h>

#include <map>
#include <mutex>

namespace {

class FileMapping : public platform::KernelObject {
public:
    FileMapping(std::shared_ptr<platform::HostFile> file, HANDLE ownedHandle, ULONGLONG size)
        : file_(std::move(file)), ownedHandle_(ownedHandle), size_(size) {}
    ~FileMapping() override {
        if (ownedHandle_ != nullptr)
            platform::HandleTable::Instance().Remove(ownedHandle_);
    }

    const std::shared_ptr<platform::HostFile>& File() const { return file_; }
    ULONGLONG Size() const { return size_; }

private:
    std::shared_ptr<platform::HostFile> file_;
    HANDLE ownedHandle_;
    ULONGLONG size_;
};

struct View {
    size_t length;
    std::shared_ptr<FileMapping> mapping;
};

std::mutex viewsMutex;
std::map<const void*, View> views;

constexpr ULONGLONG kAllocationGranularity = 64 * 1024;

} // namespace

HANDLE CreateFileForMappingW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode,
                             LPSECURITY_ATTRIBUTES attributes, DWORD creationDisposition,
                             DWORD flagsAndAttributes, HANDLE templateFile) {
    HANDLE handle = CreateFileW(fileName, desiredAccess, shareMode, attributes, creationDisposition,
                                flagsAndAttributes, templateFile);
    if (handle != INVALID_HANDLE_VALUE) {
        if (auto file = platform::HandleTable::Instance().FindAs<platform::HostFile>(handle))
            file->SetOwnedByMapping();
    }
    return handle;
}

HANDLE CreateFileMappingW(HANDLE fileHandle, LPSECURITY_ATTRIBUTES, DWORD protect,
                          DWORD maximumSizeHigh, DWORD maximumSizeLow, LPCWSTR name) {
    if (protect != PAGE_READONLY || name != nullptr) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    auto file = platform::FindHandle<platform::HostFile>(fileHandle);
    if (!file)
        return nullptr;
    if (!(file->Access() & GENERIC_READ)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    ULONGLONG fileSize = 0;
    if (!file->Size(fileSize))
        return nullptr;
    ULONGLONG size = (static_cast<ULONGLONG>(maximumSizeHigh) << 32) | maximumSizeLow;
    if (size == 0) {
        if (fileSize == 0) {
            // As on the device, an empty file cannot be mapped whole.
            SetLastError(ERROR_FILE_INVALID);
            return nullptr;
        }
        size = fileSize;
    } else if (size > fileSize) {
        // A read-only mapping cannot grow the file.
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The first mapping made on a handle from CreateFileForMappingW takes it over.
    HANDLE owned = file->TakeOwnershipForMapping() ? fileHandle : nullptr;
    auto mapping = std::make_shared<FileMapping>(file, owned, size);
    SetLastError(ERROR_SUCCESS);
    return platform::HandleTable::Instance().Insert(std::move(mapping));
}

LPVOID MapViewOfFile(HANDLE mappingHandle, DWORD desiredAccess, DWORD fileOffsetHigh,
                     DWORD fileOffsetLow, SIZE_T numberOfBytesToMap) {
    auto mapping = platform::FindHandle<FileMapping>(mappingHandle);
    if (!mapping)
        return nullptr;
    if (desiredAccess & FILE_MAP_WRITE) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    ULONGLONG offset = (static_cast<ULONGLONG>(fileOffsetHigh) << 32) | fileOffsetLow;
    if (offset % kAllocationGranularity != 0 || offset >= mapping->Size() ||
        numberOfBytesToMap > mapping->Size() - offset) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    size_t length = numberOfBytesToMap != 0 ? numberOfBytesToMap
                                            : static_cast<size_t>(mapping->Size() - offset);
    void* address = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, mapping->File()->Descriptor(),
                           static_cast<off_t>(offset));
    if (address == MAP_FAILED) {
        platform::FailFromErrno();
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(viewsMutex);
    views.emplace(address, View{length, std::move(mapping)});
    return address;
}

BOOL UnmapViewOfFile(LPCVOID baseAddress) {
    View view;
    {
        std::lock_guard<std::mutex> lock(viewsMutex);
        auto it = views.find(baseAddress);
        if (it == views.end())
            return platform::Fail(ERROR_INVALID_ADDRESS);
        view = std::move(it->second);
        views.erase(it);
    }
    ::munmap(const_cast<void*>(baseAddress), view.length);
    return TRUE;
}
