#include "routing/PageCache.h"

#include "platform/user/MessageBox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kPage = 16;

// A stream over bytes in memory whose reads can be made to fail; it counts its reads.
class ScriptedStream : public RouteDataStream {
public:
    ScriptedStream(std::vector<std::uint8_t> bytes, int failingReads = 0)
        : bytes_(std::move(bytes)), failingReads_(failingReads) {}

    void Open(const wchar_t*, std::uint32_t) override {}
    std::uint32_t Seek(std::int32_t offset, std::uint32_t origin) override {
        position_ = origin == kOriginBegin     ? offset
                    : origin == kOriginCurrent ? position_ + offset
                                               : static_cast<std::int64_t>(bytes_.size()) + offset;
        return static_cast<std::uint32_t>(position_);
    }
    bool Read(void* buffer, std::uint32_t count) override {
        if (failingReads_ != 0) {
            --failingReads_;
            std::memset(buffer, 0xEE, count); // a failed read leaves junk behind
            return false;
        }
        if (position_ < 0 || position_ + count > static_cast<std::int64_t>(bytes_.size())) {
            return false;
        }
        std::memcpy(buffer, bytes_.data() + position_, count);
        position_ += count;
        return true;
    }
    bool Write(const void*, std::uint32_t) override { return false; }
    bool IsOpen() const override { return true; }
    std::uint32_t Tell() override { return static_cast<std::uint32_t>(position_); }
    bool Close() override { return true; }

    void FailNextReads(int count) { failingReads_ = count; }

private:
    std::vector<std::uint8_t> bytes_;
    std::int64_t position_ = 0;
    int failingReads_;
};

// Pages whose every byte is the page number's low byte.
std::vector<std::uint8_t> NumberedPages(std::uint32_t pages) {
    std::vector<std::uint8_t> bytes(pages * kPage);
    for (std::uint32_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i / kPage);
    }
    return bytes;
}

struct Cache {
    explicit Cache(std::uint32_t pages, std::uint16_t capacity, int failingReads = 0)
        : cache(kPage, false, true) {
        auto owned = std::make_unique<ScriptedStream>(NumberedPages(pages), failingReads);
        stream = owned.get();
        cache.Attach(std::move(owned));
        cache.SetCapacity(capacity);
        cache.SetRetryWait([this](DWORD ms) { waits.push_back(ms); });
    }
    PageCache cache;
    ScriptedStream* stream;
    std::vector<DWORD> waits;
};

// Records the message boxes shown while it lives.
struct BoxRecorder {
    BoxRecorder() {
        platform::SetMessageBoxHandler([this](LPCWSTR text, LPCWSTR caption, UINT type) {
            boxes.push_back(std::wstring(text) + L"|" + caption);
            types.push_back(type);
            return IDOK;
        });
    }
    ~BoxRecorder() { platform::SetMessageBoxHandler(nullptr); }
    std::vector<std::wstring> boxes;
    std::vector<UINT> types;
};

} // namespace

TEST(PageCacheTest, EvictsTheLeastRecentlyUsedPage) {
    Cache c(300, 2);
    struct Step {
        std::uint16_t page;
        std::vector<std::uint32_t> order; // most recent first, after the lookup
        std::uint32_t reads;
    };
    const Step steps[] = {
        {1, {1}, 1}, {2, {2, 1}, 2}, {1, {1, 2}, 2}, {3, {3, 1}, 3}, {1, {1, 3}, 3}, {2, {2, 1}, 4},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.page);
        std::shared_ptr<CachedPage> page = c.cache.GetPage(s.page);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->Number(), s.page);
        EXPECT_EQ(*page->GetAt(5), s.page) << "the page holds its own bytes";
        EXPECT_EQ(c.cache.RecencyOrder(), s.order);
        EXPECT_EQ(c.cache.ReadCount(), s.reads);
    }
}

TEST(PageCacheTest, PagesSharingABucketAreBothFound) {
    Cache c(300, 4);
    ASSERT_TRUE(c.cache.GetPage(5));
    ASSERT_TRUE(c.cache.GetPage(261)); // 261 & 255 == 5
    EXPECT_EQ(*c.cache.GetPage(5)->GetAt(0), 5);
    EXPECT_EQ(*c.cache.GetPage(261)->GetAt(0), 261 & 255);
    EXPECT_EQ(c.cache.ReadCount(), 2u);
    // The most recently used page again: no read, no reordering.
    c.cache.GetPage(261);
    EXPECT_EQ(c.cache.RecencyOrder(), (std::vector<std::uint32_t>{261, 5}));
    EXPECT_EQ(c.cache.ReadCount(), 2u);
}

TEST(PageCacheTest, LoweringTheCapacityDropsTheOldestPages) {
    Cache c(10, 4);
    for (std::uint16_t page : {0, 1, 2, 3}) {
        c.cache.GetPage(page);
    }
    EXPECT_EQ(c.cache.PageCount(), 4u);
    c.cache.SetCapacityEvicting(1);
    EXPECT_EQ(c.cache.RecencyOrder(), (std::vector<std::uint32_t>{3}));
    // A capacity of 0 still serves one page at a time.
    c.cache.SetCapacityEvicting(0);
    EXPECT_EQ(c.cache.PageCount(), 0u);
    EXPECT_EQ(*c.cache.GetPage(7)->GetAt(0), 7);
    EXPECT_EQ(*c.cache.GetPage(8)->GetAt(0), 8);
    EXPECT_EQ(c.cache.PageCount(), 1u);
}

TEST(PageCacheTest, PagesBeyondTheFileAreNotInvented) {
    Cache c(3, 4);
    const std::uint32_t size = c.cache.FileSize();
    EXPECT_EQ(size, 3 * kPage);
    EXPECT_FALSE(c.cache.GetPage(3));
    EXPECT_FALSE(c.cache.GetPage(1000));
    EXPECT_EQ(c.cache.FileSize(), size) << "a lookup past the end does not grow the file";
    EXPECT_EQ(c.cache.ReadCount(), 0u);
    EXPECT_TRUE(c.cache.GetPage(2));
}

TEST(PageCacheTest, FailedReadsAreRetriedThenGiveNoPage) {
    BoxRecorder boxes;
    {
        // Two failures, then the third read succeeds.
        Cache c(4, 2, 2);
        std::shared_ptr<CachedPage> page = c.cache.GetPage(1);
        ASSERT_TRUE(page);
        EXPECT_EQ(*page->GetAt(3), 1);
        EXPECT_EQ(c.waits, (std::vector<DWORD>{1000, 1000}));
        EXPECT_TRUE(boxes.boxes.empty());
    }
    {
        Cache c(4, 2);
        ASSERT_TRUE(c.cache.GetPage(0));
        c.stream->FailNextReads(3);
        EXPECT_FALSE(c.cache.GetPage(2)) << "no page full of junk";
        EXPECT_EQ(c.waits, (std::vector<DWORD>{1000, 1000, 1000}))
            << "two retries, one wait before giving up";
        ASSERT_EQ(boxes.boxes, (std::vector<std::wstring>{L"ERROR: Reading data failed|Routing"}));
        EXPECT_EQ(boxes.types[0], MB_ICONERROR | MB_TOPMOST);
        // The failed page is not served later: the next lookup reads it again.
        std::shared_ptr<CachedPage> again = c.cache.GetPage(2);
        ASSERT_TRUE(again);
        EXPECT_EQ(*again->GetAt(0), 2);
        EXPECT_EQ(*c.cache.GetPage(0)->GetAt(0), 0) << "the other page was kept";
    }
}

TEST(PageCacheTest, PinnedPagesAreNeverRecycled) {
    Cache c(10, 1);
    std::shared_ptr<CachedPage> first = c.cache.GetPage(4);
    first->Pin();
    const std::uint8_t* bytes = first->GetAt(0);
    // With the only page pinned, a lookup takes a new page instead of overwriting it.
    std::shared_ptr<CachedPage> second = c.cache.GetPage(5);
    ASSERT_TRUE(second);
    EXPECT_NE(second.get(), first.get());
    EXPECT_EQ(*bytes, 4);
    EXPECT_EQ(c.cache.PageCount(), 2u);
    first->Unpin();
    // Once unpinned, the next miss gives the surplus back.
    c.cache.GetPage(6);
    EXPECT_EQ(c.cache.PageCount(), 1u);
}

TEST(PageCacheTest, DamagedCompactPagesGiveNoPage) {
    PageCache cache(kPage, true, true);
    std::vector<std::uint8_t> bytes(2 * kPage, 0);
    bytes[3] = 0x0F; // 15 links: runs past the page
    bytes[kPage + 3] = 0x00;
    cache.Attach(std::make_unique<ScriptedStream>(bytes));
    cache.SetCapacity(2);
    EXPECT_FALSE(cache.GetPage(0));
    EXPECT_TRUE(cache.GetPage(1)) << "an empty page expands to itself";
}
