// Opening, reading, writing, seeking and closing files inside containers and plain files.

#include "framework/storage/Sfs.h"

#include "framework/storage/SfsErrors.h"
#include "framework/storage/SfsFormat.h"
#include "framework/storage/SfsText.h"
#include "framework/storage/detail/SfsLayer.h"
#include "framework/storage/detail/SfsLock.h"
#include "platform/files/Files.h"

#include <algorithm>
#include <cstring>
#include <new>

using namespace SfsFormat;

namespace {

bool IsNoHandle(HANDLE handle) {
    return handle == nullptr || handle == INVALID_HANDLE_VALUE;
}

SfsPlainFile* AsPlain(SfsLayer& layer, HANDLE handle) {
    auto* p = static_cast<SfsPlainFile*>(handle);
    return layer.plainFiles.count(p) != 0 ? p : nullptr;
}

SfsOpenFile* AsOpen(SfsLayer& layer, HANDLE handle) {
    auto* f = static_cast<SfsOpenFile*>(handle);
    return layer.openFiles.count(f) != 0 ? f : nullptr;
}

// The share rules for a file that is open already: each kind of access asked for must
// be shared by the current opens, and the share modes must be the same.
bool SharesWith(const SfsEntry& e, std::uint32_t access, std::uint32_t share) {
    const std::uint32_t needed = access == GENERIC_READ    ? FILE_SHARE_READ
                                 : access == GENERIC_WRITE ? FILE_SHARE_WRITE
                                 : access == (GENERIC_READ | GENERIC_WRITE)
                                     ? FILE_SHARE_READ | FILE_SHARE_WRITE
                                     : 0;
    return (e.shareMode & needed) == needed && share == e.shareMode;
}

HANDLE OpenPlain(SfsLayer& layer, const wchar_t* path, std::uint32_t access, std::uint32_t share,
                 void* security, std::uint32_t creation, std::uint32_t flags, void* templateFile) {
    auto* p = new (std::nothrow) SfsPlainFile;
    if (p == nullptr) {
        SfsReportError(SFS_ERR_SmallMem);
        return INVALID_HANDLE_VALUE;
    }
    p->file = CreateFileW(path, access, share, static_cast<LPSECURITY_ATTRIBUTES>(security),
                          creation, flags, templateFile);
    if (p->file == INVALID_HANDLE_VALUE) {
        delete p;
        SfsReportError(SFS_ERR_Open);
        return INVALID_HANDLE_VALUE;
    }
    try {
        layer.plainFiles.insert(p);
    } catch (const std::bad_alloc&) {
        CloseHandle(p->file);
        delete p;
        SfsReportError(SFS_ERR_SmallMem);
        return INVALID_HANDLE_VALUE;
    }
    return p;
}

// Checks an open of entry `index`; answers 0 or the error code.
std::int32_t CheckOpen(const SfsContainer& c, const SfsEntry& e, std::uint32_t access,
                       std::uint32_t share, std::uint32_t creation, std::uint32_t flags) {
    if (creation != OPEN_EXISTING) {
        return SFS_ERR_FileNotCreate;
    }
    if ((e.attributes & AttributeDirectory) != 0) {
        return SFS_ERR_FileIsDir;
    }
    if ((flags & FILE_FLAG_OVERLAPPED) != 0) {
        return SFS_ERR_BadAccess;
    }
    if ((access & GENERIC_READ) != 0 && (c.access & GENERIC_READ) == 0) {
        return SFS_ERR_BadAccess;
    }
    if ((access & GENERIC_WRITE) != 0 &&
        ((c.access & GENERIC_WRITE) == 0 || (e.attributes & AttributeReadOnly) != 0)) {
        return SFS_ERR_BadAccess;
    }
    if (e.openCount > 0 && !SharesWith(e, access, share)) {
        return SFS_ERR_BadAccess;
    }
    return 0;
}

// Opens entry `index` of the container after the open checks; under the lock.
HANDLE OpenInContainer(SfsLayer& layer, SfsContainer* c, std::uint32_t index, std::uint32_t access,
                       std::uint32_t share, std::uint32_t creation, std::uint32_t flags) {
    SfsEntry& e = c->directory[index];
    if (std::int32_t rc = CheckOpen(*c, e, access, share, creation, flags)) {
        SfsReportError(rc);
        return INVALID_HANDLE_VALUE;
    }
    auto* f = new (std::nothrow) SfsOpenFile;
    if (f == nullptr) {
        SfsReportError(SFS_ERR_SmallMem);
        return INVALID_HANDLE_VALUE;
    }
    try {
        layer.openFiles.insert(f);
    } catch (const std::bad_alloc&) {
        delete f;
        SfsReportError(SFS_ERR_SmallMem);
        return INVALID_HANDLE_VALUE;
    }
    if (e.openCount == 0) {
        e.shareMode = share;
    }
    ++e.openCount;
    f->container = c;
    f->index = index;
    f->access = access;
    f->flags = flags;
    return f;
}

struct Span {
    std::uint32_t block;
    std::uint32_t offset;
};

Span SpanAt(const SfsEntry& e, std::uint32_t position) {
    const std::uint64_t absolute = static_cast<std::uint64_t>(e.start) + position;
    return {static_cast<std::uint32_t>(absolute / BlockSize),
            static_cast<std::uint32_t>(absolute % BlockSize)};
}

// The steps a read and a write share: the handle checks, the pass-through to a plain
// file, the access check of a file inside a container and the walk over its blocks from
// the file position, clipped to the entry's end. `plainCall(file, &done)` is ReadFile or
// WriteFile; `blockStep(layer, container, span, chunk)` moves one chunk of one block and
// answers false when the block cannot be loaded or stored. `done` counts what has moved
// so far, also when a step fails; a failure reports `failCode`.
template <typename PlainCall, typename BlockStep>
bool Transfer(HANDLE handle, std::uint32_t count, std::uint32_t* done, std::uint32_t access,
              std::int32_t failCode, PlainCall plainCall, BlockStep blockStep) {
    if (IsNoHandle(handle)) {
        SfsReportError(SFS_ERR_BadHandle);
        return false;
    }
    SfsLayer& layer = SfsLayer::Get();
    SfsLock lock(layer.lock);
    if (SfsPlainFile* p = AsPlain(layer, handle)) {
        DWORD moved = 0;
        const BOOL ok = plainCall(p->file, &moved);
        if (done != nullptr) {
            *done = moved;
        }
        if (!ok) {
            SfsReportError(failCode);
            return false;
        }
        return true;
    }
    SfsOpenFile* f = AsOpen(layer, handle);
    if (f == nullptr) {
        SfsReportError(SFS_ERR_BadHandle);
        return false;
    }
    if (done != nullptr) {
        *done = 0;
    }
    if ((f->access & access) == 0) {
        SfsReportError(SFS_ERR_BadAccess);
        return false;
    }
    SfsContainer* c = f->container;
    const SfsEntry& e = c->directory[f->index];
    std::uint32_t left = std::min(count, e.size - f->position);
    Span span = SpanAt(e, f->position);
    while (left > 0) {
        const std::uint32_t chunk = std::min(BlockSize - span.offset, left);
        if (!blockStep(layer, c, span, chunk)) {
            SfsReportError(failCode);
            return false;
        }
        f->position += chunk;
        left -= chunk;
        if (done != nullptr) {
            *done += chunk;
        }
        span = {span.block + 1, 0};
    }
    return true;
}

} // namespace

HANDLE SfsOpen(const wchar_t* path, std::uint32_t access, std::uint32_t share, void* security,
               std::uint32_t creation, std::uint32_t flags, void* templateFile) {
    if (path == nullptr) {
        SfsReportError(SFS_ERR_Open);
        return INVALID_HANDLE_VALUE;
    }
    SfsLayer& layer = SfsLayer::Get();
    SfsLock lock(layer.lock);
    SfsContainer* c = nullptr;
    std::uint32_t index = 0;
    if (!layer.FindEntry(path, c, index)) {
        return OpenPlain(layer, path, access, share, security, creation, flags, templateFile);
    }
    return OpenInContainer(layer, c, index, access, share, creation, flags);
}

HANDLE SfsOpenEntry(const wchar_t* containerPath, std::uint32_t index, std::uint32_t access,
                    std::uint32_t share) {
    if (containerPath == nullptr) {
        SfsReportError(SFS_ERR_Open);
        return INVALID_HANDLE_VALUE;
    }
    SfsLayer& layer = SfsLayer::Get();
    SfsLock lock(layer.lock);
    SfsContainer* c = layer.FindByPath(SfsUpper(containerPath));
    if (c == nullptr) {
        SfsReportError(SFS_ERR_NotMounted);
        return INVALID_HANDLE_VALUE;
    }
    if (index >= c->directory.size()) {
        SfsReportError(SFS_ERR_Open);
        return INVALID_HANDLE_VALUE;
    }
    return OpenInContainer(layer, c, index, access, share, OPEN_EXISTING, 0);
}

bool SfsRead(HANDLE handle, void* buffer, std::uint32_t count, std::uint32_t* bytesRead,
             void* overlapped) {
    auto* out = static_cast<std::uint8_t*>(buffer);
    return Transfer(
        handle, count, bytesRead, GENERIC_READ, SFS_ERR_Read,
        [&](HANDLE file, DWORD* done) {
            return ReadFile(file, buffer, count, done, static_cast<LPOVERLAPPED>(overlapped));
        },
        [&](SfsLayer& layer, SfsContainer* c, Span span, std::uint32_t chunk) {
            SfsCacheSlot* slot = layer.LoadBlock(c, span.block);
            if (slot == nullptr) {
                return false;
            }
            std::memcpy(out, slot->buffer.get() + span.offset, chunk);
            out += chunk;
            return true;
        });
}

bool SfsWrite(HANDLE handle, const void* buffer, std::uint32_t count, std::uint32_t* bytesWritten,
              void* overlapped) {
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    return Transfer(
        handle, count, bytesWritten, GENERIC_WRITE, SFS_ERR_Write,
        [&](HANDLE file, DWORD* done) {
            return WriteFile(file, buffer, count, done, static_cast<LPOVERLAPPED>(overlapped));
        },
        [&](SfsLayer& layer, SfsContainer* c, Span span, std::uint32_t chunk) {
            // A chunk that covers the whole block needs no load first.
            SfsCacheSlot* slot = chunk == BlockSize ? layer.blockCache.Take(c, span.block)
                                                    : layer.LoadBlock(c, span.block);
            if (slot == nullptr) {
                return false;
            }
            std::memcpy(slot->buffer.get() + span.offset, in, chunk);
            if (!layer.WriteBlock(c, span.block, slot->buffer.get())) {
                // The slot no longer matches the stored block.
                slot->Free();
                return false;
            }
            slot->owner = c;
            slot->key = span.block;
            in += chunk;
            return true;
        });
}

std::uint32_t SfsSeek(HANDLE handle, std::int32_t distance, std::int32_t* distanceHigh,
                      std::uint32_t origin) {
    constexpr std::uint32_t Failed = 0xFFFFFFFFu;
    if (IsNoHandle(handle)) {
        SfsReportError(SFS_ERR_BadHandle);
        return Failed;
    }
    SfsLayer& layer = SfsLayer::Get();
    SfsLock lock(layer.lock);
    if (SfsPlainFile* p = AsPlain(layer, handle)) {
        const DWORD result = SetFilePointer(p->file, distance, distanceHigh, origin);
        if (result == INVALID_SET_FILE_POINTER) {
            SfsReportError(SFS_ERR_Seek);
        }
        return result;
    }
    SfsOpenFile* f = AsOpen(layer, handle);
    if (f == nullptr) {
        SfsReportError(SFS_ERR_BadHandle);
        return Failed;
    }
    const std::int64_t size = f->container->directory[f->index].size;
    std::int64_t next;
    switch (origin) {
    case 0:
        next = distance;
        break;
    case 1:
        next = static_cast<std::int64_t>(f->position) + distance;
        break;
    case 2:
        next = size + distance;
        break;
    default:
        SfsReportError(SFS_ERR_Seek);
        return Failed;
    }
    if (next < 0 || next > size) {
        SfsReportError(SFS_ERR_Seek);
        return Failed;
    }
    f->position = static_cast<std::uint32_t>(next);
    return f->position;
}

bool SfsClose(HANDLE handle) {
    if (IsNoHandle(handle)) {
        SfsReportError(SFS_ERR_BadHandle);
        return false;
    }
    SfsLayer& layer = SfsLayer::Get();
    SfsLock lock(layer.lock);
    if (SfsPlainFile* p = AsPlain(layer, handle)) {
        layer.plainFiles.erase(p);
        const BOOL ok = CloseHandle(p->file);
        p->tag = SfsTags::Freed;
        delete p;
        if (!ok) {
            SfsReportError(SFS_ERR_Close);
            return false;
        }
        return true;
    }
    if (SfsOpenFile* f = AsOpen(layer, handle)) {
        SfsEntry& e = f->container->directory[f->index];
        if (e.openCount > 0) {
            --e.openCount;
        }
        layer.openFiles.erase(f);
        f->tag = SfsTags::Freed;
        delete f;
        return true;
    }
    auto* orphan = static_cast<SfsOpenFile*>(handle);
    if (layer.orphanedFiles.erase(orphan) != 0) {
        orphan->tag = SfsTags::Freed;
        delete orphan;
        return true;
    }
    SfsReportError(SFS_ERR_BadHandle);
    return false;
}
