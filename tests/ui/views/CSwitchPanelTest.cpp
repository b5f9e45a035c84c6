// The switch panels: each row flips one field of its panel's working copy, and applying
// writes that key alone; a row flipped back writes nothing; the map panel's row order; value
// texts cut to their room.

#include "ui/views/CFormatPanel.h"
#include "ui/views/CMapPanel.h"
#include "ui/views/CRadioMutePanel.h"
#include "ui/views/CRouteInfoPanel.h"
#include "ui/views/CRoutingPanel.h"
#include "ui/views/CSignPostInfoPanel.h"

#include "framework/config/CProfileManager.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/ui/controls/ControlHost.h"
#include "tests/support/ui/views/ProgramBed.h"
#include "tests/support/ui/views/RecordingPanelOwner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using test_support::ProgramBed;
using test_support::RecordingPanelOwner;
using test_support::TextModule;

// The program's own path of the settings file. The tests pass it to bed_.Root(), which reads the
// file or gives its place on the host.
const std::wstring kPrefs = L"\\Config\\prefs.ini";

// Records the update hints the document sends.
class HintView : public CView {
public:
    void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(hint); }
    void OnDraw(CDC*) override {}
    std::vector<LPARAM> hints;
};

// Titles, labels and most value texts expected below come from these numbered lines, such as 30
// for the clock row's label. The texts 24h, 12h, km and mls are not listed, so the format panel
// does not get them from this module.
const char* const kTexts = "30 Clock\n59 Distance\n66 Toolbar\n69 Street names\n76 Drive over\n"
                           "82 Formats\n85 Routing\n89 Route information\n90 Map\n"
                           "333 Signposts\n334 Signpost information\n734 To destination\n"
                           "740 Streets\n776 Radio\n806 Points of interest\n808 Mute radio\n"
                           "46 Yes\n47 No\n48 Shown\n49 Hidden\n";

// (section, key) to value of the ini text.
using IniValues = std::map<std::pair<std::string, std::string>, std::string>;

// Carriage returns count as blanks here because std::getline splits at the newline alone and
// leaves them on lines ending in CR LF. A text of nothing but blanks gives an empty string, and
// blanks inside the text stay.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    const auto last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// Comparing the parsed maps instead of the raw text makes the order of keys and the spacing
// irrelevant. A repeated key keeps its last value, a key before any header goes under an empty
// section name, and a line with neither header nor equals sign is skipped.
IniValues ParseIni(const std::string& text) {
    IniValues values;
    std::istringstream lines(text);
    std::string line;
    std::string section;
    while (std::getline(lines, line)) {
        line = Trim(line);
        // For "[format]" the closing bracket is at index 7, so six characters are taken from index
        // 1, giving "format".
        if (!line.empty() && line.front() == '[')
            section = line.substr(1, line.find(']') - 1);
        else if (const auto equals = line.find('='); equals != std::string::npos)
            values[{section, Trim(line.substr(0, equals))}] = Trim(line.substr(equals + 1));
    }
    return values;
}

using PanelFactory =
    std::function<std::unique_ptr<CSettingsPanel>(RecordingPanelOwner*, CStrVanDoc&)>;

// Takes a pointer to member, so the case table can name a section before any document is at hand.
// The panel gets the address of the section inside the document, which therefore has to outlive
// the panel.
template <class Panel, class Section> PanelFactory Make(Section CStrVanDoc::*section) {
    return [section](RecordingPanelOwner* owner, CStrVanDoc& document) {
        return std::make_unique<Panel>(owner, &(document.*section));
    };
}

// Gives null both when no row has the name and when the row found is not a split button, so
// callers assert on the result before using it. The row still belongs to the panel.
CSplitButton* Row(const CSettingsPanel& panel, const std::wstring& name) {
    for (CLinkedButton* row : panel.GetRows())
        if (row->GetName() == name)
            return dynamic_cast<CSplitButton*>(row);
    return nullptr;
}

class CSwitchPanelTest : public ::testing::Test {
protected:
    ProgramBed bed_;
    // Has to be declared before owner_, which is constructed with its address.
    test_support::RecordingParent window_;
    RecordingPanelOwner owner_{&window_};
};
// The document of the bed runs its power and light threads.
RUVATO_THREADED_SUITE(CSwitchPanelTest);

// Each case compares the settings file at three moments: before the panel is made, after the flip
// and after Apply. The starting value is read from the row instead of being assumed, so the test
// holds whatever the defaults are.
TEST_F(CSwitchPanelTest, EachRowFlipsOneFieldAndApplyingWritesThatKeyAlone) {
    struct Case {
        const char* panel;
        PanelFactory make;
        std::wstring title;
        UINT id;
        std::wstring row;
        std::wstring label;
        std::string section;
        std::string key;
        std::wstring onText;
        std::wstring offText;
    };
    // Ids are unique within a panel only: 1200 is the clock in one and the street names in
    // another. Section and key must match the file's letter case, because the map lookup below is
    // case sensitive.
    const std::vector<Case> cases{
        {"format", Make<CFormatPanel>(&CStrVanDoc::format), L"Formats", 1200, L"clock", L"Clock",
         "format", "24hours", L"24h", L"12h"},
        {"format", Make<CFormatPanel>(&CStrVanDoc::format), L"Formats", 1201, L"distance",
         L"Distance", "format", "meters", L"km", L"mls"},
        {"map", Make<CMapPanel>(&CStrVanDoc::mapview), L"Map", 1201, L"pois", L"Points of interest",
         "Mapview", "ShowPOIs", L"Shown", L"Hidden"},
        {"map", Make<CMapPanel>(&CStrVanDoc::mapview), L"Map", 1200, L"streetnames",
         L"Street names", "Mapview", "ShowStreetNames", L"Shown", L"Hidden"},
        {"route info", Make<CRouteInfoPanel>(&CStrVanDoc::mapview), L"Route information", 1200,
         L"gpstoolbar", L"Toolbar", "Mapview", "ShowToolbar", L"Shown", L"Hidden"},
        {"route info", Make<CRouteInfoPanel>(&CStrVanDoc::mapview), L"Route information", 1201,
         L"disttodest", L"To destination", "Mapview", "DistToNextDest", L"Shown", L"Hidden"},
        {"route info", Make<CRouteInfoPanel>(&CStrVanDoc::mapview), L"Route information", 1202,
         L"tofromstreet", L"Streets", "Mapview", "ShowToFromStreet", L"Shown", L"Hidden"},
        {"radio mute", Make<CRadioMutePanel>(&CStrVanDoc::radioMute), L"Radio", 1200,
         L"radiomute_button", L"Mute radio", "radiomute", "radiomute", L"Yes", L"No"},
        {"routing", Make<CRoutingPanel>(&CStrVanDoc::routing), L"Routing", 1200, L"driveover",
         L"Drive over", "routing", "driveover", L"Yes", L"No"},
        {"signpost", Make<CSignPostInfoPanel>(&CStrVanDoc::signpostInfo), L"Signposts", 1200,
         L"show", L"Signpost information", "signpostinfo", "ShowSignPostInfo", L"Shown", L"Hidden"},
    };
    // Declared outside the loop so that the handle stays valid for the panels of all cases.
    TextModule texts(kTexts);
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.panel) + " " + test.key);
        owner_.changes.clear();
        // Read anew for each case, since the cases share one file and the Apply of the case before
        // has already changed it.
        const IniValues before = ParseIni(bed_.Root().ReadHostFile(kPrefs));
        std::unique_ptr<CSettingsPanel> panel = test.make(&owner_, *bed_.Document());
        panel->SetResourceModule(texts.Handle());
        EXPECT_EQ(panel->GetTitle(), test.title);
        panel->Show(true);
        CSplitButton* row = Row(*panel, test.row);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetDlgCtrlID(), static_cast<int>(test.id));
        EXPECT_EQ(row->GetSplitLabel(), test.label);
        const std::wstring shown = row->GetValue();

        panel->OnCommand(test.id);
        // Exactly one report, with true, is expected for one flip. The list was cleared above
        // because owner_ serves all cases.
        EXPECT_EQ(owner_.changes, std::vector<bool>{true});
        EXPECT_NE(row->GetValue(), shown);
        EXPECT_EQ(ParseIni(bed_.Root().ReadHostFile(kPrefs)), before) << "written before Apply";
        panel->Apply();

        IniValues after = ParseIni(bed_.Root().ReadHostFile(kPrefs));
        const auto key = std::make_pair(test.section, test.key);
        // Checked in the new file only: the key may be absent from the earlier one, as long as
        // Apply puts it there.
        ASSERT_EQ(after.count(key), 1u);
        const std::string written = after[key];
        EXPECT_TRUE(written == "0" || written == "1") << written;
        // The written value decides which text must show now, and the opposite one must have shown
        // before. If 24hours is written as 1, the row has to read 24h now and 12h earlier.
        EXPECT_EQ(row->GetValue(), written == "1" ? test.onText : test.offText);
        EXPECT_EQ(shown, written == "1" ? test.offText : test.onText);
        // The flipped key is taken out of both maps, so the comparison catches any other key that
        // was added, lost or altered. Erasing a key that is not there does no harm.
        after.erase(key);
        IniValues rest = before;
        rest.erase(key);
        EXPECT_EQ(after, rest) << "only the flipped key changes";
    }
}

// Two flips bring the working copy back to its start, so Apply has nothing to write, yet the
// document must still notify its views. The missing file makes an unwanted write visible.
TEST_F(CSwitchPanelTest, ARowFlippedTwiceWritesNothingAndHintFiveStillFollows) {
    HintView view;
    CStrVanDoc& document = *bed_.Document();
    document.AddView(&view);
    CRouteInfoPanel panel(&owner_, &document.mapview);
    panel.Show(true);
    panel.OnCommand(1201);
    panel.OnCommand(1201);
    panel.OnCommand(1209); // no row of this panel: reported all the same, changes nothing
    EXPECT_EQ(owner_.changes, (std::vector<bool>{true, true, true}));

    // A key written but not flushed yet, and the file gone: a flush would write it again.
    CProfileManager::GetInstance()->WriteString(document.mapview.GetPath(), L"Other", L"pending",
                                                L"1");
    // An assertion, because the later check that the file is absent would prove nothing if it had
    // not existed and been deleted here.
    ASSERT_EQ(std::remove(bed_.Root().HostPath(kPrefs).c_str()), 0);
    view.hints.clear();
    // What the view does after every apply.
    panel.Apply();
    // Must send exactly one hint although no setting differs. The pending key must stay unflushed
    // too, since a flush would bring the file back.
    document.ApplySettingsAndNotify();
    EXPECT_FALSE(bed_.Root().HostFileExists(kPrefs));
    EXPECT_EQ(view.hints, std::vector<LPARAM>{5});
    // The view is a local object while the document lives on in the fixture, so it has to be
    // unregistered before it goes out of scope.
    document.RemoveView(&view);
}

// The rows follow their order of creation and not their ids, as 1201 comes before 1200. The first
// and last row names must agree with that order, and in a panel with a single row both are the
// same.
TEST_F(CSwitchPanelTest, TheMapPanelCreatesPoisBeforeStreetNames) {
    CMapPanel panel(&owner_, &bed_.Document()->mapview);
    panel.Show(true);
    std::vector<std::pair<std::wstring, int>> rows;
    for (CLinkedButton* row : panel.GetRows())
        rows.emplace_back(row->GetName(), row->GetDlgCtrlID());
    EXPECT_EQ(rows,
              (std::vector<std::pair<std::wstring, int>>{{L"pois", 1201}, {L"streetnames", 1200}}));
    EXPECT_EQ(panel.GetFirstRowName(), L"pois");
    EXPECT_EQ(panel.GetLastRowName(), L"streetnames");
    CSignPostInfoPanel single(&owner_, &bed_.Document()->signpostInfo);
    EXPECT_EQ(single.GetFirstRowName(), L"show");
    EXPECT_EQ(single.GetLastRowName(), L"show");
}

// "Displayed on the map" keeps its first nine characters, while "Invisible" has exactly nine and
// stays whole. The label has 40 characters and is shown in full, which proves that the limit
// applies to values alone.
TEST_F(CSwitchPanelTest, ValueTextsAreCutAtNineCharactersLabelsAreNot) {
    TextModule texts("806 Points of interest along the whole route\n"
                     "48 Displayed on the map\n49 Invisible\n");
    CMapPanel panel(&owner_, &bed_.Document()->mapview);
    panel.SetResourceModule(texts.Handle());
    panel.Show(true);
    CSplitButton* pois = Row(panel, L"pois");
    ASSERT_NE(pois, nullptr);
    EXPECT_EQ(pois->GetSplitLabel(), L"Points of interest along the whole route");
    EXPECT_EQ(pois->GetValue(), L"Displayed");
    panel.OnCommand(1201);
    EXPECT_EQ(pois->GetValue(), L"Invisible");
}

} // namespace
