#include "framework/config/CFileFinder.h"

#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Match {
    std::wstring relativeFolder;
    std::wstring name;
    bool folder;
    bool operator==(const Match&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Match& match) {
    const std::wstring text = match.relativeFolder + L"|" + match.name;
    return out << std::string(text.begin(), text.end()) << (match.folder ? " (folder)" : "");
}

std::vector<Match> Walk(const std::wstring& folder, const std::wstring& pattern, bool recursive) {
    std::vector<Match> matches;
    CFileFinder finder(folder, pattern, recursive);
    for (bool more = finder.handle != INVALID_HANDLE_VALUE; more; more = finder.FindNext()) {
        Match match;
        finder.RelativeFolder(match.relativeFolder);
        match.name = finder.findData.cFileName;
        match.folder = (finder.findData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        EXPECT_EQ(finder.CurrentFolder(), folder + match.relativeFolder);
        matches.push_back(match);
    }
    EXPECT_EQ(finder.handle, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(finder.FindNext());
    return matches;
}

class CFileFinderTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const wchar_t* file :
             {L"\\Data\\a.map", L"\\Data\\b.txt", L"\\Data\\x\\c.map", L"\\Data\\x\\y\\e.map",
              L"\\Data\\.h\\d.map", L"\\Data\\z\\f.MAP", L"\\Data\\empty\\g.txt"})
            root_.WriteHostFile(file, "bytes");
        root_.MakeHostFolder(L"\\Data\\folder.map");
    }

    TempDeviceRoot root_;
};

TEST_F(CFileFinderTest, WalksDepthFirstWithAFoldersOwnMatchesFirst) {
    const std::vector<Match> want = {
        {L"", L"a.map", false},       {L"", L"folder.map", true}, {L"\\x", L"c.map", false},
        {L"\\x\\y", L"e.map", false}, {L"\\z", L"f.MAP", false},
    };
    EXPECT_EQ(Walk(L"\\Data", L"*.map", true), want);
}

TEST_F(CFileFinderTest, WithoutRecursionOnlyTheStartFolderIsSearched) {
    const std::vector<Match> want = {{L"", L"a.map", false}, {L"", L"folder.map", true}};
    EXPECT_EQ(Walk(L"\\Data", L"*.map", false), want);
}

TEST_F(CFileFinderTest, PatternStarListsFoldersButNeverEntersDotFolders) {
    const std::vector<Match> want = {
        {L"", L".h", true},    {L"", L"a.map", false},        {L"", L"b.txt", false},
        {L"", L"empty", true}, {L"", L"folder.map", true},    {L"", L"x", true},
        {L"", L"z", true},     {L"\\empty", L"g.txt", false}, {L"\\x", L"c.map", false},
        {L"\\x", L"y", true},  {L"\\x\\y", L"e.map", false},  {L"\\z", L"f.MAP", false},
    };
    EXPECT_EQ(Walk(L"\\Data", L"*", true), want);
}

TEST_F(CFileFinderTest, MissingFolderOrFileYieldsNothing) {
    EXPECT_TRUE(Walk(L"\\Nowhere", L"*", true).empty());
    EXPECT_TRUE(Walk(L"\\Data\\a.map", L"*", true).empty());
    EXPECT_TRUE(Walk(L"\\Data\\x\\y", L"*.txt", true).empty());
}

TEST_F(CFileFinderTest, EmptyFolderSearchesTheRoot) {
    const std::vector<Match> top = {{L"", L"Data", true}};
    EXPECT_EQ(Walk(L"", L"*", false), top);
    const std::vector<Match> maps = Walk(L"", L"*.map", true);
    ASSERT_EQ(maps.size(), 5u);
    EXPECT_EQ(maps[0], (Match{L"\\Data", L"a.map", false}));
    EXPECT_EQ(maps[2], (Match{L"\\Data\\x", L"c.map", false}));
}

} // namespace
