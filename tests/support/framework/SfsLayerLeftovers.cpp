#include "tests/support/framework/SfsLayerLeftovers.h"

#include "framework/storage/Sfs.h"
#include "framework/storage/detail/SfsLayer.h"
#include "framework/storage/detail/SfsLock.h"

#include <vector>

namespace {

struct Snapshot {
    std::vector<std::wstring> containers;
    std::vector<HANDLE> files;
};

Snapshot Take() {
    SfsLayer& layer = SfsLayer::Get();
    Snapshot snapshot;
    if (!layer.initialised) {
        return snapshot;
    }
    SfsLock lock(layer.lock);
    for (const SfsContainer* container : layer.containers) {
        snapshot.containers.push_back(container->path);
    }
    for (SfsOpenFile* file : layer.openFiles) {
        snapshot.files.push_back(static_cast<HANDLE>(file));
    }
    for (SfsOpenFile* file : layer.orphanedFiles) {
        snapshot.files.push_back(static_cast<HANDLE>(file));
    }
    for (SfsPlainFile* file : layer.plainFiles) {
        snapshot.files.push_back(static_cast<HANDLE>(file));
    }
    return snapshot;
}

} // namespace

std::wstring DescribeSfsLeftovers() {
    const Snapshot snapshot = Take();
    std::wstring text;
    for (const std::wstring& path : snapshot.containers) {
        text += L"mounted " + path + L"; ";
    }
    if (!snapshot.files.empty()) {
        text += std::to_wstring(snapshot.files.size()) + L" open files";
    }
    return text;
}

void ClearSfsLeftovers() {
    const Snapshot snapshot = Take();
    for (HANDLE file : snapshot.files) {
        SfsClose(file);
    }
    for (const std::wstring& path : snapshot.containers) {
        SfsUnmountContainer(path.c_str());
    }
}
