// The demonstration panel on a [demomode] of its own file: "show" starts the demonstration,
// first asking 771 about a change not applied (Yes stores it and sets the map view's timer,
// No drops it); applying always sets the timer to the stored value.

#include "ui/views/CDemoPanel.h"

#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/ui/controls/ControlHost.h"
#include "tests/support/ui/views/ProgramBed.h"
#include "tests/support/ui/views/RecordingPanelOwner.h"
#include "tests/support/ui/views/RecordingPanelServices.h"
#include "ui/shell/ShellViewClasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using test_support::RecordingPanelOwner;
using test_support::TextModule;

// Presses the panel's rows through OnCommand and checks three places: the calls made to the panel
// services, the questions asked, and the [demomode] section both in memory and in this file. Store
// sets up a fresh device and section, and the panel edits a copy of that section until the change
// is applied or dropped. The recording services, owner and dialogs are members of the fixture, so
// a test that loops over cases clears the logs it compares in each pass.
const std::wstring kPrefs = L"\\Config\\prefs.ini";

// The skinned message box, answering as the test says and recording what it was asked.
class AnsweringDialogs : public IShellDialogs {
public:
    // The panel reaches the dialogs through this registration, not through an argument, so the
    // object must exist before a command that may ask.
    AnsweringDialogs() { IShellDialogs::Set(this); }
    ~AnsweringDialogs() override { IShellDialogs::Set(nullptr); }
    void CancelAllDialogs() override {}
    INT_PTR MessageBox(CWnd*, UINT textId, UINT type) override {
        asked.emplace_back(textId, type);
        return answer;
    }
    // Starts as a cancel, so a test that expects a question has to choose its answer itself.
    INT_PTR answer = IDCANCEL;
    std::vector<std::pair<UINT, UINT>> asked;
};

class CDemoPanelTest : public ::testing::Test {
protected:
    // A device of its own whose [demomode] stores the automatic start.
    DemomodeSection& Store(bool demoMode) {
        // Each root hands the previous one back when it ends: the old one goes first.
        section_.reset();
        root_.reset();
        // The old root was released separately because assigning over it would build the new one
        // first and only then destroy the old.
        root_ = std::make_unique<TempDeviceRoot>();
        root_->WriteHostFile(kPrefs, std::string("[demomode]\r\ndemomode=") +
                                         (demoMode ? "1" : "0") + "\r\n");
        section_ = std::make_unique<DemomodeSection>();
        section_->SetFile(kPrefs);
        section_->Load();
        // The reference is good until the next call of Store, which destroys the section. A panel
        // made on it must be gone by then, as in the loops below, where it ends with each pass.
        return *section_;
    }
    std::string Stored() const { return root_->ReadHostFile(kPrefs); }

    std::unique_ptr<TempDeviceRoot> root_ = std::make_unique<TempDeviceRoot>();
    TextModule texts_{"48 On\n49 Off\n771 Apply the changes?\n775 Demonstration\n780 Show\n"
                      "781 Automatic start\n"};
    test_support::RecordingParent window_;
    RecordingPanelOwner owner_{&window_};
    AnsweringDialogs dialogs_;
    test_support::RecordingPanelServices services_;
    // Declared after root_, so it is destroyed first, while the device holding its file still
    // exists.
    std::unique_ptr<DemomodeSection> section_;
};

TEST_F(CDemoPanelTest, ShowWithAPendingAutostartAsksAndStartsTheDemoEitherWay) {
    struct Case {
        INT_PTR answer;
        bool stored;
        std::vector<std::string> calls;
    };
    // The demonstration starts whatever the answer is. Only Yes stores the change, and then the
    // timer is set before the demonstration starts; a cancel counts as No.
    const Case cases[] = {
        {IDYES, true, {"StartDemoTimer", "StartDemo"}},
        {IDNO, false, {"StartDemo"}},
        {IDCANCEL, false, {"StartDemo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        DemomodeSection& section = Store(false);
        // Read after Store has written the new file, so it is the state that No and cancel must
        // leave untouched.
        const std::string before = Stored();
        dialogs_.asked.clear();
        dialogs_.answer = c.answer;
        services_.calls.clear();
        owner_.changes.clear();
        CDemoPanel panel(&owner_, &section);
        panel.SetResourceModule(texts_.Handle());
        panel.Show(true);
        panel.OnCommand(CDemoPanel::kAutostartId);
        EXPECT_EQ(panel.AutostartRow().GetValue(), L"On");
        // Toggling changes only the panel's copy. No timer may be touched until the change is
        // applied.
        EXPECT_TRUE(services_.calls.empty());

        panel.OnCommand(CDemoPanel::kShowId);
        EXPECT_EQ(dialogs_.asked, (std::vector<std::pair<UINT, UINT>>{{771, 4}}));
        // Changed at the toggle, and unchanged again once the question is settled, whether the
        // change was stored or dropped.
        EXPECT_EQ(owner_.changes, (std::vector<bool>{true, false}));
        EXPECT_EQ(services_.calls, c.calls);
        EXPECT_EQ(section.demoMode, c.stored);
        // After Yes the copy agrees with the stored value, after No it has gone back to it. Either
        // way no change is left pending.
        EXPECT_EQ(panel.GetCopy().demoMode, c.stored);
        // The file was set up as "demomode=0" without spaces, so finding the form with spaces and
        // a 1 proves that the section was written anew.
        if (c.stored)
            EXPECT_NE(Stored().find("demomode = 1"), std::string::npos) << Stored();
        else
            EXPECT_EQ(Stored(), before);
    }
}

TEST_F(CDemoPanelTest, ShowWithoutAChangeStartsTheDemoWithoutAQuestion) {
    // The automatic start is already stored as on, yet showing the demonstration must not set the
    // timer: that belongs to applying a change.
    CDemoPanel panel(&owner_, &Store(true));
    panel.SetResourceModule(texts_.Handle());
    panel.Show(true);
    panel.OnCommand(CDemoPanel::kShowId);
    EXPECT_TRUE(dialogs_.asked.empty());
    EXPECT_EQ(services_.calls, std::vector<std::string>{"StartDemo"});
    EXPECT_TRUE(owner_.changes.empty());
}

TEST_F(CDemoPanelTest, ApplyingUnchangedSetsTheTimerToTheStoredValueAndWritesNothing) {
    for (bool stored : {true, false}) {
        SCOPED_TRACE(stored);
        CDemoPanel panel(&owner_, &Store(stored));
        const std::string before = Stored();
        services_.calls.clear();
        // Nothing was toggled, but applying still sets the timer: a stored 1 starts it and a
        // stored 0 stops it. The file must stay the same to the byte.
        panel.Apply();
        EXPECT_EQ(services_.calls,
                  std::vector<std::string>{stored ? "StartDemoTimer" : "StopDemoTimer"});
        EXPECT_EQ(Stored(), before);
    }
}

TEST_F(CDemoPanelTest, RowsShowTheirTextsAndADiscardDropsTheToggle) {
    DemomodeSection& section = Store(false);
    CDemoPanel panel(&owner_, &section);
    panel.SetResourceModule(texts_.Handle());
    EXPECT_EQ(panel.GetTitle(), L"Demonstration");
    panel.Show(true);
    CString caption;
    panel.ShowButton().GetWindowText(caption);
    EXPECT_EQ(std::wstring(caption), L"Show");
    EXPECT_EQ(panel.AutostartRow().GetSplitLabel(), L"Automatic start");
    EXPECT_EQ(panel.AutostartRow().GetValue(), L"Off");
    EXPECT_EQ(panel.GetRows().size(), 2u);
    EXPECT_EQ(panel.GetFirstRowName(), L"show");
    EXPECT_EQ(panel.GetLastRowName(), L"show");

    panel.OnCommand(CDemoPanel::kAutostartId);
    EXPECT_TRUE(panel.GetCopy().demoMode);
    // Takes the copy back to the section's value. The section itself was never changed by the
    // toggle, so both are off at the end.
    panel.Discard();
    EXPECT_FALSE(panel.GetCopy().demoMode);
    EXPECT_FALSE(section.demoMode);
}

} // namespace
