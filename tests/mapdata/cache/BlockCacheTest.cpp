#include "mapdata/cache/BlockCache.h"

#include "framework/core/ErrorInfo.h"
#include "framework/core/ModuleIds.h"
#include "mapdata/cache/DataFileOpeners.h"
#include "mapdata/cache/MapDatasetErrors.h"
#include "mapdata/cache/detail/CacheLockGuard.h"
#include "tests/mapdata/cache/FakeDataFile.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr std::uint32_t kBlock = 1024; // one fake block costs 1 KB of budget

struct Fixture {
    BlockCachePtr cache;
    FakeDataFile* file = nullptr;
    DataFilePtr filePtr;

    explicit Fixture(std::uint32_t budgetKB, std::uint32_t blocks = 64) {
        CreateBlockCache(cache, budgetKB);
        file = new FakeDataFile(&cache->Pool(), L"\\Maps\\Fake.dat", kBlock, blocks);
        filePtr = DataFilePtr(file);
    }
    CacheBlockPtr Get(std::uint32_t index) {
        CacheBlockPtr block;
        file->GetBlock(block, index);
        return block;
    }
    void Touch(std::uint32_t index) { Get(index); }
};

TEST(BlockCache, StaysWithinItsBudgetOnceBlocksAreReleased) {
    Fixture f(4);
    for (std::uint32_t i = 0; i < 20; ++i) {
        CacheBlockPtr block = f.Get(i);
        ASSERT_FALSE(block.IsEmpty());
        EXPECT_EQ(block->Data()[0], i);
    }
    // The block last asked for was still held when the next one came in, so the pool
    // keeps at most the budget.
    EXPECT_LE(f.cache->Pool().getUsed(), 4 * kBlock);
    EXPECT_EQ(f.cache->Pool().BlockCount(), 4u);
    // The most recent blocks stayed.
    int loads = f.file->loads;
    for (std::uint32_t i = 16; i < 20; ++i)
        f.Touch(i);
    EXPECT_EQ(f.file->loads, loads);
    f.Touch(0);
    EXPECT_EQ(f.file->loads, loads + 1);
}

TEST(BlockCache, TrimsTheLeastRecentlyUsedBlockFirst) {
    Fixture f(3);
    f.Touch(0);
    f.Touch(1);
    f.Touch(2);
    f.Touch(0); // 1 is now the least recent
    f.Touch(3);
    int loads = f.file->loads;
    f.Touch(0);
    f.Touch(2);
    f.Touch(3);
    EXPECT_EQ(f.file->loads, loads);
    f.Touch(1);
    EXPECT_EQ(f.file->loads, loads + 1);
}

TEST(BlockCache, HeldBlocksAreNeverEvicted) {
    Fixture f(1);
    std::vector<CacheBlockPtr> held;
    for (std::uint32_t i = 0; i < 3; ++i)
        held.push_back(f.Get(i));
    // Held blocks may exceed the budget.
    EXPECT_EQ(f.cache->Pool().getUsed(), 3 * kBlock);
    EXPECT_FALSE(f.cache->Pool().purge());
    for (std::uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(held[i]->Data()[0], i);
    held.clear();
    f.Touch(10);
    EXPECT_LE(f.cache->Pool().getUsed(), kBlock);
    EXPECT_TRUE(f.cache->Pool().purge());
    EXPECT_EQ(f.cache->Pool().getUsed(), 0u);
    EXPECT_EQ(f.file->loads, f.file->releases);
}

TEST(BlockCache, SmallerBudgetEvictsUnheldBlocksOnly) {
    Fixture f(8);
    CacheBlockPtr kept = f.Get(0);
    for (std::uint32_t i = 1; i < 6; ++i)
        f.Touch(i);
    f.cache->setBudgetKB(2);
    // Block 0 is held; of the others only the most recent fits beside it.
    EXPECT_EQ(f.cache->Pool().getUsed(), 2 * kBlock);
    int loads = f.file->loads;
    f.Touch(5);
    f.Touch(0);
    EXPECT_EQ(f.file->loads, loads);

    f.cache->setBudgetKB(0);
    EXPECT_EQ(f.cache->Pool().getUsed(), kBlock); // only the held block
    kept.release();
    f.cache->Pool().shrinkToBudget();
    EXPECT_EQ(f.cache->Pool().getUsed(), 0u);
}

TEST(BlockCache, BudgetZeroKeepsABlockOnlyWhileItIsHeld) {
    Fixture f(0);
    CacheBlockPtr block = f.Get(7);
    EXPECT_EQ(f.cache->Pool().BlockCount(), 1u);
    block.release();
    f.Touch(8); // the next trim evicts the released block (8 stays until the one after)
    EXPECT_EQ(f.cache->Pool().BlockCount(), 1u);
    int loads = f.file->loads;
    f.Touch(7);
    EXPECT_EQ(f.file->loads, loads + 1);
}

TEST(BlockCache, LargeBudgetsSaturateInsteadOfWrapping) {
    EXPECT_EQ(BudgetBytesOfKB(4), 4096u);
    EXPECT_EQ(BudgetBytesOfKB(4194303), 4194303u * 1024);
    EXPECT_EQ(BudgetBytesOfKB(4194304), 0xFFFFFFFFu);
    EXPECT_EQ(BudgetBytesOfKB(0xFFFFFFFFu), 0xFFFFFFFFu);
    BlockCache cache(4194304);
    EXPECT_EQ(cache.Pool().getBudget(), 0xFFFFFFFFu);
}

TEST(BlockCache, FailedLoadIsRetriedAfterAPurgeThenGivesNoBlock) {
    Fixture f(4);
    f.Touch(1);
    f.file->failingLoads = 1;
    CacheBlockPtr block = f.Get(2);
    ASSERT_FALSE(block.IsEmpty());
    EXPECT_EQ(f.cache->Pool().BlockCount(), 1u); // the purge evicted block 1

    f.file->failingLoads = 1000;
    int loads = f.file->loads;
    block = f.Get(3);
    EXPECT_TRUE(block.IsEmpty());
    EXPECT_LE(f.file->loads - loads, 3); // a bounded retry, no endless loop
    f.file->failingLoads = 0;
    EXPECT_FALSE(f.Get(3).IsEmpty());
}

TEST(BlockCache, BlockThatNeverLoadsIsReportedInTheErrorRecord) {
    Fixture f(4);
    ReportModuleError(ModuleIds::IndexFiles, 1, 1, L"earlier", L"", 0);
    f.file->failingLoads = 1; // a load that works on its retry reports nothing
    ASSERT_FALSE(f.Get(2).IsEmpty());
    ASSERT_NE(GetThreadErrorInfo(), nullptr);
    EXPECT_EQ(GetThreadErrorInfo()->GetModuleId(), ModuleIds::IndexFiles);

    f.file->failingLoads = 1000;
    EXPECT_TRUE(f.Get(7).IsEmpty());
    IErrorInfo* error = GetThreadErrorInfo();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->GetModuleId(), ModuleIds::MapDataset);
    EXPECT_EQ(error->GetErrorCode(), MapDatasetError::kBlockNotLoaded);
    EXPECT_EQ(error->GetSeverity(), SeverityValue(ErrorSeverity::Error));
    EXPECT_STREQ(error->GetText(), L"\\Maps\\Fake.dat");
    EXPECT_EQ(error->GetNumber(), 7u);
    f.file->failingLoads = 0;
}

TEST(BlockCache, ClearClosesEveryRegisteredFileEvenWithHeldBlocks) {
    BlockCachePtr cache;
    CreateBlockCache(cache, 16);
    auto* a = new FakeDataFile(&cache->Pool(), L"a.dat", kBlock, 4);
    auto* b = new FakeDataFile(&cache->Pool(), L"b.dat", kBlock, 4);
    DataFilePtr pa(a);
    DataFilePtr pb(b);
    {
        CacheLockGuard guard(cache->RegistryLock());
        cache->RegisterDataFile(pa);
        cache->RegisterDataFile(pb);
    }
    CacheBlockPtr held;
    a->GetBlock(held, 0);
    CacheBlockPtr other;
    b->GetBlock(other, 1);
    other.release();
    cache->Clear();
    EXPECT_FALSE(a->IsOpen());
    EXPECT_FALSE(b->IsOpen());
    EXPECT_EQ(cache->RegisteredFileCount(), 0u);
    EXPECT_EQ(cache->Pool().BlockCount(), 1u); // the held block stays until released
    EXPECT_EQ(held->Data()[0], 0);
    held.release();
    EXPECT_TRUE(cache->Pool().purge());
}

TEST(BlockCache, ReleaseDataFileClosesOnlyWhenNoBlockIsHeld) {
    BlockCachePtr cache;
    CreateBlockCache(cache, 16);
    auto* file = new FakeDataFile(&cache->Pool(), L"\\Maps\\Names.nam", kBlock, 4);
    DataFilePtr ptr(file);
    {
        CacheLockGuard guard(cache->RegistryLock());
        cache->RegisterDataFile(ptr);
        EXPECT_EQ(cache->FindDataFile(L"\\MAPS\\names.NAM"), ptr); // any case
    }
    CacheBlockPtr held;
    file->GetBlock(held, 2);
    EXPECT_FALSE(ReleaseDataFile(*cache, ptr));
    EXPECT_TRUE(file->IsOpen());
    EXPECT_EQ(cache->RegisteredFileCount(), 0u);
    EXPECT_EQ(cache->Pool().BlockCount(), 0u); // removed from the pool, still held here
    EXPECT_EQ(held->Data()[0], 2);
    EXPECT_FALSE(ReleaseDataFile(*cache, ptr)); // no longer registered

    {
        CacheLockGuard guard(cache->RegistryLock());
        cache->RegisterDataFile(ptr);
    }
    held.release();
    file->GetBlock(held, 1);
    held.release();
    EXPECT_TRUE(ReleaseDataFile(*cache, ptr));
    EXPECT_FALSE(file->IsOpen());
}

TEST(BlockCache, EveryOpenerClosesItsOwnHoldAndTheLastReleasesTheFile) {
    TempDeviceRoot root;
    root.WriteHostFile(L"\\Maps\\Shared.dat", std::vector<std::uint8_t>(3000, 7));
    BlockCachePtr cache;
    CreateBlockCache(cache, 64);
    DataFilePtr a;
    DataFilePtr b;
    OpenMappedDataFile(*cache, a, L"\\Maps\\Shared.dat", 2, 0, 1, 1024);
    OpenMappedDataFile(*cache, b, L"\\MAPS\\shared.dat", 2, 0, 1, 1024);
    ASSERT_FALSE(a.IsEmpty());
    ASSERT_EQ(a, b);

    EXPECT_FALSE(CloseDataFileOpener(*cache, a)); // one opener remains
    EXPECT_TRUE(b->IsOpen());
    EXPECT_EQ(cache->RegisteredFileCount(), 1u);
    DataFilePtr again; // a new opener counts again
    OpenMappedDataFile(*cache, again, L"\\Maps\\Shared.dat", 2, 0, 1, 1024);
    EXPECT_EQ(again, a);
    EXPECT_FALSE(CloseDataFileOpener(*cache, again));
    EXPECT_TRUE(CloseDataFileOpener(*cache, b)); // the last opener releases it
    EXPECT_FALSE(b->IsOpen());
    EXPECT_EQ(cache->RegisteredFileCount(), 0u);

    // A file released before does not count against a newer file of its name.
    DataFilePtr newer;
    OpenMappedDataFile(*cache, newer, L"\\Maps\\Shared.dat", 2, 0, 1, 1024);
    ASSERT_FALSE(newer.IsEmpty());
    EXPECT_FALSE(CloseDataFileOpener(*cache, a));
    EXPECT_TRUE(newer->IsOpen());
    EXPECT_TRUE(CloseDataFileOpener(*cache, newer));
}

TEST(BlockCache, FileGoingAwayTakesItsPooledBlocksWithIt) {
    BlockCachePtr cache;
    CreateBlockCache(cache, 16);
    {
        DataFilePtr ptr(new FakeDataFile(&cache->Pool(), L"x.dat", kBlock, 4));
        CacheBlockPtr block;
        ptr->GetBlock(block, 0);
        ptr->GetBlock(block, 1);
    }
    EXPECT_EQ(cache->Pool().BlockCount(), 0u);
    EXPECT_EQ(cache->Pool().getUsed(), 0u);
}

TEST(BlockCache, CacheGoingAwayLeavesHeldBlocksUsable) {
    DataFilePtr ptr;
    CacheBlockPtr block;
    {
        BlockCachePtr cache;
        CreateBlockCache(cache, 16);
        ptr = DataFilePtr(new FakeDataFile(&cache->Pool(), L"x.dat", kBlock, 4));
        ptr->GetBlock(block, 3);
    }
    EXPECT_EQ(block->Data()[0], 3);
    CacheBlockPtr none;
    ptr->GetBlock(none, 0);
    EXPECT_TRUE(none.IsEmpty());
    block.release();
}

TEST(BlockCache, CacheGoingAwayDetachesFilesWithoutPooledBlocks) {
    DataFilePtr idle;     // never asked for a block
    DataFilePtr released; // released from the registry while a reader held a block
    CacheBlockPtr held;
    {
        BlockCachePtr cache;
        CreateBlockCache(cache, 16);
        idle = DataFilePtr(new FakeDataFile(&cache->Pool(), L"idle.dat", kBlock, 4));
        released = DataFilePtr(new FakeDataFile(&cache->Pool(), L"released.dat", kBlock, 4));
        {
            CacheLockGuard guard(cache->RegistryLock());
            cache->RegisterDataFile(released);
        }
        released->GetBlock(held, 1);
        EXPECT_FALSE(ReleaseDataFile(*cache, released));
        EXPECT_EQ(cache->Pool().BlockCount(), 0u);
    }
    // Neither file may reach the pool that is gone.
    CacheBlockPtr none;
    idle->GetBlock(none, 0);
    EXPECT_TRUE(none.IsEmpty());
    released->GetBlock(none, 2);
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(held->Data()[0], 1);
    held.release();
    idle.release();
    released.release();
}

} // namespace
