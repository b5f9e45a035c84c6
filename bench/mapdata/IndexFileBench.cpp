// Key lookups on a 100,000-record index through the block cache, beside the same lookups by
// std::lower_bound over the keys in memory (the ratio is the `ratio` counter), the cache's
// hit path, and the resident memory that one lookup in an 8 MB index costs.
#include "mapdata/cache/BlockCache.h"
#include "mapdata/cache/DataFileOpeners.h"
#include "mapdata/index/FieldTypes.h"
#include "mapdata/index/IndexFile.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/mapdata/IndexFileWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include <malloc.h>
#include <unistd.h>

namespace {

constexpr std::uint32_t kRecords = 100000;
// Lookups timed for the in-memory baseline of each lookup benchmark.
constexpr std::uint32_t kBaselineLookups = 400000;

using Name = std::array<char, 32>;

Name NameOf(std::uint32_t i) {
    Name name{};
    std::snprintf(name.data(), name.size(), "STREET%07u", i);
    return name;
}

struct IndexFixture {
    TempDeviceRoot root;
    BlockCachePtr cache;
    IndexFile file;

    explicit IndexFixture(bool names) : file((CreateBlockCache(cache, 1024), cache)) {
        IndexFileWriter w(names ? std::vector<std::uint16_t>{kFieldString32, kFieldUInt32}
                                : std::vector<std::uint16_t>{kFieldUInt32, kFieldUInt32},
                          1);
        w.SetPageSize(8192);
        for (std::uint32_t i = 0; i < kRecords; ++i) {
            if (names)
                w.AddRecord({std::string(NameOf(i).data()), i});
            else
                w.AddRecord({i * 2, i});
        }
        w.WriteTo(root, L"\\Bench.fsr");
        file.Open(L"\\Bench.fsr");
    }
};

double Nanoseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::nano>(d).count();
}

// Nanoseconds per lookup of `lookup` over the keys that `pick` draws.
template <typename Pick, typename Lookup> double TimePerLookup(Pick pick, Lookup lookup) {
    std::mt19937 random(2);
    auto start = std::chrono::steady_clock::now();
    for (std::uint32_t i = 0; i < kBaselineLookups; ++i)
        benchmark::DoNotOptimize(lookup(pick(random)));
    return Nanoseconds(std::chrono::steady_clock::now() - start) / kBaselineLookups;
}

void ReportRatio(benchmark::State& state, std::chrono::steady_clock::duration loop,
                 double baselineNs) {
    double perLookup = Nanoseconds(loop) / static_cast<double>(state.iterations());
    state.counters["lower_bound_ns"] = baselineNs;
    state.counters["ratio"] = baselineNs > 0 ? perLookup / baselineNs : 0;
    state.SetItemsProcessed(state.iterations());
}

void BM_IndexFindNumber(benchmark::State& state) {
    IndexFixture f(false);
    std::vector<std::uint32_t> keys(kRecords);
    for (std::uint32_t i = 0; i < kRecords; ++i)
        keys[i] = i * 2;
    std::uniform_int_distribution<std::uint32_t> pick(0, kRecords - 1);
    auto pickKey = [&](std::mt19937& random) { return keys[pick(random)]; };
    double baseline = TimePerLookup(pickKey, [&](std::uint32_t key) {
        auto it = std::lower_bound(keys.begin(), keys.end(), key);
        return it != keys.end() && *it == key;
    });
    std::mt19937 random(1);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::uint32_t key = pickKey(random);
        KeyIterator it = f.file.Find(reinterpret_cast<const std::uint8_t*>(&key), 4, true);
        benchmark::DoNotOptimize(it.IsValid());
    }
    ReportRatio(state, std::chrono::steady_clock::now() - start, baseline);
}
BENCHMARK(BM_IndexFindNumber);

void BM_IndexFindName(benchmark::State& state) {
    IndexFixture f(true);
    std::vector<Name> names(kRecords);
    for (std::uint32_t i = 0; i < kRecords; ++i)
        names[i] = NameOf(i);
    std::uniform_int_distribution<std::uint32_t> pick(0, kRecords - 1);
    // Both sides look up names made beforehand, so neither times their formatting.
    auto pickName = [&](std::mt19937& random) -> const Name& { return names[pick(random)]; };
    double baseline = TimePerLookup(pickName, [&](const Name& key) {
        auto less = [](const Name& a, const Name& b) {
            return std::memcmp(a.data(), b.data(), a.size()) < 0;
        };
        auto it = std::lower_bound(names.begin(), names.end(), key, less);
        return it != names.end() && *it == key;
    });
    std::mt19937 random(1);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const Name& name = pickName(random);
        KeyIterator it = f.file.Find(reinterpret_cast<const std::uint8_t*>(name.data()), 32, true);
        benchmark::DoNotOptimize(it.IsValid());
    }
    ReportRatio(state, std::chrono::steady_clock::now() - start, baseline);
}
BENCHMARK(BM_IndexFindName);

void BM_CacheHitMostRecent(benchmark::State& state) {
    IndexFixture f(false);
    CacheBlockPtr block;
    f.file.DataFile()->GetBlock(block, 0);
    for (auto _ : state) {
        CacheBlockPtr again;
        f.file.DataFile()->GetBlock(again, 0);
        benchmark::DoNotOptimize(again.get());
    }
}
BENCHMARK(BM_CacheHitMostRecent);

// A paged file with blocks of one page each: hits that go through the pool's map.
class PagedFile final : public IDataFile {
public:
    PagedFile(LruCache* pool) : IDataFile(pool, L"paged", 4096, 4096) {}
    ~PagedFile() override { DetachFromPool(); }
    std::uint8_t* LoadBlock(std::uint32_t) override { return new std::uint8_t[4096](); }
    void ReleaseBlock(std::uint8_t* data, std::uint32_t) override { delete[] data; }
    void Close() override {}
    bool IsOpen() const override { return true; }
    std::uint32_t GetBlockCount() const override { return 64; }
    void SetBlockCount(std::uint32_t) override {}
    std::uint32_t GetBlockCost() const override { return 4096; }
};

void BM_CacheHitInPool(benchmark::State& state) {
    BlockCachePtr cache;
    CreateBlockCache(cache, 1024);
    DataFilePtr file(new PagedFile(&cache->Pool()));
    std::uint32_t index = 0;
    for (auto _ : state) {
        CacheBlockPtr block;
        file->GetBlock(block, index);
        index = (index + 1) % 64;
        benchmark::DoNotOptimize(block.get());
    }
}
BENCHMARK(BM_CacheHitInPool);

// Resident memory of the process in kilobytes: heap and other private pages (anon), and
// pages of mapped files (file).
struct Resident {
    double anonKB = 0;
    double fileKB = 0;
};

Resident ResidentNow() {
    Resident r;
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return r;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        double kb = 0;
        if (std::sscanf(line, "RssAnon: %lf", &kb) == 1)
            r.anonKB = kb;
        else if (std::sscanf(line, "RssFile: %lf", &kb) == 1)
            r.fileKB = kb;
    }
    std::fclose(status);
    return r;
}

// Growth of the resident memory from opening an index in a folder to one Find in it.
Resident ResidentGrowthOfOneFind(const wchar_t* path, std::uint32_t key) {
    BlockCachePtr cache;
    CreateBlockCache(cache, 16 * 1024);
    // Memory that earlier benchmarks freed goes back first, so that the heap cannot
    // serve a copy from pages that are resident already.
    malloc_trim(0);
    Resident before = ResidentNow();
    IndexFile file(cache);
    if (!file.Open(path))
        return Resident{-1, -1};
    KeyIterator it = file.Find(reinterpret_cast<const std::uint8_t*>(&key), 4, true);
    benchmark::DoNotOptimize(it.IsValid());
    Resident after = ResidentNow();
    return Resident{after.anonKB - before.anonKB, after.fileKB - before.fileKB};
}

// An 8 MB index whose file ends inside a page (its page key table does), beside the same
// file padded to whole pages: one Find should cost about the same in both.
void BM_IndexResidentAfterOneFind(benchmark::State& state) {
    constexpr std::uint32_t kPage = 8192;
    constexpr std::uint32_t kBigRecords = 1024 * 1024; // 8-byte records: 8 MB of pages
    TempDeviceRoot root;
    IndexFileWriter w({kFieldUInt32, kFieldUInt32}, 1);
    w.SetPageSize(kPage);
    for (std::uint32_t i = 0; i < kBigRecords; ++i)
        w.AddRecord({i * 2, i});
    std::vector<std::uint8_t> bytes = w.Bytes();
    root.WriteHostFile(L"\\Tail.fsr", bytes);
    bytes.resize((bytes.size() + kPage - 1) / kPage * kPage, 0);
    root.WriteHostFile(L"\\Aligned.fsr", bytes);
    Resident tail;
    Resident aligned;
    for (auto _ : state) {
        tail = ResidentGrowthOfOneFind(L"\\Tail.fsr", 1000);
        aligned = ResidentGrowthOfOneFind(L"\\Aligned.fsr", 1000);
    }
    // Heap growth is what the copy of a file costs; mapped pages are the kernel's page
    // cache, shared and given back under pressure.
    state.counters["file_kb"] = static_cast<double>(bytes.size()) / 1024.0;
    state.counters["tail_heap_kb"] = tail.anonKB;
    state.counters["tail_mapped_kb"] = tail.fileKB;
    state.counters["aligned_heap_kb"] = aligned.anonKB;
    state.counters["aligned_mapped_kb"] = aligned.fileKB;
    double tailTotal = tail.anonKB + tail.fileKB;
    double alignedTotal = aligned.anonKB + aligned.fileKB;
    state.counters["ratio"] = alignedTotal > 0 ? tailTotal / alignedTotal : 0;
}
BENCHMARK(BM_IndexResidentAfterOneFind)->Iterations(1);

} // namespace
