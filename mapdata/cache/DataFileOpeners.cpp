#include "mapdata/cache/DataFileOpeners.h"

#include "mapdata/cache/MappedDataFile.h"
#include "mapdata/cache/SfsDataFile.h"
#include "mapdata/cache/detail/CacheLockGuard.h"

#include <new>

namespace {

template <typename Make>
void OpenOrShare(BlockCache& cache, DataFilePtr& out, const wchar_t* name, Make make) {
    out.release();
    if (name == nullptr)
        return;
    CacheLockGuard guard(cache.RegistryLock());
    DataFilePtr found = cache.FindDataFile(name);
    if (found) {
        cache.AddOpener(found->GetName());
        out = found;
        return;
    }
    IDataFile* file = make();
    if (file == nullptr)
        return;
    DataFilePtr made(file);
    if (made.IsEmpty()) {
        delete file;
        return;
    }
    if (!made->IsOpen())
        return; // released here
    cache.RegisterDataFile(made);
    cache.AddOpener(made->GetName());
    out = made;
}

} // namespace

void OpenMappedDataFile(BlockCache& cache, DataFilePtr& out, const wchar_t* name, std::uint32_t,
                        std::uint32_t, std::uint32_t share, std::uint32_t pageSize) {
    OpenOrShare(cache, out, name, [&]() -> IDataFile* {
        return new (std::nothrow) MappedDataFile(&cache.Pool(), name, share, pageSize);
    });
}

bool ReleaseDataFile(BlockCache& cache, const DataFilePtr& file) {
    if (file.IsEmpty())
        return false;
    CacheLockGuard guard(cache.RegistryLock());
    DataFilePtr registered = cache.FindDataFile(file->GetName());
    if (registered.IsEmpty())
        return false;
    bool noneHeld = cache.Pool().RemoveBlocksOfFile(registered->GetName());
    if (noneHeld)
        cache.CloseDataFile(registered);
    cache.UnregisterDataFile(registered->GetName());
    return noneHeld;
}

bool CloseDataFileOpener(BlockCache& cache, const DataFilePtr& file) {
    if (file.IsEmpty())
        return false;
    CacheLockGuard guard(cache.RegistryLock());
    DataFilePtr registered = cache.FindDataFile(file->GetName());
    // A file released before, whose name another file took since, is not counted here.
    if (registered.IsEmpty() || registered.get() != file.get())
        return false;
    if (cache.DropOpener(registered->GetName()) > 0)
        return false;
    return ReleaseDataFile(cache, registered);
}

void OpenSfsDataFile(BlockCache& cache, DataFilePtr& out, const wchar_t* name,
                     std::uint32_t creation, std::uint32_t access, std::uint32_t share,
                     std::uint32_t pageSize) {
    OpenOrShare(cache, out, name, [&]() -> IDataFile* {
        return new (std::nothrow)
            SfsDataFile(&cache.Pool(), name, creation, access, share, pageSize);
    });
}
