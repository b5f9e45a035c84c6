#include "framework/core/ErrorNames.h"

#include "framework/config/ProfileErrors.h"
#include "framework/core/ErrorInfo.h"
#include "framework/core/ModuleIds.h"
#include "framework/storage/SfsErrors.h"

#include <gtest/gtest.h>

namespace {

// Module ids far above the engine's own, one per test: the table is process-wide.
constexpr ErrorCodeName kFirstNames[] = {{1, "Missing"}, {0xFFFFFFF1u, "Negative"}};
constexpr ErrorCodeName kSecondNames[] = {{1, "Replaced"}};

TEST(ErrorNamesTest, RegisteredCodesAreNamedAndOthersAreNot) {
    ASSERT_TRUE(RegisterErrorNames(9001, "FirstModule", kFirstNames, 2));
    EXPECT_STREQ(ErrorName(9001, 1), "Missing");
    EXPECT_STREQ(ErrorName(9001, 0xFFFFFFF1u), "Negative");
    EXPECT_EQ(ErrorName(9001, 2), nullptr);
    EXPECT_EQ(ErrorName(9999, 1), nullptr);
    EXPECT_STREQ(ModuleName(9001), "FirstModule");
    EXPECT_EQ(ModuleName(9999), nullptr);
}

TEST(ErrorNamesTest, RegisteringAModuleAgainReplacesItsTable) {
    RegisterErrorNames(9002, "Before", kFirstNames, 2);
    RegisterErrorNames(9002, "After", kSecondNames, 1);
    EXPECT_STREQ(ModuleName(9002), "After");
    EXPECT_STREQ(ErrorName(9002, 1), "Replaced");
    EXPECT_EQ(ErrorName(9002, 0xFFFFFFF1u), nullptr);
}

TEST(ErrorNamesTest, DescriptionShowsNameNumberSeverityAndTexts) {
    RegisterErrorNames(9003, "ThirdModule", kFirstNames, 2);
    struct Case {
        std::uint32_t module, code, severity;
        const wchar_t* text1;
        const wchar_t* text2;
        const char* expected;
    };
    const Case cases[] = {
        {9003, 1, 2, L"", L"", "ThirdModule error 1 Missing (severity 2)"},
        {9003, 0xFFFFFFF1u, 1, L"\\Maps\\a.idx", L"", // negative codes print as such
         "ThirdModule error -15 Negative (severity 1): \\Maps\\a.idx"},
        {9003, 7, 0, L"one", L"two", "ThirdModule error 7 (severity 0): one: two"},
        {9998, 3, 1, L"", L"", "module 9998 error 3 (severity 1)"},
    };
    for (const Case& c : cases) {
        const ErrorInfo record(c.module, c.code, c.severity, c.text1, c.text2, 0);
        EXPECT_EQ(DescribeError(record), c.expected);
    }
}

TEST(ErrorNamesTest, TheFrameworkModulesNameTheirCodes) {
    SfsReportError(SFS_ERR_IO);
    EXPECT_STREQ(ModuleName(ModuleIds::SfsContainer), "SfsContainer");
    EXPECT_EQ(DescribeError(*GetThreadErrorInfo()),
              "SfsContainer error -7 SFS_ERR_IO (severity 2): SFS_ERR_IO");
    EXPECT_STREQ(ErrorName(ModuleIds::SfsContainer, static_cast<std::uint32_t>(SFS_ERR_NotMounted)),
                 "SFS_ERR_NotMounted");
    EXPECT_STREQ(ErrorName(ModuleIds::ProfileFiles, ProfileError::kReplaceFailed), "ReplaceFailed");
    ReportModuleError(0, 0, 0, nullptr, nullptr, 0);
}

} // namespace
