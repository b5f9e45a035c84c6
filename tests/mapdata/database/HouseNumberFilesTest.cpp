#include "mapdata/database/HouseNumberFiles.h"

#include "framework/core/ErrorInfo.h"
#include "framework/core/ModuleIds.h"
#include "mapdata/database/HouseNumberFormat.h"
#include "mapdata/database/HouseNumberRecords.h"
#include "mapdata/index/IndexFile.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/mapdata/HouseNumberFileWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

const wchar_t* const kFolder = L"\\Storage Card\\Map";

using Numbers = std::vector<std::pair<std::uint32_t, std::uint16_t>>;

Numbers Of(const HouseNumberArray& side) {
    Numbers numbers;
    for (const HouseNumber& n : side) {
        // Copies: the packed fields cannot be bound to references.
        const std::uint32_t value = n.value;
        const std::uint16_t letter = n.letter;
        numbers.emplace_back(value, letter);
    }
    return numbers;
}

} // namespace

TEST(HouseNumberFiles, RecordNumbersSkipTheLastSlotOfEveryIdPage) {
    std::uint32_t number = 99;
    EXPECT_TRUE(HouseNumberFormat::RecordNumberOfId(128, number));
    EXPECT_EQ(number, 0u);
    EXPECT_TRUE(HouseNumberFormat::RecordNumberOfId(254, number));
    EXPECT_EQ(number, 126u);
    EXPECT_TRUE(HouseNumberFormat::RecordNumberOfId(256, number));
    EXPECT_EQ(number, 127u);
    EXPECT_FALSE(HouseNumberFormat::RecordNumberOfId(255, number));
    EXPECT_FALSE(HouseNumberFormat::RecordNumberOfId(127, number));
    EXPECT_FALSE(HouseNumberFormat::RecordNumberOfId(0, number));
}

TEST(HouseNumberFiles, ReadsTheFirstFileWithARecordForTheObject) {
    TempDeviceRoot root;
    HouseNumberFileWriter w;
    w.SetRecord(0, 128, 2, 3, {2, 10, 1, 9});
    w.SetRecord(1, 129, 2, 3, {1000, 2000, 0, 3});
    w.SetRecord(1, 130, 12, 3, {0, 4, 0, 0});
    w.SetRecord(2, 131, 4, 5, {70000, 70010, 0x123456, 0});
    // Object 128 has a record in the second file too; the first file wins.
    w.SetRecord(1, 128, 4, 4, {5, 5, 5, 5});
    // Record 2520 of the 24-bit file starts 8 bytes before the end of its page.
    w.SetRecord(2, 2667, 3, 2, {0xABCDEF, 0x010203, 2, 0});
    w.WriteTo(root, kFolder);

    HouseNumberFiles files;
    ASSERT_TRUE(files.Open(kFolder, false));
    EXPECT_TRUE(files.IsUsable());

    struct Case {
        std::uint32_t id;
        bool found;
        std::uint32_t firstScheme;
        std::uint32_t secondScheme;
        std::uint32_t mode;
        Numbers first;
        Numbers second;
    };
    const Case cases[] = {
        {128, true, 2, 3, 0, {{2, 0}, {10, 0}}, {{1, 0}, {9, 0}}},
        // 16-bit numbers; in mode 0 zeros are left out.
        {129, true, 2, 3, 0, {{1000, 0}, {2000, 0}}, {{3, 0}}},
        // A side scheme of 12 lists every number, zeros included.
        {130, true, 12, 3, 1, {{0, 0}, {4, 0}}, {{0, 0}, {0, 0}}},
        {131, true, 4, 5, 0, {{70000, 0}, {70010, 0}}, {{0x123456, 0}}},
        {2667, true, 3, 2, 0, {{0xABCDEF, 0}, {0x010203, 0}}, {{2, 0}}},
        {132, false, 0, 0, 1, {}, {}},
        {255, false, 0, 0, 1, {}, {}},   // slot 127 is no object
        {100, false, 0, 0, 1, {}, {}},   // ids below 128 are none
        {99999, false, 0, 0, 1, {}, {}}, // beyond the end of every file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        HouseNumberInfo info;
        ASSERT_EQ(files.Read(c.id, info), c.found);
        if (!c.found) {
            continue;
        }
        EXPECT_EQ(info.combinedScheme, 0u);
        EXPECT_EQ(info.firstScheme, c.firstScheme);
        EXPECT_EQ(info.secondScheme, c.secondScheme);
        EXPECT_EQ(info.mode, c.mode);
        EXPECT_EQ(Of(info.firstNumbers), c.first);
        EXPECT_EQ(Of(info.secondNumbers), c.second);
    }
}

TEST(HouseNumberFiles, ThirdFileIsOptionalTheFirstTwoAreNot) {
    TempDeviceRoot root;
    HouseNumberFileWriter w;
    w.SetRecord(0, 128, 2, 2, {2, 4, 0, 0});
    w.AddEmptyFile(1);
    w.WriteTo(root, kFolder);
    HouseNumberFiles files;
    ASSERT_TRUE(files.Open(kFolder, false));
    HouseNumberInfo info;
    EXPECT_TRUE(files.Read(128, info));
    EXPECT_FALSE(files.Read(129, info));

    TempDeviceRoot other;
    HouseNumberFileWriter onlyFirst;
    onlyFirst.SetRecord(0, 128, 2, 2, {2, 4, 0, 0});
    onlyFirst.WriteTo(other, kFolder);
    EXPECT_FALSE(files.Open(kFolder, false));
    EXPECT_FALSE(files.IsUsable());
    EXPECT_FALSE(files.Read(128, info));
    IErrorInfo* error = GetThreadErrorInfo();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->GetModuleId(), ModuleIds::MapDataset);
    EXPECT_EQ(error->GetErrorCode(), 19u);
    EXPECT_EQ(error->GetSeverity(), 1u);
}

TEST(HouseNumberRecords, RecordsOfOneIdAppendInFileOrderAndTheLastSchemesRemain) {
    TempDeviceRoot root;
    IndexFileWriter w = HouseNumberFileWriter::IndexWriter();
    w.SetPageSize(64); // three records to a page: the records of id 7 span two pages
    HouseNumberFileWriter::AddIndexRecord(w, 5, 2, 3, 8, 9);
    HouseNumberFileWriter::AddIndexRecord(w, 6, 2, 3, 8, 9);
    HouseNumberFileWriter::AddIndexRecord(w, 7, 2, 3, 10, 0, 'A');
    HouseNumberFileWriter::AddIndexRecord(w, 7, 2, 13, 12, 0, 0, 'B');
    HouseNumberFileWriter::AddIndexRecord(w, 8, 4, 4, 1, 1);
    w.WriteTo(root, L"\\Map\\HouseNumbers.fsr");
    IndexFile file;
    ASSERT_TRUE(file.Open(L"\\Map\\HouseNumbers.fsr"));
    ASSERT_TRUE(file.HasKeyTypes(HouseNumberFormat::kIndexFieldTypes, 8));

    HouseNumberInfo info;
    ASSERT_TRUE(ReadHouseNumberRecords(file, 7, info));
    EXPECT_EQ(info.firstScheme, 2u);
    EXPECT_EQ(info.secondScheme, 13u);
    EXPECT_EQ(info.mode, 1u);
    // The first record was read in mode 0 (its second number 0 left out), the second in
    // mode 1.
    EXPECT_EQ(Of(info.firstNumbers), (Numbers{{10, 'A'}, {12, 0}}));
    EXPECT_EQ(Of(info.secondNumbers), (Numbers{{0, 'B'}}));

    EXPECT_FALSE(ReadHouseNumberRecords(file, 9, info));
}
