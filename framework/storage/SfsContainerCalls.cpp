// Set-up, mounting, unmounting, checking and listing of containers.

#include "framework/storage/Sfs.h"

#include "framework/storage/SfsErrors.h"
#include "framework/storage/SfsFormat.h"
#include "framework/storage/SfsText.h"
#include "framework/storage/detail/SfsHeader.h"
#include "framework/storage/detail/SfsLayer.h"
#include "framework/storage/detail/SfsLock.h"
#include "platform/files/Files.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

using namespace SfsFormat;

namespace {

constexpr std::int32_t DefaultBlockCacheBytes = 262144; // 8 blocks

// Reads exactly `size` bytes at `offset`: 0, or SFS_ERR_IO for a failed or short read.
std::int32_t ReadExact(HANDLE file, std::uint32_t offset, std::uint32_t size, std::uint8_t* out) {
    DWORD read = 0;
    if (!SfsSeekFile(file, offset) || !ReadFile(file, out, size, &read, nullptr) || read != size) {
        return SFS_ERR_IO;
    }
    return 0;
}

// Reads the header: 0, SFS_ERR_IO for a failed read, SFS_ERR_BadHeader for a short one.
std::int32_t ReadHeader(HANDLE file, std::uint8_t* header) {
    DWORD read = 0;
    if (!SfsSeekFile(file, 0) || !ReadFile(file, header, HeaderSize, &read, nullptr)) {
        return SFS_ERR_IO;
    }
    return read == HeaderSize ? 0 : SFS_ERR_BadHeader;
}

bool Fits(std::uint64_t offset, std::uint64_t size, std::uint64_t limit) {
    return offset <= limit && size <= limit - offset;
}

// Loads and checks the directory and the block table. Every stored block must lie
// after the one before and hold 1 to 32768 bytes, and every entry (its bytes and its
// name record) must lie inside the data space; anything else is SFS_ERR_IO.
std::int32_t LoadTables(SfsContainer& c, const SfsHeader& h) {
    const std::uint64_t directoryBytes = static_cast<std::uint64_t>(h.entryCount) * EntrySize;
    const std::uint32_t blocks = BlockCount(h.dataSize);
    const std::uint64_t tableBytes = (static_cast<std::uint64_t>(blocks) + 1) * 4;
    if (!Fits(h.directoryOffset, directoryBytes, c.fileSize) ||
        !Fits(h.blockTableOffset, tableBytes, c.fileSize)) {
        return SFS_ERR_IO;
    }
    std::unique_ptr<std::uint8_t[]> raw(new (std::nothrow) std::uint8_t[directoryBytes + 1]);
    std::unique_ptr<std::uint8_t[]> table(new (std::nothrow) std::uint8_t[tableBytes]);
    if (!raw || !table) {
        return SFS_ERR_SmallMem;
    }
    if (std::int32_t rc = ReadExact(c.file, h.directoryOffset,
                                    static_cast<std::uint32_t>(directoryBytes), raw.get())) {
        return rc;
    }
    if (std::int32_t rc = ReadExact(c.file, h.blockTableOffset,
                                    static_cast<std::uint32_t>(tableBytes), table.get())) {
        return rc;
    }
    try {
        c.directory.resize(h.entryCount);
        c.blockTable.resize(blocks + 1);
    } catch (const std::bad_alloc&) {
        return SFS_ERR_SmallMem;
    }
    for (std::uint32_t b = 0; b <= blocks; ++b) {
        c.blockTable[b] = ReadLe32(table.get() + 4 * b);
        if (b > 0) {
            const std::uint32_t previous = c.blockTable[b - 1];
            if (c.blockTable[b] <= previous || c.blockTable[b] - previous > BlockSize) {
                return SFS_ERR_IO;
            }
        }
    }
    for (std::uint32_t i = 0; i < h.entryCount; ++i) {
        const std::uint8_t* p = raw.get() + static_cast<std::size_t>(i) * EntrySize;
        SfsEntry& e = c.directory[i];
        e.hash1 = ReadLe32(p + EntryHash1Offset);
        e.hash2 = ReadLe32(p + EntryHash2Offset);
        e.nameRecord = ReadLe32(p + EntryNameRecordOffset);
        e.start = ReadLe32(p + EntryStartOffset);
        e.size = ReadLe32(p + EntrySizeOffset);
        e.attributes = ReadLe32(p + EntryAttributesOffset);
        if (ReadLe16(p + EntryReadOnlyOffset) != 0) {
            e.attributes |= AttributeReadOnly;
        }
        if (!Fits(e.start, e.size, h.dataSize) ||
            !Fits(static_cast<std::uint64_t>(e.nameRecord) * NameRecordSize, NameRecordSize,
                  h.dataSize)) {
            return SFS_ERR_IO;
        }
    }
    return 0;
}

std::wstring MountPointOf(const wchar_t* mountPoint) {
    std::wstring upper = SfsUpper(mountPoint);
    if (!upper.empty() && upper.back() != L'\\') {
        upper.push_back(L'\\');
    }
    return upper;
}

// Mounts under the lock; answers 0 or the error code, with nothing left behind.
std::int32_t Mount(SfsLayer& layer, const wchar_t* containerPath, const wchar_t* mountPoint,
                   std::uint32_t access, std::uint32_t share, std::uint32_t mode) {
    const std::wstring upperPath = SfsUpper(containerPath);
    if (layer.FindByPath(upperPath) != nullptr) {
        return 0;
    }
    // A container mounted for writing is read with positioned reads: only they can
    // write blocks back.
    std::uint32_t readMode = mode & 3;
    if ((access & GENERIC_WRITE) != 0) {
        readMode = 0;
    }
    const HANDLE file = CreateFileW(containerPath, access | GENERIC_READ, share, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_RANDOM_ACCESS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return SFS_ERR_FileNotFound;
    }
    // Unbuffered reads (modes 1 and 2) read whole sectors of the volume; without a sector
    // size they fall back to positioned reads.
    std::uint32_t sectorSize = 0;
    if (readMode == 1 || readMode == 2) {
        sectorSize = layer.sectorSizeOf(containerPath);
        if (sectorSize == 0) {
            readMode = 0;
        } else if (layer.sectorBuffer.size() < sectorSize) {
            try {
                layer.sectorBuffer.resize(sectorSize);
            } catch (const std::bad_alloc&) {
                CloseHandle(file);
                return SFS_ERR_SmallMem;
            }
        }
    }
    std::unique_ptr<SfsContainer> c(new (std::nothrow) SfsContainer);
    if (!c) {
        CloseHandle(file);
        return SFS_ERR_SmallMem;
    }
    c->file = file;
    c->access = access;
    auto fail = [&c](std::int32_t code) {
        CloseHandle(c->file);
        c->tag = SfsTags::Freed;
        return code;
    };
    std::uint8_t header[HeaderSize];
    if (std::int32_t rc = ReadHeader(file, header)) {
        return fail(rc);
    }
    if (std::int32_t rc = SfsHeader::Validate(header)) {
        return fail(rc);
    }
    const SfsHeader h = SfsHeader::Parse(header);
    DWORD sizeHigh = 0;
    const DWORD size = GetFileSize(file, &sizeHigh);
    if (size == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) {
        return fail(SFS_ERR_IO);
    }
    c->fileSize = sizeHigh != 0 ? 0xFFFFFFFFu : size;
    c->dataSize = h.dataSize;
    c->longestName = h.longestName;
    if (std::int32_t rc = LoadTables(*c, h)) {
        return fail(rc);
    }
    try {
        c->path = upperPath;
        c->mountPoint = MountPointOf(mountPoint);
    } catch (const std::bad_alloc&) {
        return fail(SFS_ERR_SmallMem);
    }
    if (c->mountPoint.size() + c->longestName > MaxPath) {
        return fail(SFS_ERR_BigSizePath);
    }
    if (readMode == 1 || readMode == 2) {
        // From here on the file is read unbuffered, whole sectors at a time.
        CloseHandle(c->file);
        c->file = CreateFileW(containerPath, access | GENERIC_READ, share, nullptr, OPEN_EXISTING,
                              FILE_FLAG_NO_BUFFERING, nullptr);
        if (c->file == INVALID_HANDLE_VALUE) {
            c->tag = SfsTags::Freed;
            return SFS_ERR_FileNotFound;
        }
        c->sectorSize = sectorSize;
    }
    if (readMode == 3) {
        c->mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
        if (c->mapping != nullptr) {
            c->view =
                static_cast<const std::uint8_t*>(MapViewOfFile(c->mapping, FILE_MAP_READ, 0, 0, 0));
        }
        if (c->view == nullptr) {
            if (c->mapping != nullptr) {
                CloseHandle(c->mapping);
                c->mapping = nullptr;
            }
            readMode = 0;
        }
    }
    c->readMode = readMode;
    layer.containers.insert(layer.containers.begin(), c.release());
    return 0;
}

// Sets the layer up under the lock.
bool Initialise(SfsLayer& layer) {
    if (layer.initialised) {
        return true;
    }
    layer.scratch.reset(new (std::nothrow) std::uint8_t[BlockSize]);
    layer.blockCache.Resize(BlockSize);
    if (!layer.scratch || layer.blockCache.Count() == 0) {
        layer.scratch.reset();
        return false;
    }
    layer.blockCache.Resize(DefaultBlockCacheBytes);
    layer.initialised = true;
    return true;
}

} // namespace

bool SfsInit() {
    SfsLayer& layer = SfsLayer::Get();
    SfsLock lock(layer.lock);
    return Initialise(layer);
}

void SfsSetCacheSize(std::uint32_t which, std::int32_t bytes) {
    SfsLayer& layer = SfsLayer::Get();
    SfsLock lock(layer.lock);
    const std::int64_t whole =
        bytes / static_cast<std::int32_t>(BlockSize) * static_cast<std::int64_t>(BlockSize);
    if (which == 1) {
        layer.blockCache.Resize(bytes < static_cast<std::int32_t>(BlockSize) ? BlockSize : whole);
    } else if (which == 0) {
        layer.pageCache.Resize(whole);
    }
}

bool SfsMountContainer(const wchar_t* containerPath, const wchar_t* mountPoint,
                       std::uint32_t access, std::uint32_t share, std::uint32_t mode) {
    if (containerPath == nullptr) {
        SfsReportError(SFS_ERR_FileNotFound);
        return false;
    }
    SfsLayer& layer = SfsLayer::Get();
    SfsLock lock(layer.lock);
    const std::int32_t rc = Mount(layer, containerPath, mountPoint, access, share, mode);
    if (rc != 0) {
        SfsReportError(rc);
        return false;
    }
    return true;
}

bool SfsUnmount(const wchar_t* mountPoint) {
    SfsLayer& layer = SfsLayer::Get();
    SfsLock lock(layer.lock);
    const std::wstring wanted = MountPointOf(mountPoint);
    for (SfsContainer* c : layer.containers) {
        if (c->mountPoint == wanted) {
            if (layer.HasOpenFiles(c)) {
                SfsReportError(SFS_ERR_ExistOpenFiles);
                return false;
            }
            layer.Unmount(c);
            return true;
        }
    }
    SfsReportError(SFS_ERR_NotMounted);
    return false;
}

bool SfsUnmountByPath(const wchar_t* containerPath) {
    SfsLayer& layer = SfsLayer::Get();
    SfsLock lock(layer.lock);
    SfsContainer* c = layer.FindByPath(SfsUpper(containerPath));
    if (c == nullptr) {
        SfsReportError(SFS_ERR_NotMounted);
        return false;
    }
    if (layer.HasOpenFiles(c)) {
        SfsReportError(SFS_ERR_ExistOpenFiles);
        return false;
    }
    layer.Unmount(c);
    return true;
}

bool SfsUnmountContainer(const wchar_t* containerPath) {
    SfsLayer& layer = SfsLayer::Get();
    SfsLock lock(layer.lock);
    SfsContainer* c = layer.FindByPath(SfsUpper(containerPath));
    if (c == nullptr) {
        return false;
    }
    // The handles stay valid records, known to be orphaned, until they are closed.
    for (auto it = layer.openFiles.begin(); it != layer.openFiles.end();) {
        if ((*it)->container == c) {
            (*it)->container = nullptr;
            layer.orphanedFiles.insert(*it);
            it = layer.openFiles.erase(it);
        } else {
            ++it;
        }
    }
    layer.Unmount(c);
    return true;
}

bool SfsCheckContainer(const wchar_t* path) {
    if (path == nullptr) {
        SfsReportError(SFS_ERR_FileNotFound);
        return false;
    }
    SfsLayer& layer = SfsLayer::Get();
    SfsLock lock(layer.lock);
    const std::wstring upper = SfsUpper(path);
    const HANDLE file = CreateFileW(upper.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_RANDOM_ACCESS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        SfsReportError(SFS_ERR_FileNotFound);
        return false;
    }
    std::uint8_t header[HeaderSize];
    std::int32_t rc = ReadHeader(file, header);
    if (rc == 0) {
        rc = SfsHeader::Validate(header);
    }
    CloseHandle(file);
    if (rc != 0) {
        SfsReportError(rc);
        return false;
    }
    return true;
}

namespace {

// The name of directory entry `i`, read from its name record through the block cache.
bool ReadEntryName(SfsLayer& layer, SfsContainer* c, std::size_t i, std::string& name) {
    // Name records are 512-byte aligned, so one never spans two blocks.
    const std::uint64_t at =
        static_cast<std::uint64_t>(c->directory[i].nameRecord) * NameRecordSize;
    SfsCacheSlot* slot = layer.LoadBlock(c, static_cast<std::uint32_t>(at / BlockSize));
    if (slot == nullptr) {
        return false;
    }
    const char* text =
        reinterpret_cast<const char*>(slot->buffer.get() + at % BlockSize + NameRecordNameOffset);
    try {
        name.assign(text, strnlen(text, NameRecordSize - NameRecordNameOffset));
    } catch (const std::bad_alloc&) {
        SfsReportError(SFS_ERR_SmallMem);
        return false;
    }
    return true;
}

} // namespace

bool SfsListNames(const wchar_t* containerPath, char*** names, std::int32_t* count) {
    if (names == nullptr || count == nullptr) {
        return false;
    }
    SfsLayer& layer = SfsLayer::Get();
    SfsLock lock(layer.lock);
    SfsContainer* c = layer.FindByPath(SfsUpper(containerPath));
    if (c == nullptr) {
        return false;
    }
    const std::size_t n = c->directory.size();
    char** list = static_cast<char**>(std::calloc(n + 1, sizeof(char*)));
    if (list == nullptr) {
        SfsReportError(SFS_ERR_SmallMem);
        return false;
    }
    auto fail = [&]() {
        for (std::size_t i = 0; i < n; ++i) {
            std::free(list[i]);
        }
        std::free(list);
        return false;
    };
    std::string name;
    for (std::size_t i = 0; i < n; ++i) {
        if (!ReadEntryName(layer, c, i, name)) {
            return fail();
        }
        list[i] = static_cast<char*>(std::malloc(name.size() + 1));
        if (list[i] == nullptr) {
            SfsReportError(SFS_ERR_SmallMem);
            return fail();
        }
        std::memcpy(list[i], name.c_str(), name.size() + 1);
    }
    *names = list;
    *count = static_cast<std::int32_t>(n);
    return true;
}

bool SfsListEntries(const wchar_t* containerPath, std::vector<SfsEntryInfo>& entries) {
    if (containerPath == nullptr) {
        return false;
    }
    SfsLayer& layer = SfsLayer::Get();
    SfsLock lock(layer.lock);
    SfsContainer* c = layer.FindByPath(SfsUpper(containerPath));
    if (c == nullptr) {
        SfsReportError(SFS_ERR_NotMounted);
        return false;
    }
    std::vector<SfsEntryInfo> list;
    try {
        list.resize(c->directory.size());
    } catch (const std::bad_alloc&) {
        SfsReportError(SFS_ERR_SmallMem);
        return false;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!ReadEntryName(layer, c, i, list[i].name)) {
            return false;
        }
        list[i].size = c->directory[i].size;
        list[i].attributes = c->directory[i].attributes;
    }
    entries = std::move(list);
    return true;
}
