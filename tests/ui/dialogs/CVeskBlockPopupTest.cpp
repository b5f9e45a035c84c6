// The block distance popup: captions in the program's units, the distance in metres, and
// every way back cancelling with no distance.

#include "ui/dialogs/CVeskBlockPopup.h"

#include "tests/support/ThreadedSuite.h"
#include "tests/support/ui/dialogs/DialogTestBed.h"
#include "ui/controls/CUnitFormatter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using test_support::DialogBed;
using test_support::RunModal;

// Opens the popup modally through RunModal on the frame of a DialogBed and drives it from the
// lambda given to RunModal, by clicking a numbered button or by sending the ids and the hotkey of
// the ways back. Captions are read while the popup is open, the chosen distance once RunModal has
// returned. The unit setting is shared through CUnitFormatter, so the fixture puts it back after
// each test.
std::wstring TextOf(CWnd& window) {
    CString text;
    window.GetWindowText(text);
    return text;
}

class CVeskBlockPopupTest : public ::testing::Test {
protected:
    void TearDown() override { CUnitFormatter::SetUnits(false, false); }
};
RUVATO_THREADED_SUITE(CVeskBlockPopupTest);

// The captions are built from the unit settings as the popup is made; a tap chooses the
// button's distance in metres whatever the units.
TEST_F(CVeskBlockPopupTest, CaptionsFollowTheUnitsWhileTheDistanceStaysInMetres) {
    DialogBed bed;
    struct Case {
        bool imperial;
        int button;
        std::int32_t metres;
    };
    // Button 3 runs under both unit settings and must give 1000 both times; button 8 is the last
    // one.
    for (const Case& c : {Case{false, 3, 1000}, Case{true, 3, 1000}, Case{true, 8, 50000}}) {
        SCOPED_TRACE(c.imperial ? "imperial" : "metric");
        CUnitFormatter::SetUnits(c.imperial, false);
        CVeskBlockPopup popup(bed.Frame());
        std::vector<std::wstring> captions;
        const INT_PTR result = RunModal(popup, [&] {
            for (int n = 1; n <= CVeskBlockPopup::kButtonCount; ++n)
                captions.push_back(TextOf(popup.Button(n)));
            EXPECT_EQ(::GetFocus(), popup.Button(1).m_hWnd);
            popup.Button(c.button).SendMessage(BM_CLICK, 0, 0);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(popup.GetChosenDistance(), c.metres);
        // An ASSERT, because the loop below indexes captions 0 to 7.
        ASSERT_EQ(captions.size(), 8u);
        // Buttons count from 1, captions and kDistances from 0: button 3 is compared with the text
        // for kDistances[2].
        for (int n = 1; n <= 8; ++n)
            EXPECT_EQ(captions[static_cast<std::size_t>(n - 1)],
                      CUnitFormatter::FormatDistance(
                          CVeskBlockPopup::kDistances[static_cast<std::size_t>(n - 1)], c.imperial,
                          false));
    }
    // The loop compares captions with the formatter's own output, which would also match if both
    // unit systems gave the same text, so 200 metres must format differently in the two.
    CUnitFormatter::SetUnits(false, false);
    const std::wstring metric = CUnitFormatter::FormatDistance(200, false, false);
    EXPECT_NE(metric, CUnitFormatter::FormatDistance(200, true, false));
}

TEST_F(CVeskBlockPopupTest, BackMainMenuAndTheBackKeyCancelWithNoDistance) {
    DialogBed bed;
    const std::vector<std::pair<const char*, std::function<void(CVeskBlockPopup&)>>> ways{
        {"back", [](CVeskBlockPopup& p) { p.SendMessage(WM_COMMAND, CVeskPopup::kBackId, 0); }},
        {"mainmenu",
         [](CVeskBlockPopup& p) { p.SendMessage(WM_COMMAND, CVeskPopup::kMainMenuId, 0); }},
        {"Back key", [](CVeskBlockPopup& p) { p.SendMessage(WM_HOTKEY, 0xC3, MAKELONG(0, 0xC3)); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.first);
        CVeskBlockPopup popup(bed.Frame());
        EXPECT_EQ(RunModal(popup, [&] { way.second(popup); }), IDCANCEL);
        EXPECT_EQ(popup.GetChosenDistance(), 0);
    }
}

} // namespace
