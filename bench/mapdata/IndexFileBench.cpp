// Key lookups on a 100,000-record index through the block cache, and the cache's hit
// path. A lookup should cost a few page-key comparisons plus one cache hit.
#include "mapdata/cache/BlockCache.h"
#include "mapdata/cache/DataFileOpeners.h"
#include "mapdata/index/FieldTypes.h"
#include "mapdata/index/IndexFile.h"
#include "tools/writers/mapdata/IndexFileWriter.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr std::uint32_t kRecords = 100000;

struct IndexFixture {
    TempDeviceRoot root;
    BlockCachePtr cache;
    IndexFile file;

    explicit IndexFixture(bool names) : file((CreateBlockCache(cache, 1024), cache))
    {
        IndexFileWriter w(names ? std::vector<std::uint16_t>{kFieldString32, kFieldUInt32}
                                : std::vector<std::uint16_t>{kFieldUInt32, kFieldUInt32},
                          1);
        w.SetPageSize(8192);
        for (std::uint32_t i = 0; i < kRecords; ++i) {
            if (names)
                w.AddRecord({Name(i), i});
            else
                w.AddRecord({i * 2, i});
        }
        w.WriteTo(root, L"\\Bench.fsr");
        file.Open(L"\\Bench.fsr");
    }
    static std::string Name(std::uint32_t i)
    {
        char text[32];
        std::snprintf(text, sizeof text, "STREET%07u", i);
        return text;
    }
};

void BM_IndexFindNumber(benchmark::State& state)
{
    IndexFixture f(false);
    std::mt19937 random(1);
    std::uniform_int_distribution<std::uint32_t> pick(0, kRecords - 1);
    for (auto _ : state) {
        std::uint32_t key = pick(random) * 2;
        KeyIterator it = f.file.Find(reinterpret_cast<const std::uint8_t*>(&key), 4, true);
        benchmark::DoNotOptimize(it.IsValid());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IndexFindNumber);

void BM_IndexFindName(benchmark::State& state)
{
    IndexFixture f(true);
    std::mt19937 random(1);
    std::uniform_int_distribution<std::uint32_t> pick(0, kRecords - 1);
    for (auto _ : state) {
        std::string name = IndexFixture::Name(pick(random));
        name.resize(32, '\0');
        KeyIterator it = f.file.Find(reinterpret_cast<const std::uint8_t*>(name.data()), 32, true);
        benchmark::DoNotOptimize(it.IsValid());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IndexFindName);

void BM_CacheHitMostRecent(benchmark::State& state)
{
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

void BM_CacheHitInPool(benchmark::State& state)
{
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

} // namespace
