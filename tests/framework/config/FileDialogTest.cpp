#include "framework/config/FileDialog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FileDialogTest, AnswersTheChosenPathOrNothingWhenCancelled) {
    FileDialog dialog(nullptr, L"Choose the map", nullptr);
    platform::SetOpenFileNameAnswer(nullptr);
    EXPECT_FALSE(dialog.Show());
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "a cancel is no error";
    EXPECT_STREQ(dialog.GetFileName(), L"");

    platform::SetOpenFileNameAnswer(L"\\Storage Card\\Maps\\city.map");
    EXPECT_TRUE(dialog.Show());
    EXPECT_STREQ(dialog.GetFileName(), L"\\Storage Card\\Maps\\city.map");
}

TEST(FileDialogTest, PathLongerThanTheBufferIsRefused) {
    FileDialog dialog(nullptr, std::wstring(400, L'p').c_str(), nullptr);
    platform::SetOpenFileNameAnswer((L"\\" + std::wstring(MAX_PATH, L'a')).c_str());
    EXPECT_FALSE(dialog.Show());
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    platform::SetOpenFileNameAnswer(nullptr);
}

TEST(FileDialogTest, RecordOfTheWrongSizeIsRefused) {
    OPENFILENAMEW record{};
    wchar_t file[MAX_PATH] = {};
    record.lStructSize = 76;
    record.lpstrFile = file;
    record.nMaxFile = MAX_PATH;
    platform::SetOpenFileNameAnswer(L"\\a.map");
    EXPECT_FALSE(GetOpenFileNameW(&record));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
    platform::SetOpenFileNameAnswer(nullptr);
}

} // namespace
