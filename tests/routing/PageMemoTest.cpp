#include "routing/PageMemo.h"

#include "routing/RoutePageFile.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/routing/RouteTestFiles.h"
#include "tests/support/routing/TextNetwork.h"
#include "tools/writers/routing/RouteDataWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::uint8_t> Bytes(const RecordRef& record) {
    return record ? std::vector<std::uint8_t>(record.Data(), record.Data() + record.Available())
                  : std::vector<std::uint8_t>();
}

std::vector<std::uint8_t> Bytes(const std::uint8_t* data, std::uint32_t available) {
    return data != nullptr ? std::vector<std::uint8_t>(data, data + available)
                           : std::vector<std::uint8_t>();
}

} // namespace

TEST(PageMemoTest, AnswersAsThePageFileAndGivesItsPinsBackWhenCleared) {
    // Four crossings in a row over two pages of 64 bytes.
    TempDeviceRoot root;
    const TextNetwork net = ParseTextNetwork("a---b---c---d");
    const RouteSectionFiles files = LayOutRouteSection(net.network, {64});
    ASSERT_EQ(files.expandedPages.size(), 2u * 64);
    RouteDataWriter::Section section;
    section.files = files;
    const RoutePageFileParameters parameters = WriteRouteSection(root, L"\\Maps\\Row", section);

    for (const PageFileKind kind : {PageFileKind::Paged, PageFileKind::Loaded}) {
        SCOPED_TRACE(kind == PageFileKind::Paged ? "paged" : "loaded");
        auto file = OpenRoutePageFile(kind, parameters);
        ASSERT_TRUE(file);
        if (file->RecordCache() != nullptr) {
            file->RecordCache()->SetCapacityEvicting(1);
        }
        std::vector<RecordPos> positions(files.positions.begin(), files.positions.end());
        // A header that does not fit its page, a page beyond the file, none.
        positions.push_back(RecordPos{0, 62});
        positions.push_back(RecordPos{9, 0});
        positions.push_back(RecordPos::None());
        PageMemo memo;
        // One reference read into again and again, as a cursor does.
        RecordRef reused;
        // Twice: first read from the file, then from the pages the memo holds.
        for (int pass = 0; pass < 2; ++pass) {
            for (const RecordPos at : positions) {
                SCOPED_TRACE(testing::Message() << "page " << at.page << " offset " << at.offset);
                const std::vector<std::uint8_t> expected = Bytes(file->GetRecord(at));
                EXPECT_EQ(Bytes(memo.GetRecord(*file, at)), expected);
                memo.Read(*file, at, reused);
                EXPECT_EQ(Bytes(reused), expected);
                std::uint32_t available = 0;
                const std::uint8_t* data = memo.Bytes(*file, at, available);
                EXPECT_EQ(Bytes(data, available), expected);
            }
        }
        if (file->RecordCache() != nullptr) {
            // Both pages stay pinned in the memo beyond a capacity of one page...
            file->RecordCache()->SetCapacityEvicting(1);
            EXPECT_EQ(file->RecordCache()->PageCount(), 2u);
            // ...until it is cleared.
            memo.Clear();
            file->RecordCache()->SetCapacityEvicting(1);
            EXPECT_EQ(file->RecordCache()->PageCount(), 1u);
            // The reference read into pins the one page it stands on, and no page it left.
            const RecordPos first = files.positions.front();
            const RecordPos last = files.positions.back();
            ASSERT_NE(first.page, last.page);
            memo.Read(*file, first, reused);
            memo.Read(*file, last, reused);
            memo.Read(*file, first, reused); // from the page the memo holds
            ASSERT_TRUE(reused);
            memo.Clear();
            file->RecordCache()->SetCapacityEvicting(0);
            EXPECT_EQ(file->RecordCache()->PageCount(), 1u);
            reused = RecordRef();
            file->RecordCache()->SetCapacityEvicting(0);
            EXPECT_EQ(file->RecordCache()->PageCount(), 0u);
        }
    }
}
