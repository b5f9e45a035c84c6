#pragma once
// Records of the container layer: mounted containers, open files and cache slots.
// A handle that SfsOpen answers is the address of an SfsOpenFile or SfsPlainFile.

#include "platform/WinTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace SfsTags {
constexpr std::uint32_t Container = 56;
constexpr std::uint32_t OpenFile = 28;
constexpr std::uint32_t PlainFile = 12;
constexpr std::uint32_t Freed = 0;
} // namespace SfsTags

// One directory entry as loaded at mount, with its run-time words.
struct SfsEntry {
    std::uint32_t hash1 = 0;
    std::uint32_t hash2 = 0;
    std::uint32_t nameRecord = 0;
    std::uint32_t start = 0;
    std::uint32_t size = 0;
    std::uint32_t attributes = 0;
    std::uint32_t shareMode = 0; // of the current opens
    std::uint32_t openCount = 0;
};

struct SfsContainer {
    std::uint32_t tag = SfsTags::Container;
    std::wstring mountPoint; // upper case, ending in "\" unless empty
    std::wstring path;       // upper case
    HANDLE file = INVALID_HANDLE_VALUE;
    std::vector<SfsEntry> directory;
    std::vector<std::uint32_t> blockTable; // blocks + 1 file offsets
    std::uint32_t dataSize = 0;
    std::uint32_t longestName = 0;
    std::uint32_t access = 0;
    // 0 positioned reads, 1 whole sectors, 2 pages of the page cache, 3 mapped view.
    std::uint32_t readMode = 0;
    std::uint32_t sectorSize = 0; // of the volume, for read modes 1 and 2
    std::uint32_t fileSize = 0;
    HANDLE mapping = nullptr;
    const std::uint8_t* view = nullptr;
};

struct SfsOpenFile {
    std::uint32_t tag = SfsTags::OpenFile;
    SfsContainer* container = nullptr; // null once the container was force-unmounted
    std::uint32_t index = 0;
    std::uint32_t position = 0;
    std::uint32_t access = 0;
    std::uint32_t flags = 0;
};

struct SfsPlainFile {
    std::uint32_t tag = SfsTags::PlainFile;
    HANDLE file = INVALID_HANDLE_VALUE;
};

struct SfsCacheSlot {
    static constexpr std::uint32_t FreeKey = 0xFFFFFFFFu;

    const SfsContainer* owner = nullptr;
    std::uint32_t key = FreeKey; // block number, or page offset in the page cache
    std::uint32_t size = 0;
    std::unique_ptr<std::uint8_t[]> buffer;

    bool Holds(const SfsContainer* c, std::uint32_t k) const { return owner == c && key == k; }
    void Free() {
        owner = nullptr;
        key = FreeKey;
    }
};
