/*
 * Writes small map folders and container files into a temporary device root, loads them with
 * LoadRouteData and checks the result, the error code left for the thread and the sections in the
 * graph. The cases start from the one-section grid of GridSection and change single settings or
 * files, so that a failure points to one cause. Tests that load hold a BudgetGuard, because the
 * cache budget is shared by the process and decides how a section is read. The rules for file
 * names, cache budgets and section shares are tested by direct calls, without any map files.
 */
#include "routing/RouteDataLoader.h"

#include "framework/core/ErrorInfo.h"
#include "routing/LoadedRoutePageFile.h"
#include "routing/RouteCacheBudget.h"
#include "routing/RoutingErrors.h"
#include "routing/RoutingGraph.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/routing/TextNetwork.h"
#include "tools/writers/framework/IniTextWriter.h"
#include "tools/writers/framework/SfsContainerWriter.h"
#include "tools/writers/routing/RouteDataWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tests spell out paths such as \Maps\Town\Route.rd in full, so a change of this folder has to
// be made in those literals too.
const wchar_t* const kFolder = L"\\Maps\\Town";

// Keeps the process-wide cache budget fixed while a test runs.
struct BudgetGuard {
    // The member initializer reads the old budget before the body sets 2048. The destructor can
    // therefore restore it, also when a failed ASSERT leaves the test early.
    BudgetGuard() : previous(RouteCacheBudget()) { SetRouteCacheBudget(2048); }
    ~BudgetGuard() { SetRouteCacheBudget(previous); }
    std::uint32_t previous;
};

// Four crossings joined in a ring, laid out in pages of 256 bytes. Callers get their own copy and
// may replace its files.
RouteDataWriter::Section GridSection() {
    RouteDataWriter::Section section;
    section.files = LayOutRouteSection(ParseTextNetwork("a---b\n|   |\nc---d\n").network, {256});
    return section;
}

// Gives 0 when the thread has no error record, so a missing report shows up as a wrong code and
// not as a null access.
std::uint32_t LastErrorCode() {
    IErrorInfo* error = GetThreadErrorInfo();
    return error != nullptr ? error->GetErrorCode() : 0;
}

// Takes out the first match of the line and the two characters after it: "Format=0" removes 10
// characters. The line must be given without its line end. Text that does not contain it comes
// back unchanged.
std::string Without(const std::string& text, const std::string& line) {
    std::string out = text;
    // find() with an empty string answers 0, and the erase below would then cut two characters off
    // the start of the text.
    const std::size_t at = line.empty() ? std::string::npos : out.find(line);
    if (at != std::string::npos) {
        out.erase(at, line.size() + 2); // with its CR LF
    }
    return out;
}

} // namespace

// Each case gets a new device root and graph. Code 0 means the load must succeed; any other code
// must come with a failed load and a report of module 13 and severity 2.
TEST(RouteDataLoaderTest, SettingsErrorsGiveTheirCodes) {
    BudgetGuard budget;
    struct Case {
        const char* what;
        std::vector<std::pair<std::wstring, std::wstring>> general; // keys set on top
        std::wstring sectionName;                                   // "" keeps Net0.dat
        std::string removeLine;                                     // a line taken out
        std::uint32_t code;                                         // 0: loads
    };
    // A section name may go down into a sub-folder, but a name that leaves the folder, starts at
    // the root or names a drive gives 40. An index name that leaves the folder gives 9, the same
    // code as an object index that is missing.
    const Case cases[] = {
        {"good settings", {}, L"", "", 0},
        {"no Format", {}, L"", "Format=0", 12},
        {"Format 1", {{L"Format", L"1"}}, L"", "", 12},
        {"no sections", {{L"Maps", L"0"}}, L"", "", 33},
        {"four sections", {{L"Maps", L"4"}}, L"", "", 33},
        {"missing object index", {{L"O2SFsr", L"O2S.idx"}}, L"", "", 9},
        {"missing segment index", {{L"S2OFsr", L"S2O.idx"}}, L"", "", 10},
        {"missing page file", {}, L"None.dat", "", 8},
        {"no page file named", {}, L"", "Name=Net0.dat", 8},
        {"a name in a sub-folder stays inside the map folder", {}, L"Sub\\Net0.dat", "", 0},
        {"a name leaving the folder", {}, L"..\\Other\\Net0.dat", "", 40},
        {"an absolute name", {}, L"\\Maps\\Town\\Net0.dat", "", 40},
        {"a drive name", {}, L"C:Net0.dat", "", 40},
        {"an index leaving the folder", {{L"O2SFsr", L"Sub\\..\\..\\O2S.idx"}}, L"", "", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDeviceRoot root;
        RouteDataWriter writer;
        RouteDataWriter::Section section = GridSection();
        writer.AddSection(section);
        writer.WriteTo(root, kFolder);
        // Written for all cases, though it is the sub-folder case that reads them. No index file
        // is put there, and the section still has to load.
        root.WriteHostFile(L"\\Maps\\Town\\Sub\\Net0.dat", section.files.expandedPages);
        root.WriteHostFile(L"\\Maps\\Town\\Sub\\Net0.sep", section.files.sep);
        IniTextWriter settings = writer.Settings();
        for (const auto& [key, value] : c.general) {
            settings.Set(L"General", key, value);
        }
        if (!c.sectionName.empty()) {
            settings.Set(L"Map 0", L"Name", c.sectionName);
        }
        // Replaces the settings that WriteTo put there, after the keys have been set and the line
        // removed.
        root.WriteHostFile(L"\\Maps\\Town\\Route.rd", Without(settings.Text(), c.removeLine));
        // The error record belongs to the thread and outlives a case. "no Format" and "Format 1"
        // both expect 12, so without this the second could pass on the report of the first.
        ReportModuleError(0, 0, 0, L"", L"", 0); // a record to be replaced
        RoutingGraph graph;
        const bool loaded = LoadRouteData(graph, L"\\Maps\\Town\\Route.rd");
        EXPECT_EQ(loaded, c.code == 0);
        if (c.code != 0) {
            ASSERT_NE(GetThreadErrorInfo(), nullptr);
            EXPECT_EQ(GetThreadErrorInfo()->GetModuleId(), 13u);
            EXPECT_EQ(GetThreadErrorInfo()->GetSeverity(), 2u);
            EXPECT_EQ(LastErrorCode(), c.code);
        } else {
            EXPECT_EQ(graph.GetSectionCount(), 1u);
            // A load that returns true does not yet show that the pages can be read. Opening the
            // crossing at the first record does.
            CrossingPtr crossing = graph.OpenCrossing(CrossingRef::At(RecordPos{0, 0}, 0));
            ASSERT_TRUE(crossing);
            EXPECT_TRUE(crossing->IsValid());
        }
    }
}

TEST(RouteDataLoaderTest, CrossingToStreetFileWithAReducedTreeFailsWithoutReport) {
    BudgetGuard budget;
    TempDeviceRoot root;
    RouteDataWriter writer;
    writer.AddSection(GridSection());
    writer.SetC2vov(L"C2VOV", {{RecordPos{0, 0}, RecordPos::None()}});
    writer.Set(L"Reduced VOV tree", L"1");
    writer.WriteTo(root, kFolder);
    // The planted code 1234 must survive the failed load, since a report from the loader would
    // have put its own code in its place.
    ReportModuleError(99, 1234, 1, L"", L"", 0);
    RoutingGraph graph;
    EXPECT_FALSE(LoadRouteData(graph, L"\\Maps\\Town\\Route.rd"));
    EXPECT_EQ(LastErrorCode(), 1234u) << "no report";
}

TEST(RouteDataLoaderTest, ContainerMapsNeedVersionFive) {
    BudgetGuard budget;
    struct Case {
        const char* what;
        std::string version; // empty: no MapInfo.txt
        bool withSettings;
        std::uint32_t code;
    };
    // The version needs a major number of at least 5 and a point: "5" alone is refused with 15
    // just like "4.9". A missing MapInfo.txt and missing settings share code 7.
    const Case cases[] = {
        {"version 5.0", "5.0", true, 0},  {"version 5.2.11", "5.2.11", true, 0},
        {"version 4.9", "4.9", true, 15}, {"version 5 without a point", "5", true, 15},
        {"no MapInfo.txt", "", true, 7},  {"no settings file", "5.1", false, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDeviceRoot root;
        RouteDataWriter writer;
        const RouteDataWriter::Section section = GridSection();
        writer.AddSection(section);
        SfsContainerWriter container;
        // Copies the characters only, so no terminating zero gets into the container entry.
        auto bytes = [](const std::string& s) {
            return std::vector<std::uint8_t>(s.begin(), s.end());
        };
        if (!c.version.empty()) {
            container.Add(L"MapInfo.txt", bytes("[VOVImport]\r\nVersion=" + c.version + "\r\n"));
        }
        if (c.withSettings) {
            container.Add(L"Route.rd", bytes(writer.Settings().Text()));
        }
        container.Add(L"Net0.dat", section.files.expandedPages);
        container.Add(L"Net0.sep", section.files.sep);
        container.Add(L"Net0.idx", section.files.index);
        root.WriteHostFile(L"\\Maps\\Town.map", container.Build().bytes);
        RoutingGraph graph;
        // The file was written as Town.map, so the load must not depend on the case of the
        // letters.
        const bool loaded = LoadRouteData(graph, L"\\Maps\\Town.MAP");
        EXPECT_EQ(loaded, c.code == 0);
        if (c.code != 0) {
            EXPECT_EQ(LastErrorCode(), c.code);
            // After a failed load there is no section to look at, so the checks below are for the
            // good versions.
            continue;
        }
        ASSERT_EQ(graph.GetSectionCount(), 1u);
        CrossingPtr crossing = graph.OpenCrossing(CrossingRef::At(RecordPos{0, 0}, 0));
        ASSERT_TRUE(crossing && crossing->IsValid());
        EXPECT_NE(graph.SectionFile(0)->IndexTree(), nullptr) << "read from the container";
    }
    RoutingGraph graph;
    EXPECT_FALSE(LoadRouteData(graph, L"\\Maps\\None.map")) << "a missing container";
}

TEST(RouteDataLoaderTest, FileNamesStayInsideTheMapFolder) {
    struct Case {
        std::wstring name;
        bool accepted;
    };
    // A part that is exactly ".." is refused even where the path would stay inside, as in Sub\..,
    // while dots within a name, as in a..b.dat, are fine. Both slashes count as separators. No
    // files are made, so the name alone decides.
    const Case cases[] = {
        {L"Net0.dat", true},
        {L"Sub\\Net0.dat", true},
        {L"Sub/Net0.dat", true},
        {L"a..b.dat", true},
        {L"", false},
        {L"..", false},
        {L"..\\x.dat", false},
        {L"Sub/../x.dat", false},
        {L"\\x.dat", false},
        {L"/x.dat", false},
        {L"C:\\x.dat", false},
        {L"Sub\\..", false},
    };
    for (const Case& c : cases) {
        std::wstring out;
        EXPECT_EQ(ResolveMapFileName(L"\\Maps\\Town", c.name, out), c.accepted)
            << std::string(c.name.begin(), c.name.end());
        if (c.accepted) {
            // The name is appended as it was given: the forward slash of Sub/Net0.dat stays in the
            // result.
            EXPECT_EQ(out, L"\\Maps\\Town\\" + c.name);
        }
    }
}

TEST(RouteDataLoaderTest, CacheBudgetAndSectionShares) {
    struct Budget {
        std::uint64_t freeBytes;
        std::uint32_t percent;
        std::uint32_t kilobytes;
    };
    // The budget is the percentage of the free bytes in kilobytes, held between 1536 and 4096. 40
    // % of 2 MB is 819 and rises to 1536, 40 % of 20 MB is 8192 and falls to 4096, and 30 % of 10
    // MB gives 3072 unchanged.
    for (const Budget& b : {Budget{2u << 20, 40, 1536}, Budget{20u << 20, 40, 4096},
                            Budget{10u << 20, 30, 3072}, Budget{0, 40, 1536}}) {
        // The other argument is four times as large, so using it would show: 30 % of 40 MB would
        // end at the limit of 4096 and not at 3072.
        EXPECT_EQ(ComputeCacheBudget(b.freeBytes, b.freeBytes * 4, b.percent), b.kilobytes);
        EXPECT_EQ(ComputeCacheBudget(b.freeBytes * 4, b.freeBytes, b.percent), b.kilobytes)
            << "the smaller of physical and virtual memory counts";
    }
    struct Share {
        bool lower;
        bool reuse;
        std::uint32_t shares[3];
    };
    // Of 2000, the three sections get 15, 10 and 75 % with neither flag set, 40, 50 and 10 % with
    // the first flag whatever the second says, and 40, 30 and 30 % with the second alone. Each row
    // adds up to the full 2000.
    for (const Share& s :
         {Share{false, false, {300, 200, 1500}}, Share{true, false, {800, 1000, 200}},
          Share{true, true, {800, 1000, 200}}, Share{false, true, {800, 600, 600}}}) {
        for (std::uint16_t i = 0; i < 3; ++i) {
            EXPECT_EQ(SectionShare(2000, i, s.lower, s.reuse), s.shares[i]);
        }
    }
}

// One graph goes through all three loads, so the test sees how a later load, good or failed,
// treats the section of the one before.
TEST(RouteDataLoaderTest, SmallSectionsAreHeldWholeAndReloadingReplacesThem) {
    BudgetGuard budget;
    TempDeviceRoot root;
    RouteDataWriter writer;
    RouteDataWriter::Section section = GridSection();
    // One page of 4 KB: more than a budget of 1 KB gives the section.
    section.files = LayOutRouteSection(ParseTextNetwork("a---b\n|   |\nc---d\n").network, {4096});
    writer.AddSection(section);
    writer.WriteTo(root, kFolder);
    RoutingGraph graph;
    ASSERT_TRUE(LoadRouteData(graph, L"\\Maps\\Town\\Route.rd"));
    // The type of the page file tells how the section is read. The guard's 2048 KB have room for
    // the single page, so the file is held in memory.
    EXPECT_NE(dynamic_cast<LoadedRoutePageFile*>(graph.SectionFile(0)), nullptr);
    // A budget too small for the file: the section is read page by page.
    SetRouteCacheBudget(1);
    ASSERT_TRUE(LoadRouteData(graph, L"\\Maps\\Town\\Route.rd"));
    EXPECT_EQ(dynamic_cast<LoadedRoutePageFile*>(graph.SectionFile(0)), nullptr);
    // The cast above also gives null when there is no section at all, so this check is needed to
    // show that a page file of another type is there.
    ASSERT_NE(graph.SectionFile(0), nullptr);
    // A failed reload leaves no section behind.
    EXPECT_FALSE(LoadRouteData(graph, L"\\Maps\\Town\\None.rd"));
    EXPECT_EQ(graph.GetSectionCount(), 0u);
    // Reading the missing settings wrote nothing into the map folder.
    EXPECT_FALSE(root.HostFileExists(L"\\Maps\\Town\\None.rd"));
    // With no sections left, opening a crossing gives an empty pointer.
    EXPECT_FALSE(graph.OpenCrossing(CrossingRef::At(RecordPos{0, 0}, 0)));
}
