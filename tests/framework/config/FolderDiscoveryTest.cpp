#include "framework/config/FolderDiscovery.h"

#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/framework/SfsContainerWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Paths = std::vector<std::wstring>;

class FolderDiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        SfsContainerWriter writer;
        writer.Add(L"MapInfo.txt", {'[', 'G', ']', '\r', '\n'});
        container_ = writer.Build().bytes;
        for (const wchar_t* path :
             {L"\\Card\\a.map", L"\\Card\\x\\c.map", L"\\Card\\.h\\d.map", L"\\Card\\x.MAP",
              L"\\Card\\folder.map\\e.map", L"\\Card\\poi\\p.ovm"})
            root_.WriteHostFile(path, container_);
        root_.WriteHostFile(L"\\Card\\b.txt", "text");
        root_.WriteHostFile(L"\\Card\\y.map", "not a container");
        root_.WriteHostFile(L"\\Card\\poi\\q.ovm", "not a container");
    }

    TempDeviceRoot root_;
    std::vector<std::uint8_t> container_;
};

TEST_F(FolderDiscoveryTest, FindsValidMapContainersBelowAFolderInWalkOrder) {
    const Paths expected = {L"\\Card\\a.map", L"\\Card\\x.MAP", L"\\Card\\folder.map\\e.map",
                            L"\\Card\\x\\c.map"};
    for (const wchar_t* start : {L"\\Card", L"\\Card\\", L"\\Card/", L"\\Card\\a.map"}) {
        SCOPED_TRACE(std::string(start, start + wcslen(start)));
        Paths found;
        EXPECT_TRUE(FindMapFiles(start, found));
        EXPECT_EQ(found, expected);
    }
}

TEST_F(FolderDiscoveryTest, FolderNamedLikeAMapFileIsSearchedItself) {
    Paths found;
    EXPECT_TRUE(FindMapFiles(L"\\Card\\folder.map", found));
    EXPECT_EQ(found, Paths{L"\\Card\\folder.map\\e.map"});
}

TEST_F(FolderDiscoveryTest, OverlayMapsAndTheListsOwnEntries) {
    Paths found;
    EXPECT_TRUE(FindFilesWithExtension(L"\\Card\\poi", found, L"ovm"));
    EXPECT_EQ(found, Paths{L"\\Card\\poi\\p.ovm"});

    Paths kept = {L"earlier"};
    EXPECT_TRUE(FindMapFiles(L"\\Card\\poi", kept)) << "entries that were there count";
    EXPECT_EQ(kept, Paths{L"earlier"});
    Paths none;
    EXPECT_FALSE(FindMapFiles(L"\\Card\\poi", none));
    EXPECT_FALSE(FindMapFiles(L"\\Nowhere", none));
    EXPECT_FALSE(FindMapFiles(nullptr, none));
}

TEST_F(FolderDiscoveryTest, ExtensionTestsWithAndWithoutTheContainerCheck) {
    struct Case {
        const wchar_t* path;
        bool map;
        bool validMap;
        bool ovm;
    };
    const Case cases[] = {
        {L"\\Card\\a.map", true, true, false},       {L"\\Card\\x.MAP", true, true, false},
        {L"\\Card\\y.map", true, false, false},      {L"\\Card\\gone.map", true, false, false},
        {L"\\Card\\poi\\p.ovm", false, false, true}, {L"\\Card\\b.txt", false, false, false},
        {L"\\Card\\a.mapx", false, false, false},    {L"\\Card.map\\noext", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path, c.path + wcslen(c.path)));
        EXPECT_EQ(IsMapFile(c.path, false), c.map);
        EXPECT_EQ(IsMapFile(c.path, true), c.validMap);
        EXPECT_EQ(IsOvmFile(c.path, false), c.ovm);
    }
    EXPECT_TRUE(IsOvmFile(L"\\Card\\poi\\p.ovm", true));
    EXPECT_FALSE(IsOvmFile(L"\\Card\\poi\\q.ovm", true));
    EXPECT_TRUE(HasExtension(L"\\Card\\b.TXT", false, L"txt"));
}

TEST_F(FolderDiscoveryTest, DatabaseFolderNeedsVovDbAndMaps) {
    for (const wchar_t* entry : {L"\\Full\\vov", L"\\Full\\db", L"\\Full\\maps", L"\\NoDb\\vov",
                                 L"\\NoDb\\maps", L"\\OnlyVov\\vov"})
        root_.MakeHostFolder(entry);
    root_.WriteHostFile(L"\\Files\\VOV", "");
    root_.WriteHostFile(L"\\Files\\Db", "");
    root_.WriteHostFile(L"\\Files\\maps", "");

    struct Case {
        const wchar_t* folder;
        bool database;
        bool lacks;
    };
    const Case cases[] = {
        {L"\\Full", true, false},    {L"\\Full\\", true, false},  {L"\\Full/", true, false},
        {L"\\full", true, false},    {L"\\Files", true, false},   {L"\\NoDb", false, false},
        {L"\\OnlyVov", false, true}, {L"\\Nowhere", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder, c.folder + wcslen(c.folder)));
        EXPECT_EQ(IsDatabaseFolder(c.folder), c.database);
        EXPECT_EQ(LacksVovOrMaps(c.folder), c.lacks);
    }
}

} // namespace
