// The preferences view in the program, its panels recording fakes made through the
// registered services (and the real map and route-information panels where the section
// they share matters): entering opens the panel list, cancelling it goes back; the list's
// entries; the apply button by panel kind; the question before a changed panel is left;
// two panels of one section applied one after the other; requests that open one panel; the
// volume keys; skin and layout hints.

#include "ui/views/CPreferencesView.h"

#include "tests/support/ThreadedSuite.h"
#include "tests/support/ui/views/ProgramBed.h"
#include "ui/views/CMapPanel.h"
#include "ui/views/CMapView.h"
#include "ui/views/CRouteInfoPanel.h"
#include "ui/views/PreferencesServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using test_support::ProgramBed;
using test_support::PumpMessages;
using test_support::TextModule;

// What every fake panel did, as "layout: operation".
std::vector<std::string> calls;

// Converts character by character, which is right for the ASCII layout names and titles used here
// but would garble other text.
std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

// The calls of one panel, without its name.
std::vector<std::string> CallsOf(const std::wstring& layout) {
    // The colon and blank belong to the prefix, so one layout name cannot match as the beginning
    // of another. For mappanelt.ini, the entry "mappanelt.ini: Reload" yields "Reload".
    const std::string prefix = Narrow(layout) + ": ";
    std::vector<std::string> own;
    for (const std::string& call : calls)
        if (call.rfind(prefix, 0) == 0)
            own.push_back(call.substr(prefix.size()));
    return own;
}

// The calls of one panel but those of skin and layout.
std::vector<std::string> OperationsOf(const std::wstring& layout) {
    std::vector<std::string> own = CallsOf(layout);
    // Whole texts are compared, so the remaining calls keep their order and can be checked as one
    // exact sequence.
    std::erase_if(own, [](const std::string& call) {
        return call == "ApplySkinStyle" || call == "ReadLayout";
    });
    return own;
}

// One row (id 1200) named after the panel; a click on it reports a change.
class RecordingPanel : public CSettingsPanel {
public:
    // A title id of 0 marks the developer panel, whose title is fixed. The other titles stay empty
    // until SetResourceModule supplies a module, which is what the tests without a language
    // library see.
    RecordingPanel(const std::wstring& layout, ISettingsPanelOwner* owner, UINT titleId)
        : CSettingsPanel(layout, owner), titleId_(titleId), row_(L"row " + layout) {
        if (titleId_ == 0)
            title_ = L"developer";
    }
    // The controls must go here, because row_ is a member of this class and is already destroyed
    // when the base destructor runs.
    ~RecordingPanel() override { DestroyControls(); }

    // Recorded before the base class acts, so the entry precedes anything the base call may log.
    void Show(bool show) override {
        Record(show ? "Show" : "Hide");
        CSettingsPanel::Show(show);
    }
    void CreateControls() override { CreateRow(row_, 1200); }
    // Every command counts as a change, whatever its id. ReportChange is how the view learns of
    // it: IsChanged turns true and the apply button is enabled.
    void OnCommand(UINT id) override {
        Record("OnCommand " + std::to_string(id));
        ReportChange();
    }
    // Nothing is stored by the fakes. Tests on what reaches the document or the preferences file
    // register the real panels instead.
    void Apply() override { Record("Apply"); }
    void Discard() override { Record("Discard"); }
    void Reload() override { Record("Reload"); }
    void ApplySkinStyle() override {
        Record("ApplySkinStyle");
        CSettingsPanel::ApplySkinStyle();
    }
    void ReadLayout() override {
        Record("ReadLayout");
        CSettingsPanel::ReadLayout();
    }
    void OnKeyLouder() override { Record("OnKeyLouder"); }
    void OnKeyQuieter() override { Record("OnKeyQuieter"); }
    // Loads the title again for each module handed in, so a language change after the panels were
    // built still renames their list entries.
    void SetResourceModule(HINSTANCE module) override {
        resourceModule_ = module;
        title_ = titleId_ != 0 ? LoadText(titleId_) : L"developer";
    }
    // The single row is both first and last. The apply button is expected to name it as its
    // neighbour above.
    std::wstring GetFirstRowName() override { return row_.GetName(); }
    std::wstring GetLastRowName() override { return row_.GetName(); }
    void RefreshRows() override {}

private:
    // All panels write to the one shared log, which keeps the order of calls across panels as well
    // as within one.
    void Record(const std::string& what) { calls.push_back(Narrow(GetLayoutFile()) + ": " + what); }

    UINT titleId_;
    CLinkedButton row_;
};

// The panels in the view's order with their title texts.
struct Kind {
    const wchar_t* layout;
    UINT title;
};
// The index in this table is also the entry's value in the list, the position in GetPanels and the
// result of GetCurrent, so a reordering breaks the numbers written in the tests: 2 is the map
// panel, 3 route information, 4 signposts, 14 home. The developer panel has to stay last, since
// the tests without it use the first 18 rows.
const Kind kKinds[] = {
    {L"volumepanelt.ini", 88},        {L"mapselectpanelt.ini", 735},
    {L"mappanelt.ini", 90},           {L"routeinfopanelt.ini", 89},
    {L"signpostinfopanelt.ini", 333}, {L"lightsensorpanelt.ini", 773},
    {L"brightnesspanelt.ini", 774},   {L"calibrationpanelt.ini", 790},
    {L"automodepanelt.ini", 79},      {L"routingoptionspanelt.ini", 87},
    {L"routingpanelt.ini", 85},       {L"timezonepanelt.ini", 305},
    {L"formatpanelt.ini", 82},        {L"languagepanelt.ini", 789},
    {L"homepanelt.ini", 199},         {L"radiomutepanelt.ini", 776},
    {L"demopanelt.ini", 775},         {L"productinfopanelt.ini", 241},
    {L"developerpanelt.ini", 0},
};
// The volume panel's title is the product information's: a title says nothing of the kind.
const char* const kTexts =
    "88 Info\n735 Maps\n90 Map\n89 Route information\n333 Signposts\n773 Light sensor\n"
    "774 Brightness\n790 Calibration\n79 Map mode\n87 Routing options\n85 Routing\n"
    "305 Time zone\n82 Formats\n789 Language\n199 Home\n776 Radio\n775 Demo\n241 Info\n"
    "757 Settings\n";

// A copy of what one opening of the list was given. texts and values run in parallel by position,
// and shown is the position at which the list is to open.
struct ListShown {
    std::wstring title;
    std::vector<std::wstring> texts;
    std::vector<int> values;
    std::size_t shown;
};

// Fake panels for every kind; the list answers from a script (a cancel once it is empty).
class RecordingServices : public PreferencesServices {
public:
    RecordingServices() {
        for (const Kind& kind : kKinds) {
            // The factories run later, when the view builds its panels, so these locals are
            // captured by value.
            const std::wstring layout = kind.layout;
            const UINT title = kind.title;
            Register(layout, [layout, title](ISettingsPanelOwner* owner, CStrVanDoc&) {
                return std::make_unique<RecordingPanel>(layout, owner, title);
            });
        }
        // Becomes the registered services once all factories are in place; the destructor takes
        // the registration back so that no pointer to a destroyed object remains.
        Set(this);
    }
    ~RecordingServices() override { Set(nullptr); }

    INT_PTR ShowPanelList(CWnd*, const std::wstring& title,
                          const std::vector<PopupListItemPtr>& entries, std::size_t shown,
                          PopupListItemPtr& chosen) override {
        // Recorded before the script is consulted, so a cancelled list counts as shown too.
        ListShown list{title, {}, {}, shown};
        for (const PopupListItemPtr& entry : entries) {
            list.texts.push_back(entry->m_text);
            list.values.push_back(entry->m_value1);
        }
        lists.push_back(list);
        // An empty script ends the alternation of panel and list. With answers {4} the first list
        // opens panel 4, and the list after back is cancelled, which takes the view back to the
        // map.
        if (answers.empty())
            return IDCANCEL;
        const int position = answers.front();
        answers.pop_front();
        // A position of -1 returns OK with a null entry. One past the end of the list throws from
        // at() instead of reading beyond it.
        chosen =
            position >= 0 ? entries.at(static_cast<std::size_t>(position)) : PopupListItemPtr();
        return IDOK;
    }

    // Positions of the entries chosen with OK (-1: OK without an entry).
    std::deque<int> answers;
    std::vector<ListShown> lists;
};

// Stands in for the message box: each question is kept as text id and type, and the same answer is
// given until a test changes it. Without a change the answer is No.
class AnsweringShell : public IShellDialogs {
public:
    AnsweringShell() { IShellDialogs::Set(this); }
    ~AnsweringShell() override { IShellDialogs::Set(nullptr); }
    void CancelAllDialogs() override {}
    INT_PTR MessageBox(CWnd*, UINT textId, UINT type) override {
        questions.push_back(std::to_string(textId) + " type " + std::to_string(type));
        return answer;
    }
    INT_PTR answer = IDNO;
    std::vector<std::string> questions;
};

// An extra view on the document that collects the hints of its updates, by which the tests see
// whether an apply was announced.
class HintView : public CView {
public:
    void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(hint); }
    void OnDraw(CDC*) override {}
    std::vector<LPARAM> hints;
};

// The program on the map view, the preferences view reached from there.
class Screen {
public:
    // The log is global and building the bed may already have added to it, so it is emptied once
    // all members exist.
    Screen() {
        calls.clear();
        bed.Document()->AddView(&hints);
    }
    ~Screen() {
        // hints is destroyed before the bed, so it has to be detached here; otherwise the document
        // would keep a pointer to a destroyed view.
        bed.Document()->RemoveView(&hints);
        calls.clear();
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Shows the view, then runs what it posted (the list opens).
    CPreferencesView& Enter() {
        // The script must be filled before this, because the list opens in the pump below. If that
        // list is cancelled, the returned view has already been left again.
        bed.Frame()->ShowPreferencesView(false);
        view = dynamic_cast<CPreferencesView*>(bed.Frame()->GetActiveView());
        // A fatal assertion needs a function returning void, so a missing view is reported here
        // without ending the function.
        EXPECT_NE(view, nullptr);
        PumpMessages();
        return *view;
    }
    // Sent and not posted, so the handler has finished when this returns. It goes to the view
    // found by the last Enter, which must have run before.
    void Command(UINT id) { SendMessageW(view->m_hWnd, WM_COMMAND, id, 0); }
    bool OnMap() const { return bed.Frame()->GetActiveView()->IsKindOf(RUNTIME_CLASS(CMapView)); }

    // The bed is built first and destroyed last: services and shell are registered once the
    // program exists and unregistered while it is still there.
    ProgramBed bed;
    RecordingServices services;
    AnsweringShell shell;
    HintView hints;
    CPreferencesView* view = nullptr;
};

class CPreferencesViewTest : public ::testing::Test {};
// The document of the bed runs its power and light threads.
RUVATO_THREADED_SUITE(CPreferencesViewTest);

// Nothing is scripted, so both entries end in a cancelled list. That is enough to build and reload
// the panels, but none of them may be shown.
TEST_F(CPreferencesViewTest, EnteringOpensTheListAndCancellingItGoesBack) {
    struct Case {
        bool developer;
        std::size_t entries;
    };
    // The developer panel is the nineteenth row of kKinds and the one entry that depends on the
    // mode.
    for (const Case& c : {Case{false, 18}, Case{true, 19}}) {
        SCOPED_TRACE(c.developer ? "dvpmode on" : "dvpmode off");
        Screen screen;
        // Has to be set before the first Enter, which is when the view decides which panels to
        // build.
        screen.bed.Document()->strVan.developerMode = c.developer;
        CPreferencesView& view = screen.Enter();
        ASSERT_EQ(screen.services.lists.size(), 1u);
        // Refers into the vector of recorded lists. The second Enter adds an element and may move
        // the others, so this must not be used after it.
        const ListShown& list = screen.services.lists[0];
        ASSERT_EQ(list.values.size(), c.entries);
        for (std::size_t i = 0; i < c.entries; ++i)
            EXPECT_EQ(list.values[i], static_cast<int>(i));
        // No panel was open before, so the list starts at its first entry.
        EXPECT_EQ(list.shown, 0u);
        // Without a language library every title is empty but the developer panel's.
        EXPECT_EQ(list.texts.back(), c.developer ? L"developer" : L"");
        EXPECT_TRUE(screen.OnMap()) << "the list cancelled leaves through the back history";
        EXPECT_TRUE(screen.bed.Frame()->IsHistoryEmpty());
        for (std::size_t i = 0; i < c.entries; ++i) {
            const std::vector<std::string> own = CallsOf(kKinds[i].layout);
            EXPECT_EQ(std::count(own.begin(), own.end(), "Reload"), 1)
                << Narrow(kKinds[i].layout) << ": taken afresh";
            EXPECT_EQ(std::count(own.begin(), own.end(), "Show"), 0)
                << Narrow(kKinds[i].layout) << ": never shown";
        }
        EXPECT_EQ(view.GetPanels().size(), c.entries);

        // Once built, the panels stay: dvpmode changed later makes no developer panel.
        screen.bed.Document()->strVan.developerMode = !c.developer;
        TextModule texts(kTexts);
        view.OnLanguageChanged(texts.Handle());
        // Enters the same view a second time: the entry count stays that of the first entry, while
        // the titles now come from the texts.
        screen.Enter();
        ASSERT_EQ(screen.services.lists.size(), 2u);
        const ListShown& again = screen.services.lists[1];
        EXPECT_EQ(again.title, L"Settings");
        ASSERT_EQ(again.texts.size(), c.entries);
        // Entries 0 and 17 share this title because texts 88 and 241 are both "Info"; the next
        // test relies on that to tell panels apart by kind.
        EXPECT_EQ(again.texts[0], L"Info");
        EXPECT_EQ(again.texts[17], L"Info");
        EXPECT_EQ(again.texts[2], L"Map");
        EXPECT_TRUE(screen.OnMap());
    }
}

// Panels 0 and 17 have the same title, or an empty one without the library, yet 0 offers the apply
// button and 17 does not. A choice made by title would fail in both runs.
TEST_F(CPreferencesViewTest, TheApplyButtonFollowsThePanelNotItsTitle) {
    for (bool language : {false, true}) {
        SCOPED_TRACE(language ? "with the language library" : "without a language library");
        Screen screen;
        TextModule texts(kTexts);
        screen.services.answers = {0};
        CPreferencesView& view = screen.Enter();
        if (language)
            view.OnLanguageChanged(texts.Handle());
        ASSERT_FALSE(screen.OnMap());
        std::wstring before;
        for (int i = 0; i < 18; ++i) {
            SCOPED_TRACE(Narrow(kKinds[i].layout));
            // One answer per step: GoBack on an unchanged panel opens the list, which picks panel
            // i. With an empty script the list would be cancelled and the view left.
            screen.services.answers = {i};
            view.GoBack();
            ASSERT_EQ(view.GetCurrent(), i);
            // The map selection, calibration and product information panels show no apply button
            // at all; for the others it is visible but disabled.
            const bool offered = i != 1 && i != 7 && i != 17;
            EXPECT_EQ(view.GetApplyButton().IsWindowVisible(), offered);
            EXPECT_FALSE(view.GetApplyButton().IsWindowEnabled()) << "until the first change";
            EXPECT_EQ(view.GetApplyButton().GetNeighbour(CLinkedButton::kAbove),
                      std::wstring(L"row ") + kKinds[i].layout);
            // Compared with the panel's own title, which covers the empty titles of the first run
            // as well as the loaded ones.
            EXPECT_EQ(view.GetTitle().GetText(),
                      CString(view.GetPanels()[static_cast<std::size_t>(i)]->GetTitle().c_str()));
            // Only the shown panel's row takes part in the arrow keys.
            EXPECT_EQ(view.GetButtons().count(std::wstring(L"row ") + kKinds[i].layout), 1u);
            // At i = 0 there is no previous row. From then on the row of the panel just left must
            // be gone, or the arrow keys would lead to a hidden control.
            if (!before.empty()) {
                EXPECT_EQ(view.GetButtons().count(before), 0u);
            }
            before = std::wstring(L"row ") + kKinds[i].layout;
        }
        // Eighteen panels were left without a change, and none of them may raise the question.
        EXPECT_TRUE(screen.shell.questions.empty());
    }
}

// Each case changes the signpost panel, leaves by one of the two buttons and gives one answer. Yes
// applies and announces it with hint 5; the other answers discard silently. Back goes on to the
// list, mainmenu does not.
TEST_F(CPreferencesViewTest, AChangeThenBackAsksWhetherToApplyThenTheListOpens) {
    struct Case {
        const char* what;
        UINT leave; // back (2) or mainmenu (3)
        INT_PTR answer;
        std::string done;
        std::vector<LPARAM> hints;
        bool listAgain;
    };
    const Case cases[] = {
        {"back, No", 2, IDNO, "Discard", {}, true},
        {"back, Yes", 2, IDYES, "Apply", {5}, true},
        // A cancel from outside is no Yes.
        {"back, cancelled", 2, IDCANCEL, "Discard", {}, true},
        {"mainmenu, Yes", 3, IDYES, "Apply", {5}, false},
    };
    const std::wstring signposts = kKinds[4].layout;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen screen;
        // The single answer is spent on entry, so the list opened by back is cancelled and every
        // case ends on the map.
        screen.services.answers = {4};
        CPreferencesView& view = screen.Enter();
        screen.Command(1200);
        EXPECT_EQ(CallsOf(signposts).back(), "OnCommand 1200");
        EXPECT_TRUE(view.IsChanged());
        EXPECT_TRUE(view.GetApplyButton().IsWindowEnabled());

        // Emptied after the change so that the first call seen below is the first thing leaving
        // the panel does, and the hints are those of leaving alone.
        calls.clear();
        screen.hints.hints.clear();
        screen.shell.answer = c.answer;
        screen.Command(c.leave);
        EXPECT_EQ(screen.shell.questions, std::vector<std::string>{"771 type 4"});
        const std::vector<std::string> own = CallsOf(signposts);
        ASSERT_FALSE(own.empty());
        // The decision has to be carried out before anything else happens to the panel, such as
        // hiding it.
        EXPECT_EQ(own.front(), c.done);
        EXPECT_EQ(screen.hints.hints, c.hints);
        EXPECT_FALSE(view.IsChanged());
        EXPECT_EQ(screen.services.lists.size(), c.listAgain ? 2u : 1u);
        if (c.listAgain) {
            // The list opens at entry 4 because back came from that panel; an ordinary entry opens
            // it at 0.
            EXPECT_EQ(screen.services.lists.back().shown, 4u) << "on the page of the panel left";
        }
        EXPECT_TRUE(screen.OnMap());
    }
}

std::string Trim(const std::string& text) {
    // Text made up of blanks alone gives npos here and returns empty. The carriage return is in
    // the set because getline removes just the line feed.
    const auto first = text.find_first_not_of(" \t\r");
    const auto last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// Key to value of one section of the ini text.
std::map<std::string, std::string> IniSection(const std::string& text, const std::string& name) {
    // Keys ahead of the first section header belong to the section with the empty name. When a key
    // is repeated, its last value wins.
    std::map<std::string, std::string> values;
    std::istringstream lines(text);
    std::string line;
    std::string section;
    while (std::getline(lines, line)) {
        line = Trim(line);
        // The length leaves out both brackets: in "[Mapview]" the closing one is at 8, so 7
        // characters are taken from position 1.
        if (!line.empty() && line.front() == '[')
            section = line.substr(1, line.find(']') - 1);
        else if (const auto equals = line.find('='); equals != std::string::npos && section == name)
            values[Trim(line.substr(0, equals))] = Trim(line.substr(equals + 1));
    }
    return values;
}

// Both panels edit a copy of the same mapview section. If the second kept a copy made before the
// first was applied, its own apply would switch the street names on again.
TEST_F(CPreferencesViewTest, TheMapPanelThenTheRouteInformationPanelKeepBothChanges) {
    Screen screen;
    // Registering under a layout already in use replaces the fake. It must happen before Enter,
    // when the panels are built.
    screen.services.Register(L"mappanelt.ini", [](ISettingsPanelOwner* owner, CStrVanDoc& d) {
        return std::make_unique<CMapPanel>(owner, &d.mapview);
    });
    screen.services.Register(L"routeinfopanelt.ini", [](ISettingsPanelOwner* owner, CStrVanDoc& d) {
        return std::make_unique<CRouteInfoPanel>(owner, &d.mapview);
    });
    CStrVanDoc& document = *screen.bed.Document();
    // A click toggles the setting, so the steps below mean "off" only if both start out on.
    ASSERT_TRUE(document.mapview.showStreetNames);
    ASSERT_TRUE(document.mapview.showToolbar);
    screen.services.answers = {2};
    CPreferencesView& view = screen.Enter();
    screen.Command(1200); // street names off
    screen.Command(CPreferencesView::kApplyId);
    // The apply button announces the change with the same hint as a Yes to the question, and it
    // clears the pending change, so the following back asks nothing.
    EXPECT_EQ(screen.hints.hints, std::vector<LPARAM>{5});
    EXPECT_FALSE(view.IsChanged());

    screen.services.answers = {3};
    screen.Command(2);
    ASSERT_EQ(view.GetCurrent(), 3);
    screen.Command(1200); // toolbar off
    screen.Command(CPreferencesView::kApplyId);
    EXPECT_TRUE(screen.shell.questions.empty()) << "nothing was pending when back was pressed";

    EXPECT_FALSE(document.mapview.showStreetNames) << "the first apply was not written back";
    EXPECT_FALSE(document.mapview.showToolbar);
    // The whole section is compared, so a further key written to it would fail the test as well.
    const std::map<std::string, std::string> written{{"ShowStreetNames", "0"},
                                                     {"ShowToolbar", "0"}};
    EXPECT_EQ(IniSection(screen.bed.Root().ReadHostFile(L"\\Config\\prefs.ini"), "Mapview"),
              written);
}

// A request of 3 opens panel 1 and a purpose of 2 opens panel 14, both without showing the list.
// If the wanted panel does not exist, the view falls back to the list, which the empty script
// cancels.
TEST_F(CPreferencesViewTest, AMapRequestOrTheHomePurposeOpensItsPanelInsteadOfTheList) {
    struct Case {
        const char* what;
        int request;
        int purpose;
        bool registered;
        int panel; // -1: the list opens
        std::vector<std::string> calls;
        bool changed;
    };
    // The map request also sends the panel command 1200, which is what marks it changed. The home
    // panel counts as changed with no command at all, so there the view sets the mark itself.
    const Case cases[] = {
        {"map request", 3, 0, true, 1, {"Reload", "Show", "OnCommand 1200"}, true},
        {"home purpose", 0, 2, true, 14, {"Reload", "Show"}, true},
        {"map request without the panel", 3, 0, false, -1, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen screen;
        if (!c.registered)
            screen.services.Register(L"mapselectpanelt.ini", nullptr);
        CStrVanDoc& document = *screen.bed.Document();
        // Both are read on entry and so have to be set before Enter.
        document.mapDisplayRequest = c.request;
        document.destinationPurpose = c.purpose;
        CPreferencesView& view = screen.Enter();
        // Used up in every case, even without a panel to open; otherwise the next entry would be
        // diverted again.
        EXPECT_EQ(document.mapDisplayRequest, 0);
        if (c.panel < 0) {
            EXPECT_EQ(screen.services.lists.size(), 1u);
            EXPECT_TRUE(screen.OnMap());
            continue;
        }
        EXPECT_TRUE(screen.services.lists.empty());
        EXPECT_EQ(view.GetCurrent(), c.panel);
        // Checks the order too: the panel is reloaded, then shown, and receives the command last.
        EXPECT_EQ(OperationsOf(kKinds[c.panel].layout), c.calls);
        EXPECT_EQ(view.IsChanged(), c.changed);
    }
}

// The frame switches views directly here, bypassing back and mainmenu, so there is no moment to
// ask. The change must be dropped on the way out or it would surface at the next entry.
TEST_F(CPreferencesViewTest, AChangeLeftAnotherWayIsDroppedAndNotAskedAboutLater) {
    Screen screen;
    screen.services.answers = {4};
    CPreferencesView& view = screen.Enter();
    screen.Command(1200);
    ASSERT_TRUE(view.IsChanged());
    calls.clear();
    screen.bed.Frame()->ShowMapView(false, true); // a hardware key, say
    // The exact sequence: the panel is hidden first and its change discarded afterwards.
    EXPECT_EQ(CallsOf(kKinds[4].layout), (std::vector<std::string>{"Hide", "Discard"}));
    EXPECT_FALSE(view.IsChanged());
    screen.Enter();
    EXPECT_TRUE(screen.shell.questions.empty());
    EXPECT_EQ(screen.services.lists.size(), 2u);
    // Opened at 0 and not at the signpost entry, since the panel was not left by the back button.
    EXPECT_EQ(screen.services.lists.back().shown, 0u);
}

// There is no pump between the two switches, so the request to open the list is still waiting when
// the map appears. The pump then delivers it to a view already left, which must ignore it.
TEST_F(CPreferencesViewTest, LeftBeforeItsListOpensTheViewOpensNone) {
    Screen screen;
    screen.bed.Frame()->ShowPreferencesView(false);
    screen.bed.Frame()->ShowMapView(false, true);
    PumpMessages();
    EXPECT_TRUE(screen.services.lists.empty());
    EXPECT_TRUE(screen.OnMap());
}

// A click alters the panel's copy while the document keeps its value until an apply. No therefore
// has to refresh the copy, or the unwanted change would still be in the panel later.
TEST_F(CPreferencesViewTest, NoTakesTheRealPanelsCopyFromTheDocumentAgainAndWritesNothing) {
    Screen screen;
    screen.services.Register(L"mappanelt.ini", [](ISettingsPanelOwner* owner, CStrVanDoc& d) {
        return std::make_unique<CMapPanel>(owner, &d.mapview);
    });
    CStrVanDoc& document = *screen.bed.Document();
    // Read before the view is entered, so a write on entering, changing or leaving would all show
    // up in the final comparison.
    const std::string before = screen.bed.Root().ReadHostFile(L"\\Config\\prefs.ini");
    screen.services.answers = {2};
    CPreferencesView& view = screen.Enter();
    // The view owns the panel and keeps its panels after being left, so the pointer can still be
    // used below, when the map is showing again.
    auto* panel = dynamic_cast<CMapPanel*>(view.GetPanels()[2].get());
    ASSERT_NE(panel, nullptr);
    screen.Command(1200);
    ASSERT_FALSE(panel->GetCopy().showStreetNames);
    screen.shell.answer = IDNO;
    screen.Command(2);
    EXPECT_EQ(screen.shell.questions, std::vector<std::string>{"771 type 4"});
    EXPECT_TRUE(panel->GetCopy().showStreetNames);
    EXPECT_TRUE(document.mapview.showStreetNames);
    EXPECT_EQ(screen.bed.Root().ReadHostFile(L"\\Config\\prefs.ini"), before);
}

TEST_F(CPreferencesViewTest, TheVolumeKeysTurnTheVolumeAndReachOnlyTheShownPanel) {
    Screen screen;
    CStrVanDoc& document = *screen.bed.Document();
    ASSERT_TRUE(document.SetVolume(50));
    screen.services.answers = {0};
    CPreferencesView& view = screen.Enter();
    calls.clear();
    view.OnHotKeyLouder();
    view.OnHotKeyQuieter();
    view.OnHotKeyQuieter();
    // One step up and two down: 50, 60, 50, 40. The fake panel merely records the keys, so the
    // volume was changed elsewhere than in the panel.
    EXPECT_EQ(document.volume.volume, 40);
    EXPECT_EQ(CallsOf(kKinds[0].layout),
              (std::vector<std::string>{"OnKeyLouder", "OnKeyQuieter", "OnKeyQuieter"}));
    // The list cancelled: the view is left, its panel hidden.
    screen.Command(2);
    // The panel is unchanged and the script empty, so back leads through a cancelled list to the
    // map without a question.
    ASSERT_TRUE(screen.OnMap());
    calls.clear();
    // The key is handed to the view although it is no longer active, and the hidden panel must not
    // hear of it.
    view.OnHotKeyLouder();
    EXPECT_TRUE(CallsOf(kKinds[0].layout).empty());
}

// With no answer scripted the view has been left again before the hints are sent, so they must
// reach panels that were never shown.
TEST_F(CPreferencesViewTest, SkinAndLayoutHintsReachEveryPanel) {
    Screen screen;
    CPreferencesView& view = screen.Enter();
    struct Case {
        LPARAM hint;
        std::string call;
    };
    for (const Case& c : {Case{1, "ApplySkinStyle"}, Case{2, "ReadLayout"}}) {
        calls.clear();
        // A null sender excludes no view from the update, so the view under test gets the hint as
        // well.
        screen.bed.Document()->UpdateAllViews(nullptr, c.hint);
        // Each log is compared whole: a panel must get exactly the one call that fits the hint,
        // once, and not the other.
        for (std::size_t i = 0; i < view.GetPanels().size(); ++i)
            EXPECT_EQ(CallsOf(kKinds[i].layout), std::vector<std::string>{c.call})
                << "hint " << c.hint << " " << Narrow(kKinds[i].layout);
    }
}

} // namespace
