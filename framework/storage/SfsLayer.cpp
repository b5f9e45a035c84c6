#include "framework/storage/detail/SfsLayer.h"

#include "framework/core/TraceHook.h"
#include "framework/storage/SfsErrors.h"
#include "framework/storage/SfsFormat.h"
#include "framework/storage/SfsNameHash.h"
#include "framework/storage/SfsText.h"
#include "framework/storage/detail/SfsLock.h"
#include "framework/storage/detail/SfsLzssDecode.h"
#include "framework/storage/detail/SfsZipDecode.h"
#include "platform/files/Files.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {
// Pages of the page cache, used by the unbuffered read modes.
constexpr std::uint32_t PageSize = 8192;

int CompareKey(std::uint32_t h1, std::uint32_t h2, const SfsEntry& e) {
    if (h1 != e.hash1) {
        return h1 < e.hash1 ? -1 : 1;
    }
    if (h2 != e.hash2) {
        return h2 < e.hash2 ? -1 : 1;
    }
    return 0;
}

// Binary search of the sorted directory: the first and last entries first, then
// halving the range.
bool SearchDirectory(const std::vector<SfsEntry>& dir, std::uint32_t h1, std::uint32_t h2,
                     std::uint32_t& index) {
    if (dir.empty()) {
        return false;
    }
    const std::int32_t last = static_cast<std::int32_t>(dir.size()) - 1;
    int c = CompareKey(h1, h2, dir.front());
    if (c <= 0) {
        index = 0;
        return c == 0;
    }
    c = CompareKey(h1, h2, dir[last]);
    if (c >= 0) {
        index = static_cast<std::uint32_t>(last);
        return c == 0;
    }
    std::int32_t low = 0;
    std::int32_t high = last;
    while (low <= high) {
        const std::int32_t mid = low + (high - low) / 2;
        c = CompareKey(h1, h2, dir[mid]);
        if (c == 0) {
            index = static_cast<std::uint32_t>(mid);
            return true;
        }
        if (c < 0) {
            high = mid - 1;
        } else {
            low = mid + 1;
        }
    }
    return false;
}
} // namespace

bool SfsSeekFile(HANDLE file, std::uint32_t offset) {
    // With the high word given, offsets of the whole 32-bit range can be reached.
    LONG high = 0;
    return SetFilePointer(file, static_cast<LONG>(offset), &high, FILE_BEGIN) == offset &&
           high == 0;
}

std::uint32_t SfsVolumeSectorSize(const std::wstring& containerPath) {
    const std::size_t start =
        !containerPath.empty() && (containerPath[0] == L'\\' || containerPath[0] == L'/') ? 1 : 0;
    const std::size_t separator = containerPath.find_first_of(L"\\/", start);
    const std::wstring root =
        separator == std::wstring::npos ? L"\\" : containerPath.substr(0, separator + 1);
    DWORD sectorsPerCluster = 0;
    DWORD bytesPerSector = 0;
    DWORD freeClusters = 0;
    DWORD totalClusters = 0;
    if (!GetDiskFreeSpaceW(root.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters,
                           &totalClusters)) {
        return 0;
    }
    return bytesPerSector;
}

SfsLayer& SfsLayer::Get() {
    static SfsLayer* layer = new SfsLayer;
    return *layer;
}

SfsLayer::SfsLayer()
    : sectorSizeOf(SfsVolumeSectorSize), blockCache(SfsFormat::BlockSize, true),
      pageCache(PageSize, false) {
    InitializeCriticalSection(&lock);
}

bool SfsLayer::FindEntry(const wchar_t* path, SfsContainer*& container,
                         std::uint32_t& index) const {
    const std::wstring upper = SfsUpper(path);
    for (SfsContainer* c : containers) {
        if (upper.size() <= c->mountPoint.size() ||
            upper.compare(0, c->mountPoint.size(), c->mountPoint) != 0) {
            continue;
        }
        std::string name;
        if (!SfsNarrow(upper.substr(c->mountPoint.size()), name)) {
            continue;
        }
        std::uint32_t h1;
        std::uint32_t h2;
        SfsNameHash(name.c_str(), h1, h2);
        if (SearchDirectory(c->directory, h1, h2, index)) {
            container = c;
            return true;
        }
    }
    return false;
}

SfsContainer* SfsLayer::FindByPath(const std::wstring& upperPath) const {
    for (SfsContainer* c : containers) {
        if (c->path == upperPath) {
            return c;
        }
    }
    return nullptr;
}

bool SfsLayer::HasOpenFiles(const SfsContainer* container) const {
    return std::any_of(openFiles.begin(), openFiles.end(),
                       [container](const SfsOpenFile* f) { return f->container == container; });
}

bool SfsLayer::ReadStored(SfsContainer* c, std::uint32_t offset, std::uint32_t size,
                          std::uint8_t* destination) {
    if (c->readMode == 3) {
        if (offset > c->fileSize || size > c->fileSize - offset) {
            TraceHook(L"SFS_ReadFile() FAILED -> size != nread: SZ: %d, NR: %d\n", size, 0);
            SfsLock::QueueMessageBox(L"2. Read File failed!");
            return false;
        }
        std::memcpy(destination, c->view + offset, size);
        return true;
    }
    if (c->readMode == 1 || c->readMode == 2) {
        if (!(c->readMode == 1 ? ReadSectors(c, offset, size, destination)
                               : ReadPages(c, offset, size, destination))) {
            SfsReportError(SFS_ERR_IO);
            return false;
        }
        return true;
    }
    if (!SfsSeekFile(c->file, offset)) {
        SfsReportError(SFS_ERR_IO);
        return false;
    }
    DWORD read = 0;
    if (!ReadFile(c->file, destination, size, &read, nullptr)) {
        TraceHook(L"SFS_ReadFile() FAILED: h: %0xX, B: %p, SZ: %d, RD: %d\n", c->file, destination,
                  size, read);
        SfsLock::QueueMessageBox(L"1. Read File failed!");
        SfsReportError(SFS_ERR_IO);
        return false;
    }
    if (read != size) {
        TraceHook(L"SFS_ReadFile() FAILED -> size != nread: SZ: %d, NR: %d\n", size, read);
        SfsLock::QueueMessageBox(L"2. Read File failed!");
        return false;
    }
    return true;
}

bool SfsLayer::ReadSectors(SfsContainer* c, std::uint32_t offset, std::uint32_t size,
                           std::uint8_t* destination) {
    const std::uint32_t sector = c->sectorSize;
    if (sector == 0) {
        return false;
    }
    if (sectorBuffer.size() < sector) {
        try {
            sectorBuffer.resize(sector);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    const std::uint64_t end = static_cast<std::uint64_t>(offset) + size;
    for (std::uint64_t at = offset / sector * static_cast<std::uint64_t>(sector); at < end;
         at += sector) {
        DWORD read = 0;
        if (at > 0xFFFFFFFFu || !SfsSeekFile(c->file, static_cast<std::uint32_t>(at)) ||
            !ReadFile(c->file, sectorBuffer.data(), sector, &read, nullptr)) {
            return false;
        }
        const std::uint64_t from = std::max<std::uint64_t>(at, offset);
        const std::uint64_t to = std::min<std::uint64_t>(at + sector, end);
        // The last sector of the file may be short, never the wanted bytes.
        if (at + read < to) {
            return false;
        }
        std::memcpy(destination + (from - offset), sectorBuffer.data() + (from - at), to - from);
    }
    return true;
}

bool SfsLayer::ReadPages(SfsContainer* c, std::uint32_t offset, std::uint32_t size,
                         std::uint8_t* destination) {
    if (pageCache.Count() == 0) {
        return ReadSectors(c, offset, size, destination);
    }
    const std::uint64_t end = static_cast<std::uint64_t>(offset) + size;
    for (std::uint64_t page = offset / PageSize * static_cast<std::uint64_t>(PageSize); page < end;
         page += PageSize) {
        if (page >= c->fileSize) {
            return false;
        }
        const auto key = static_cast<std::uint32_t>(page);
        SfsCacheSlot* slot = pageCache.Take(c, key);
        if (!slot->Holds(c, key)) {
            // The file's last page holds only the bytes up to the file's end.
            const auto length =
                static_cast<std::uint32_t>(std::min<std::uint64_t>(PageSize, c->fileSize - page));
            if (!ReadSectors(c, key, length, slot->buffer.get())) {
                return false;
            }
            slot->owner = c;
            slot->key = key;
            slot->size = length;
        }
        const std::uint64_t from = std::max<std::uint64_t>(page, offset);
        const std::uint64_t to = std::min<std::uint64_t>(page + PageSize, end);
        if (to > page + slot->size) {
            return false;
        }
        std::memcpy(destination + (from - offset), slot->buffer.get() + (from - page), to - from);
    }
    return true;
}

SfsCacheSlot* SfsLayer::LoadBlock(SfsContainer* c, std::uint32_t block) {
    SfsCacheSlot* slot = blockCache.Take(c, block);
    if (slot == nullptr || scratch == nullptr) {
        SfsReportError(SFS_ERR_IO);
        return nullptr;
    }
    if (slot->Holds(c, block)) {
        return slot;
    }
    // Block sizes were checked at mount: 1 to 32768 stored bytes.
    const std::uint32_t stored = c->blockTable[block + 1] - c->blockTable[block];
    const std::uint32_t offset = c->blockTable[block];
    std::uint8_t* out = slot->buffer.get();
    std::uint32_t produced = SfsFormat::BlockSize;
    if (stored >= SfsFormat::BlockSize) {
        if (!ReadStored(c, offset, SfsFormat::BlockSize, out)) {
            return nullptr;
        }
    } else {
        if (!ReadStored(c, offset, stored, scratch.get())) {
            return nullptr;
        }
        if (scratch[0] == SfsFormat::LzssMarker) {
            produced = SfsLzssDecode(scratch.get() + 1, stored - 1, out);
        } else {
            const std::int32_t result = SFS_Zip_Decode(scratch.get() + 1, stored - 1, out);
            if (result < 0) {
                TraceHook(L"SFS_Zip_Decode() FAILED: %d -> IN: %p, SZ: %d, OUT: %p\n", result,
                          scratch.get() + 1, stored - 1, out);
                SfsLock::QueueMessageBox(L"Decompress failed!");
                SfsReportError(SFS_ERR_IO);
                return nullptr;
            }
            produced = static_cast<std::uint32_t>(result);
        }
        // A block that decodes short leaves zeros, never bytes of an earlier block.
        if (produced < SfsFormat::BlockSize) {
            std::memset(out + produced, 0, SfsFormat::BlockSize - produced);
        }
    }
    slot->owner = c;
    slot->key = block;
    return slot;
}

bool SfsLayer::WriteBlock(SfsContainer* c, std::uint32_t block, const std::uint8_t* data) {
    // Only raw blocks can be written in place: a compressed block is shorter than the
    // 32768 bytes written, which would overwrite the blocks after it.
    if (c->readMode != 0 ||
        c->blockTable[block + 1] - c->blockTable[block] != SfsFormat::BlockSize) {
        SfsReportError(SFS_ERR_IO);
        return false;
    }
    DWORD written = 0;
    if (!SfsSeekFile(c->file, c->blockTable[block]) ||
        !WriteFile(c->file, data, SfsFormat::BlockSize, &written, nullptr) ||
        written != SfsFormat::BlockSize) {
        SfsReportError(SFS_ERR_IO);
        return false;
    }
    return true;
}

void SfsLayer::Unmount(SfsContainer* c) {
    containers.erase(std::remove(containers.begin(), containers.end(), c), containers.end());
    blockCache.Release(c);
    pageCache.Release(c);
    if (c->view != nullptr) {
        UnmapViewOfFile(c->view);
    }
    if (c->mapping != nullptr) {
        CloseHandle(c->mapping);
    }
    CloseHandle(c->file);
    c->tag = SfsTags::Freed;
    delete c;
}
