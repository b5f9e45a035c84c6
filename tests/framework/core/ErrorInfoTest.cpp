#include "framework/core/ErrorInfo.h"

#include "framework/core/ModuleIds.h"
#include "tests/support/ThreadedSuite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

namespace {

RUVATO_THREADED_SUITE(ErrorInfoTest);

TEST(ErrorInfoTest, ThreadHasNoRecordBeforeItsFirstReport) {
    // On a thread of its own: the test program's main thread keeps the records that
    // other tests reported.
    const IErrorInfo* before = reinterpret_cast<const IErrorInfo*>(1);
    const IErrorInfo* after = nullptr;
    std::thread fresh([&] {
        before = GetThreadErrorInfo();
        ReportModuleError(ModuleIds::MapDataset, 1, 0, L"first", nullptr, 0);
        after = GetThreadErrorInfo();
    });
    fresh.join();
    EXPECT_EQ(before, nullptr);
    EXPECT_NE(after, nullptr);
}

TEST(ErrorInfoTest, ReportKeepsEveryValue) {
    EXPECT_TRUE(ReportModuleError(ModuleIds::SfsContainer, static_cast<std::uint32_t>(-5), 2,
                                  L"Open File", L"maps\\a.map", static_cast<std::uint32_t>(-1)));
    const IErrorInfo* record = GetThreadErrorInfo();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetModuleId(), 15u);
    EXPECT_EQ(record->GetErrorCode(), 0xFFFFFFFBu);
    EXPECT_EQ(record->GetSeverity(), 2u);
    EXPECT_EQ(std::wstring(record->GetText()), L"Open File");
    EXPECT_EQ(std::wstring(record->GetText2()), L"maps\\a.map");
    EXPECT_EQ(record->GetNumber(), 0xFFFFFFFFu);
    EXPECT_EQ(record->GetExtra(), 0u);
}

TEST(ErrorInfoTest, TextsAreCopiedAndNullTextsBecomeEmpty) {
    wchar_t text[] = L"first";
    ReportModuleError(ModuleIds::MapDataset, 3, 1, text, nullptr, 0);
    text[0] = L'X';
    const IErrorInfo* record = GetThreadErrorInfo();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(std::wstring(record->GetText()), L"first");
    ASSERT_NE(record->GetText2(), nullptr);
    EXPECT_EQ(std::wstring(record->GetText2()), L"");
}

TEST(ErrorInfoTest, SecondReportReplacesTheFirst) {
    ReportModuleError(ModuleIds::IndexFiles, 1, 0, L"one", L"", 0);
    ReportModuleError(ModuleIds::OvermapEngine, 4, 1, L"two", L"", 7);
    const IErrorInfo* record = GetThreadErrorInfo();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetModuleId(), ModuleIds::OvermapEngine);
    EXPECT_EQ(record->GetErrorCode(), 4u);
    EXPECT_EQ(std::wstring(record->GetText()), L"two");
    EXPECT_EQ(record->GetNumber(), 7u);
}

TEST(ErrorInfoTest, RecordsAreKeptPerThread) {
    ReportModuleError(ModuleIds::MapSet, 11, 1, L"main", L"", 0);

    bool otherSawNothing = false;
    std::uint32_t otherCode = 0;
    std::thread other([&] {
        otherSawNothing = GetThreadErrorInfo() == nullptr;
        ReportModuleError(ModuleIds::RoutingData, 22, 2, L"other", L"", 0);
        otherCode = GetThreadErrorInfo()->GetErrorCode();
    });
    other.join();

    EXPECT_TRUE(otherSawNothing);
    EXPECT_EQ(otherCode, 22u);
    const IErrorInfo* record = GetThreadErrorInfo();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetModuleId(), ModuleIds::MapSet);
    EXPECT_EQ(record->GetErrorCode(), 11u);
    EXPECT_EQ(std::wstring(record->GetText()), L"main");
}

TEST(ErrorInfoTest, CloneIsEqualAndIndependent) {
    ReportModuleError(ModuleIds::TrafficMessages, 9, 1, L"tmc", L"detail", 42);
    std::unique_ptr<IErrorInfo> copy(GetThreadErrorInfo()->Clone());
    ASSERT_NE(copy, nullptr);
    ReportModuleError(ModuleIds::OnboardServer, 1, 0, L"later", L"", 0);

    EXPECT_EQ(copy->GetModuleId(), ModuleIds::TrafficMessages);
    EXPECT_EQ(copy->GetErrorCode(), 9u);
    EXPECT_EQ(copy->GetSeverity(), 1u);
    EXPECT_EQ(std::wstring(copy->GetText()), L"tmc");
    EXPECT_EQ(std::wstring(copy->GetText2()), L"detail");
    EXPECT_EQ(copy->GetNumber(), 42u);
    EXPECT_EQ(GetThreadErrorInfo()->GetModuleId(), ModuleIds::OnboardServer);
}

} // namespace
