// The settings panel base on a fake owner view: nothing happens before the first Show, a
// second Show refreshes without creating anything, Apply writes and flushes only a changed
// copy under the wait cursor, and sibling panels of one section take an applied change.

#include "ui/views/CSettingsPanel.h"

#include "framework/config/CProfileManager.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/platform/DibSurface.h"
#include "tests/support/ui/controls/ControlHost.h"
#include "tests/support/ui/views/ProgramBed.h"
#include "tests/support/ui/views/RecordingPanelOwner.h"
#include "ui/controls/CSkinStatic.h"
#include "ui/controls/CSplitButton.h"
#include "ui/shell/MapviewSection.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using test_support::DibSurface;
using test_support::ProgramBed;
using test_support::RecordingPanelOwner;

const std::wstring kPrefs = L"\\Config\\prefs.ini";

// A row that records what the panel asks of it.
class RecordingRow : public CSplitButton {
public:
    explicit RecordingRow(std::vector<std::string>& calls) : CSplitButton(L"row"), calls_(calls) {}
    void ApplySkinStyle() override {
        calls_.push_back("row.ApplySkinStyle");
        CSplitButton::ApplySkinStyle();
    }
    void ReadLayout(const std::wstring& layoutFile) override {
        calls_.push_back("row.ReadLayout");
        CSplitButton::ReadLayout(layoutFile);
    }

private:
    std::vector<std::string>& calls_;
};

// One row switching ShowPOIs of a working copy of [Mapview], and one framed text.
class FakePanel : public CSettingsPanel {
public:
    FakePanel(ISettingsPanelOwner* owner, MapviewSection* document)
        : CSettingsPanel(L"fakepanelt.ini", owner), row(calls), document_(document) {
        copy.Assign(*document_);
        note.frame = true;
        note.SetBackColor(RGB(255, 0, 0));
    }
    ~FakePanel() override { DestroyControls(); }

    void CreateControls() override {
        calls.push_back("CreateControls");
        CreateRow(row, 1200);
        texts_.push_back(&note);
    }
    void OnCommand(UINT id) override {
        if (id == 1200) {
            copy.showPois = !copy.showPois;
            ReportChange();
        }
    }
    void Apply() override { ApplyCopy(*document_, copy); }
    void Discard() override { copy.Assign(*document_); }
    void Reload() override { copy.Assign(*document_); }
    void SetResourceModule(HINSTANCE module) override { resourceModule_ = module; }
    std::wstring GetFirstRowName() override { return L"row"; }
    std::wstring GetLastRowName() override { return L"row"; }
    void RefreshRows() override {
        calls.push_back("RefreshRows");
        row.SetValue(copy.showPois ? L"on" : L"off");
    }
    const PreferenceSection* GetEditedSection() const override { return document_; }

    std::vector<std::string> calls;
    RecordingRow row;
    CSkinStatic note{L"note"};
    MapviewSection copy;

private:
    MapviewSection* document_;
};

// [Mapview] of the document's file that notes whether the wait cursor shows while a copy
// is taken back.
class WatchedMapview : public MapviewSection {
public:
    bool ApplyChanged(const MapviewSection& edited) override {
        waitCursorShown.push_back(AfxGetApp()->m_nWaitCursorCount > 0);
        return MapviewSection::ApplyChanged(edited);
    }
    std::vector<bool> waitCursorShown;
};

class CSettingsPanelTest : public ::testing::Test {
protected:
    CSettingsPanelTest() {
        bed_.WriteLayout(L"fakepanelt.ini", "[row]\r\nx=30\r\ny=40\r\ncx=120\r\ncy=20\r\n"
                                            "[note]\r\nx=2\r\ny=2\r\ncx=20\r\ncy=10\r\n");
    }

    ProgramBed bed_;
    test_support::RecordingParent window_;
    RecordingPanelOwner owner_{&window_};
};
// The document of the bed runs its power and light threads.
RUVATO_THREADED_SUITE(CSettingsPanelTest);

TEST_F(CSettingsPanelTest, EveryOperationAndHidingBeforeTheFirstShowDoNothing) {
    FakePanel panel(&owner_, &bed_.Document()->mapview);
    DibSurface surface(40, 20, DibSurface::Format::Rgb32);
    const COLORREF blank = surface.Pixel(2, 2);
    panel.ApplySkinStyle();
    panel.ReadLayout();
    panel.Draw(surface.Dc());
    panel.Show(false);
    panel.DestroyControls();
    EXPECT_TRUE(panel.calls.empty());
    EXPECT_FALSE(panel.IsCreated());
    EXPECT_EQ(panel.row.GetSafeHwnd(), nullptr);
    EXPECT_EQ(surface.Pixel(2, 2), blank);

    panel.Show(true);
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"CreateControls", "row.ReadLayout",
                                                     "row.ApplySkinStyle", "RefreshRows"}));
    ASSERT_NE(panel.row.GetSafeHwnd(), nullptr);
    EXPECT_EQ(GetParent(panel.row.GetSafeHwnd()), window_.GetSafeHwnd());
    EXPECT_EQ(panel.row.GetDlgCtrlID(), 1200);
    EXPECT_TRUE(panel.row.IsWindowVisible());
    EXPECT_EQ(panel.row.GetLayoutRect().left, 30);
    EXPECT_EQ(panel.note.GetRect().right, 22);
    panel.Draw(surface.Dc());
    EXPECT_EQ(surface.Pixel(2, 2), RGB(255, 0, 0));

    panel.Show(false);
    EXPECT_FALSE(panel.row.IsWindowVisible());
    panel.DestroyControls();
    EXPECT_EQ(panel.row.GetSafeHwnd(), nullptr);
}

TEST_F(CSettingsPanelTest, ASecondShowRefreshesWithoutNewControls) {
    MapviewSection& document = bed_.Document()->mapview;
    FakePanel panel(&owner_, &document);
    panel.Show(true);
    const HWND row = panel.row.GetSafeHwnd();
    EXPECT_EQ(panel.row.GetValue(), L"on");
    panel.Show(false);

    document.showPois = false;
    panel.Reload();
    panel.calls.clear();
    panel.Show(true);
    EXPECT_EQ(panel.calls, std::vector<std::string>{"RefreshRows"});
    EXPECT_EQ(panel.row.GetSafeHwnd(), row);
    EXPECT_EQ(panel.GetRows().size(), 1u);
    EXPECT_TRUE(panel.row.IsWindowVisible());
    EXPECT_EQ(panel.row.GetValue(), L"off");
}

TEST_F(CSettingsPanelTest, AnUnchangedApplyWritesAndFlushesNothing) {
    WatchedMapview document;
    document.SetFile(bed_.Document()->mapview.GetPath());
    document.Load();
    FakePanel panel(&owner_, &document);
    panel.Show(true);
    // A key written but not flushed yet, and the file gone: a flush would write it again.
    CProfileManager::GetInstance()->WriteString(document.GetPath(), L"Other", L"pending", L"1");
    ASSERT_EQ(std::remove(bed_.Root().HostPath(kPrefs).c_str()), 0);
    panel.Apply();
    EXPECT_FALSE(bed_.Root().HostFileExists(kPrefs));

    // The same panel changed: the key is written and flushed, under the wait cursor.
    panel.OnCommand(1200);
    EXPECT_EQ(owner_.changes, std::vector<bool>{true});
    EXPECT_EQ(panel.row.GetValue(), L"off") << "a change refreshes the rows";
    EXPECT_TRUE(document.showPois) << "only the copy changes before Apply";
    panel.Apply();
    EXPECT_FALSE(document.showPois);
    ASSERT_TRUE(bed_.Root().HostFileExists(kPrefs));
    EXPECT_NE(bed_.Root().ReadHostFile(kPrefs).find("ShowPOIs"), std::string::npos);
    EXPECT_EQ(document.waitCursorShown, (std::vector<bool>{true, true}));
    EXPECT_EQ(AfxGetApp()->m_nWaitCursorCount, 0);
}

TEST_F(CSettingsPanelTest, SiblingsOfTheAppliedSectionTakeItAgain) {
    MapviewSection& mapview = bed_.Document()->mapview;
    FakePanel first(&owner_, &mapview);
    FakePanel second(&owner_, &mapview);
    MapviewSection other;
    FakePanel elsewhere(&owner_, &other);
    first.OnCommand(1200);
    first.Apply();
    CSettingsPanel::ReloadSiblings({&first, &second, nullptr, &elsewhere}, &first);
    EXPECT_FALSE(second.copy.showPois);
    EXPECT_TRUE(elsewhere.copy.showPois);

    // Applying the sibling now keeps the first change.
    second.copy.showToolbar = false;
    second.Apply();
    EXPECT_FALSE(mapview.showPois);
    EXPECT_FALSE(mapview.showToolbar);
}

} // namespace
