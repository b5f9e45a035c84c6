#include "mapdata/database/NameFile.h"

#include "framework/core/ErrorInfo.h"
#include "framework/core/ModuleIds.h"
#include "mapdata/database/NameFormat.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/framework/SfsContainerWriter.h"
#include "tools/writers/mapdata/NameFileWriter.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

namespace {

const wchar_t* const kBase = L"\\Storage Card\\Map\\level0";

std::vector<std::wstring> Texts(const std::list<NameToken>& tokens) {
    std::vector<std::wstring> texts;
    for (const NameToken& t : tokens) {
        texts.push_back(t.text + L":" + std::to_wstring(t.value));
    }
    return texts;
}

class NameFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateBlockCache(cache, 64);
        names = std::make_unique<NameFile>(cache);
    }

    void Write() { writer.WriteTo(root, std::wstring(kBase) + L".nam"); }

    TempDeviceRoot root;
    BlockCachePtr cache;
    NameFileWriter writer;
    std::unique_ptr<NameFile> names;
};

} // namespace

TEST_F(NameFileTest, ReadsNamesAlternativesAndFullNames) {
    const std::uint32_t road = writer.Add({{"Main Road/High Street", 3}, {"~Old Town", 1}});
    const std::uint32_t station = writer.Add({{"\\Bahnhofstr.", 0}});
    const std::uint32_t upper = writer.Add({{"Upper~Main Road", 2}});
    const std::uint32_t marked = writer.Add({{"~~Ring", 4}});
    // Fill the first page so that the next record lies on the second.
    for (int i = 0; i < 700; ++i) {
        writer.Add({{"Filler " + std::to_string(i), 0}});
    }
    const std::uint32_t later = writer.Add({{"M\xFChlweg", 9}});
    ASSERT_GE(later >> NameFormat::kPageShift, 1u);
    Write();
    ASSERT_TRUE(names->Open(kBase));
    ASSERT_TRUE(names->IsOpen());

    struct Case {
        std::uint32_t ref;
        bool alternative;
        bool full;
        bool strip;
        const wchar_t* name; // null: no name
    };
    const Case cases[] = {
        {road, false, false, false, L"Main Road/High Street"},
        {road, false, false, true, L"Main Road"},
        {road, true, false, false, L"High Street"},
        {road, false, true, false, L"Main Road/High Street\\~Old Town"},
        // A leading backslash goes without full and stays with it.
        {station, false, false, false, L"Bahnhofstr."},
        {station, false, true, false, L"\\Bahnhofstr."},
        {station, true, false, false, nullptr},
        {upper, false, false, true, L"Upper"},
        {upper, false, false, false, L"Upper~Main Road"},
        {marked, false, false, false, L"~Ring"},
        {marked, false, false, true, L"Ring"},
        {later, false, false, false, L"M\u00FChlweg"},
        {NameFormat::kNoName, false, false, false, nullptr},
        {NameFormat::kNoName, false, true, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ref << " alt " << c.alternative << " full " << c.full
                                        << " strip " << c.strip);
        std::wstring out = L"unchanged";
        EXPECT_EQ(names->ReadName(c.ref, out, c.alternative, c.full, c.strip), c.name != nullptr);
        EXPECT_EQ(out, c.name != nullptr ? c.name : L"unchanged");
    }
    std::wstring out;
    EXPECT_TRUE(names->GetName(road, out, true));
    EXPECT_EQ(out, L"Main Road");
    EXPECT_TRUE(names->GetAlternativeName(road, out));
    EXPECT_EQ(out, L"High Street");
    EXPECT_TRUE(names->GetFullName(station, out));
    EXPECT_EQ(out, L"\\Bahnhofstr.");
}

TEST_F(NameFileTest, TokensFollowTheMarkersOfEveryPart) {
    const std::uint32_t road = writer.Add({{"Main Road/High Street", 3}, {"~Old Town", 1}});
    const std::uint32_t upper = writer.Add({{"Upper~Main Road", 2}, {"/Side", 7}});
    const std::uint32_t strong = writer.Add({{"A\\~B", 5}});
    const std::uint32_t doubled = writer.Add({{"A//B", 6}});
    Write();
    ASSERT_TRUE(names->Open(kBase));

    struct Case {
        std::uint32_t ref;
        bool alternatives;
        bool onlyMarked;
        std::vector<std::wstring> tokens;
    };
    const Case cases[] = {
        // The first part's values are raised by 100.
        {road, false, false, {L"Main Road:103", L"High Street:103", L"Old Town:1"}},
        {road, true, true, {L"Old Town:1"}},
        {road, true, false, {L"Main Road:103", L"High Street:103", L"Old Town:1"}},
        // A component marked by "~" alone is an alternative only.
        {upper, false, false, {L"Upper:102", L"Side:7"}},
        {upper, true, true, {L"Main Road:102"}},
        {upper, true, false, {L"Upper:102", L"Main Road:102", L"Side:7"}},
        // "\~" marks strongly: the component stays a name.
        {strong, false, false, {L"A:105", L"B:105"}},
        {strong, true, true, {L"B:105"}},
        // A token keeps its first character, even a separator.
        {doubled, false, false, {L"A:106", L"/B:106"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.ref << " alt " << c.alternatives << " marked " << c.onlyMarked);
        std::list<NameToken> tokens;
        EXPECT_TRUE(names->GetNameTokens(c.ref, tokens, c.alternatives, c.onlyMarked));
        EXPECT_EQ(Texts(tokens), c.tokens);
    }
    std::list<NameToken> none;
    EXPECT_FALSE(names->GetNameTokens(NameFormat::kNoName, none, false, false));
    EXPECT_TRUE(none.empty());

    std::string raw;
    ASSERT_TRUE(names->GetRawRecord(strong, raw));
    EXPECT_EQ(raw, std::string("\x04"
                               "A\\~B\x05|"));
}

TEST_F(NameFileTest, RecordsNeverRunPastTheirPage) {
    const std::uint32_t good = writer.Add({{"Good", 1}});
    // The first part claims 10 bytes where only 2 are left in the page.
    const std::uint32_t cut = writer.AddRawAtPageEnd({10, 'A', 'B'});
    // One whole part, then the page ends without the "|".
    const std::uint32_t open = writer.AddRawAtPageEnd({2, 'A', 'B', 7});
    // A whole first part, then a second one that runs past the page.
    const std::uint32_t second = writer.AddRawAtPageEnd({2, 'A', 'B', 7, 9, 'C'});
    Write();
    ASSERT_TRUE(names->Open(kBase));

    std::wstring out = L"unchanged";
    std::string raw;
    std::list<NameToken> tokens;
    EXPECT_FALSE(names->ReadName(cut, out, false, true, false));
    EXPECT_EQ(out, L"unchanged");
    EXPECT_FALSE(names->GetRawRecord(cut, raw));
    EXPECT_TRUE(names->GetNameTokens(cut, tokens, false, false));
    EXPECT_TRUE(tokens.empty());

    EXPECT_TRUE(names->ReadName(open, out, false, true, false));
    EXPECT_EQ(out, L"AB");
    EXPECT_FALSE(names->GetRawRecord(open, raw));
    EXPECT_TRUE(names->ReadName(second, out, false, true, false));
    EXPECT_EQ(out, L"AB");
    EXPECT_TRUE(names->GetNameTokens(second, tokens, false, false));
    EXPECT_EQ(Texts(tokens), (std::vector<std::wstring>{L"AB:107"}));

    // A reference beyond the file has no name.
    EXPECT_FALSE(names->ReadName(0x7FFF0000u, out, false, false, false));
    EXPECT_TRUE(names->ReadName(good, out, false, false, false));
    EXPECT_EQ(out, L"Good");
}

TEST_F(NameFileTest, MissingNameFileIsError24) {
    EXPECT_FALSE(names->Open(kBase));
    EXPECT_FALSE(names->IsOpen());
    IErrorInfo* error = GetThreadErrorInfo();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->GetModuleId(), ModuleIds::MapDataset);
    EXPECT_EQ(error->GetErrorCode(), 24u);
    EXPECT_EQ(error->GetSeverity(), 2u);
    EXPECT_EQ(error->GetNumber(), 0xFFFFFFFFu);
    std::wstring out;
    EXPECT_FALSE(names->ReadName(0, out, false, false, false));
}

TEST_F(NameFileTest, CloseHandsTheFileBackToTheCache) {
    writer.Add({{"Good", 1}});
    Write();
    ASSERT_TRUE(names->Open(kBase));
    EXPECT_EQ(cache->RegisteredFileCount(), 1u);
    names->Close();
    EXPECT_FALSE(names->IsOpen());
    EXPECT_EQ(cache->RegisteredFileCount(), 0u);
}

TEST_F(NameFileTest, OpensFromTheMountedMapContainer) {
    const std::uint32_t ref = writer.Add({{"Hafenstra\xDF"
                                           "e/Harbour Road",
                                           2}});
    SfsContainerWriter container;
    container.Add(L"level0.nam", writer.Bytes());
    root.WriteHostFile(L"\\Storage Card\\Map\\map.map", container.Build().bytes);
    // Without the mount there is no plain file of that name.
    EXPECT_FALSE(names->Open(kBase));
    ASSERT_TRUE(GetMapSfsMount()->Mount(L"\\Storage Card\\Map\\map.map"));
    ASSERT_TRUE(names->Open(kBase));
    std::wstring out;
    EXPECT_TRUE(names->GetName(ref, out, true));
    EXPECT_EQ(out, L"Hafenstra\u00DFe");
    names->Close();
    EXPECT_TRUE(GetMapSfsMount()->UnmountAll());
}
