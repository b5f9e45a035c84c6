// The traffic screen on a recording TMC manager: the station texts and quality level from
// the forced first report and from reports on another thread, the station modes and their
// tuner commands, paging, the status button by TMC mode, and what closing commits.

#include "ui/dialogs/CTmcDialog.h"

#include "tests/support/ThreadedSuite.h"
#include "tests/support/navlib/RecordingNavLibCore.h"
#include "tests/support/platform/BmpWriter.h"
#include "tests/support/ui/dialogs/DialogTestBed.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/shell/ShellStatusServices.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using test_support::DialogBed;
using test_support::RunModal;
using test_support::TextModule;

using Tuner = std::tuple<DWORD, int, DWORD>;
// A FakeTmcManager stands behind a counted handle, feeds the dialog its station and messages, and
// records every decision and tuner command it receives. Each test sets the fake and the document's
// TMC section first, then builds the dialog, because the dialog starts from both. The function
// given to RunModal works on the open dialog, sending commands or emitting station reports. Checks
// on the display run there, while results, committed decisions and stored settings are checked
// after RunModal has returned. The last two tests reach the dialog through ShellStatusServices
// instead.
constexpr DWORD kNone = static_cast<DWORD>(-1);
// Differs from the -1 the fixture puts into the settings, so finding it later shows that it came
// from the station report.
constexpr std::int32_t kPi = 0xD3C2;

// The message list is handed out as a pointer to the fake's own vector, so the fake has to live as
// long as a dialog uses it. Tests may set its public fields directly, before the dialog is built.
class FakeTmcManager : public TMCManagerImpl {
public:
    FakeTmcManager() : TMCManagerImpl(L"") {}

    const std::vector<TMCMessage>* getMessageList() override { return &messages; }
    std::uint32_t getTMCMode() override { return mode; }
    std::int32_t acceptMessage(std::uint32_t id) override {
        accepted.push_back(id);
        return 0;
    }
    std::int32_t removeMessage(std::uint32_t id) override {
        removed.push_back(id);
        return 0;
    }
    // The frequency counts tenths of a megahertz, so 1043 is shown as "104.3 MHz". The health of 9
    // lies above the best level, 5, on purpose, to make the dialog limit it.
    void getStationInfo(std::uint32_t& frequency, std::uint32_t& rdsHealth, std::wstring& name,
                        std::int32_t& piCode) override {
        frequency = 1043;
        rdsHealth = 9;
        name = L"SWR3";
        piCode = kPi;
    }
    // Keeps each command with its parameters in order of arrival, so a test can compare the whole
    // sequence.
    DWORD ControlTuner(DWORD command, std::uint8_t parameter, DWORD value) override {
        tuner.emplace_back(command, parameter, value);
        return 0;
    }

    std::vector<TMCMessage> messages;
    std::uint32_t mode = 2;
    std::vector<std::uint32_t> accepted;
    std::vector<std::uint32_t> removed;
    std::vector<Tuner> tuner;
};

// Each line is a text number and its text. The placeholders are filled by the dialog: 147 becomes
// "Keep SWR3" and 152 becomes "Message 1 of 1".
const char* const kTexts = "146 Any station\n147 Keep %s\n148 Manual\n150 Avoid\n"
                           "151 On your route\n152 Message %d of %d\n768 Close\n769 Update\n"
                           "810 Ignore\n";

const char* const kLayout = "[size]\r\nx=0\r\ny=0\r\ncx=240\r\ncy=200\r\n"
                            "[frequenz]\r\nx=5\r\ny=5\r\ncx=100\r\ncy=16\r\n"
                            "[station]\r\nx=110\r\ny=5\r\ncx=100\r\ncy=16\r\n"
                            "[quality]\r\nx=215\r\ny=5\r\ncx=20\r\ncy=16\r\n"
                            "[message]\r\nx=5\r\ny=60\r\ncx=230\r\ncy=32\r\n";

// The state decides what the status button offers: 1 shows "Avoid", 0 shows "Ignore", and 2 has no
// decision. The first line carries the id, as in "A11", so a test can tell which message is on the
// screen.
TMCMessage Message(std::uint32_t id, std::int32_t state) {
    TMCMessage m;
    m.m_id = id;
    m.m_state = state;
    m.m_firstLine = L"A" + std::to_wstring(id);
    m.m_secondLine = L"Congestion";
    return m;
}

std::wstring Caption(CWnd& button) {
    CString text;
    button.GetWindowText(text);
    return text;
}

// SendMessage returns only after the dialog has handled the command, so a check may follow at
// once. The command goes to the dialog and not through the button, so it arrives even when that
// button is disabled.
void Click(CTmcDialog& dialog, UINT id) {
    dialog.SendMessage(WM_COMMAND, id, 0);
}

// Every test starts with station mode 1 and no kept station. The handle owns the fake, and fake_
// is a plain pointer for setting it up and reading its records; it must not be deleted.
class CTmcDialogTest : public ::testing::Test {
protected:
    CTmcDialogTest() {
        bed_.WriteLayout(L"tmcdlglt.ini", kLayout);
        // The raw pointer goes into the counted handle in the next statement, which from then on
        // decides its lifetime.
        fake_ = new FakeTmcManager;
        handle_ =
            vexo::IntfPtr<TMCManagerImpl>(vexo::RefCntPtr<TMCManagerImpl, vexo::MTModel>(fake_));
        Tmc().freqSearchMode = 1;
        Tmc().keptStationName.clear();
        Tmc().keptStationPiCode = -1;
    }

    TmcSection& Tmc() { return bed_.Document()->tmc; }
    FakeTmcManager& Fake() { return *fake_; }

    DialogBed bed_;
    TextModule texts_{kTexts};
    FakeTmcManager* fake_ = nullptr; // owned by the counted handle
    vexo::IntfPtr<TMCManagerImpl> handle_;
};
RUVATO_THREADED_SUITE(CTmcDialogTest);

TEST_F(CTmcDialogTest, TheFirstReportIsForcedAndLaterOnesComeFromTheManagersThread) {
    CTmcDialog dialog(bed_.Frame(), handle_, texts_.Handle());
    RunModal(dialog, [&] {
        // No report has been emitted yet: these values come from getStationInfo, which the dialog
        // asks on opening.
        EXPECT_EQ(dialog.GetFrequencyText(), L"104.3 MHz");
        EXPECT_EQ(dialog.GetStationText(), L"SWR3");
        EXPECT_EQ(dialog.GetQualityLevel(), 5); // 9 is shown as the best picture
        EXPECT_EQ(dialog.GetKeptStationName(), L"SWR3");
        EXPECT_EQ(dialog.GetKeptPiCode(), kPi);
        // The test body waits in join while the report is emitted, so a receiver that waited for
        // this thread would hang here. After join the emit has returned and the new values must be
        // visible.
        std::thread tmc([&] {
            Fake().stationEvent.emit(
                TMCStationInfo{876, static_cast<std::uint32_t>(-3), L"NDR 2", 1});
        });
        tmc.join();
        EXPECT_EQ(dialog.GetFrequencyText(), L"87.6 MHz");
        EXPECT_EQ(dialog.GetStationText(), L"NDR 2");
        // The level travels as an unsigned number, where -3 becomes 4294967293. The dialog has to
        // read it as signed: taken as unsigned it would count as the best level, not 0.
        EXPECT_EQ(dialog.GetQualityLevel(), 0); // -3 as the worst
    });
}

// The colour on the screen at the middle of the dialog's quality rectangle.
COLORREF QualityPixel(CTmcDialog& dialog) {
    // Paints what a report has invalidated before the screen is read; otherwise the pixel could
    // still be from the previous picture.
    dialog.UpdateWindow();
    const RECT& rect = dialog.GetQualityRect();
    POINT middle{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    // The rectangle is in client coordinates, but the DC of the whole screen needs screen
    // coordinates.
    ClientToScreen(dialog.m_hWnd, &middle);
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, middle.x, middle.y);
    ReleaseDC(nullptr, screen);
    return colour;
}

TEST_F(CTmcDialogTest, TheQualityLevelPicksItsPictureOfTheSkin) {
    // tmcN.bmp of level N: a solid picture whose red part is 40 * N.
    for (int level = 0; level <= 5; ++level) {
        test_support::BmpImage image;
        image.width = 4;
        image.height = 4;
        // Red sits in bits 16 to 23: level 5 gives 200 there, with blue fixed at 0x80, which is
        // read back as RGB(200, 0, 0x80). The blue part keeps level 0 from being plain black.
        image.pixels.assign(16, static_cast<std::uint32_t>(40 * level) << 16 | 0x80);
        const std::vector<std::uint8_t> bytes = test_support::WriteBmpFile(image);
        // The pictures must be in the skin folder before the dialog asks the style for them.
        bed_.Root().WriteHostFile(
            bed_.Style().GetSkinFolder() + L"\\tmc" + std::to_wstring(level) + L".bmp",
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    CTmcDialog dialog(bed_.Frame(), handle_, texts_.Handle());
    RunModal(dialog, [&] {
        ASSERT_NE(dialog.GetQualityPicture(5), nullptr);
        // The dialog must show the very bitmap the style hands out for this name, not one it
        // loaded itself.
        EXPECT_EQ(dialog.GetQualityPicture(5), bed_.Style().GetBitmap(L"tmc5.bmp"));
        EXPECT_EQ(QualityPixel(dialog), RGB(200, 0, 0x80)); // 9: level 5
        std::thread tmc([&] {
            Fake().stationEvent.emit(
                TMCStationInfo{876, static_cast<std::uint32_t>(-3), L"NDR 2", 1});
        });
        tmc.join();
        EXPECT_EQ(QualityPixel(dialog), RGB(0, 0, 0x80)); // -3: level 0
    });
}

TEST_F(CTmcDialogTest, InManualTuningAReportWithoutForceChangesOnlyTheQuality) {
    // Set before the dialog is built, so it opens in manual tuning. The forced first report still
    // fills in the station; only the later one is held back.
    Tmc().freqSearchMode = 3;
    CTmcDialog dialog(bed_.Frame(), handle_, texts_.Handle());
    RunModal(dialog, [&] {
        EXPECT_EQ(Caption(dialog.Button(CTmcDialog::kOptionsId)), L"Manual");
        std::thread tmc([&] { Fake().stationEvent.emit(TMCStationInfo{990, 2, L"Other", 1}); });
        tmc.join();
        EXPECT_EQ(dialog.GetFrequencyText(), L"104.3 MHz");
        EXPECT_EQ(dialog.GetStationText(), L"SWR3");
        // The quality does follow the report, while 99.0 MHz and "Other" are ignored.
        EXPECT_EQ(dialog.GetQualityLevel(), 2);
    });
}

TEST_F(CTmcDialogTest, StationModesSendTheirTunerCommands) {
    // One run: the mode at opening, the commands clicked, the tuner commands expected in order,
    // and then the mode and the caption of the options button at the end.
    struct Case {
        int mode;
        std::vector<UINT> clicks;
        std::vector<Tuner> sent;
        int endMode;
        std::wstring options;
    };
    // The options button goes round 1, 2, 3 and back to 1, sending 80 with the PI code, then 0,
    // then 81. Previous and next send 49 and 48 in mode 1, 17 and 16 in mode 3. In mode 2 either
    // of them gives up the kept station and returns to mode 1. From mode 0 the options button goes
    // to 2, as it does from 1.
    const Case cases[] = {
        {1,
         {CTmcDialog::kOptionsId, CTmcDialog::kOptionsId, CTmcDialog::kOptionsId},
         {{80, 1, static_cast<DWORD>(kPi)}, {0, 1, kNone}, {81, 1, kNone}},
         1,
         L"Any station"},
        {1, {CTmcDialog::kOptionsId}, {{80, 1, static_cast<DWORD>(kPi)}}, 2, L"Keep SWR3"},
        {2, {CTmcDialog::kNextStationId}, {{81, 1, kNone}}, 1, L"Any station"},
        {2, {CTmcDialog::kPrevStationId}, {{81, 1, kNone}}, 1, L"Any station"},
        {1,
         {CTmcDialog::kPrevStationId, CTmcDialog::kNextStationId},
         {{49, 1, kNone}, {48, 1, kNone}},
         1,
         L"Any station"},
        {3,
         {CTmcDialog::kPrevStationId, CTmcDialog::kNextStationId},
         {{17, 0, kNone}, {16, 0, kNone}},
         3,
         L"Manual"},
        {0, {CTmcDialog::kOptionsId}, {{80, 1, static_cast<DWORD>(kPi)}}, 2, L"Keep SWR3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", " + std::to_string(c.clicks.size()) +
                     " clicks of " + std::to_string(c.clicks[0]));
        Tmc().freqSearchMode = c.mode;
        // Cleared before the dialog is built, so the exact comparison below also shows that
        // opening sends no command.
        Fake().tuner.clear();
        CTmcDialog dialog(bed_.Frame(), handle_, texts_.Handle());
        RunModal(dialog, [&] {
            for (UINT id : c.clicks)
                Click(dialog, id);
            EXPECT_EQ(Fake().tuner, c.sent);
            EXPECT_EQ(dialog.GetStationMode(), c.endMode);
            EXPECT_EQ(Caption(dialog.Button(CTmcDialog::kOptionsId)), c.options);
        });
    }
}

TEST_F(CTmcDialogTest, TheStatusButtonDecidesOnlyInManualModeForMessagesWithADecision) {
    // One message for each state, with consecutive ids, so the text of index 2 begins with "A13".
    Fake().messages = {Message(11, 1), Message(12, 0), Message(13, 2)};
    struct Step {
        bool enabled;
        std::wstring value;
        std::wstring collider;
    };
    for (std::uint32_t mode : {1u, 2u}) {
        SCOPED_TRACE("TMC mode " + std::to_string(mode));
        Fake().mode = mode;
        CTmcDialog dialog(bed_.Frame(), handle_, texts_.Handle());
        RunModal(dialog, [&] {
            // Mode 1 disables the button for all three messages, but the collider text still
            // appears for those with a decision. In mode 2 only the third, of state 2, stays
            // disabled.
            const Step steps[] = {{mode == 2, L"Avoid", L"On your route"},
                                  {mode == 2, L"Ignore", L"On your route"},
                                  {false, L"", L""}};
            for (std::uint32_t index = 0; index < 3; ++index) {
                SCOPED_TRACE("message " + std::to_string(index));
                EXPECT_EQ(dialog.GetCurrentIndex(), index);
                EXPECT_EQ(dialog.StatusButton().IsWindowEnabled(), steps[index].enabled);
                // The value is checked only while the button is enabled; for a disabled one
                // nothing is claimed.
                if (steps[index].enabled) {
                    EXPECT_EQ(dialog.StatusButton().GetValue(), steps[index].value);
                }
                EXPECT_EQ(std::wstring(dialog.ColliderStatic().GetText()), steps[index].collider);
                EXPECT_EQ(std::wstring(dialog.MessageStatic().GetText()),
                          L"A" + std::to_wstring(11 + index) + L"\nCongestion");
                // The third click comes at the last message and must not move on: two steps back
                // below reach index 0 only if the index stayed at 2.
                Click(dialog, CTmcDialog::kNextMessageId);
            }
            // At the end "next" is disabled and the focus moved to "previous".
            EXPECT_FALSE(dialog.Button(CTmcDialog::kNextMessageId).IsWindowEnabled());
            EXPECT_TRUE(dialog.Button(CTmcDialog::kPrevMessageId).IsWindowEnabled());
            EXPECT_EQ(::GetFocus(), dialog.Button(CTmcDialog::kPrevMessageId).m_hWnd);
            Click(dialog, CTmcDialog::kPrevMessageId);
            Click(dialog, CTmcDialog::kPrevMessageId);
            EXPECT_EQ(dialog.GetCurrentIndex(), 0u);
            EXPECT_FALSE(dialog.Button(CTmcDialog::kPrevMessageId).IsWindowEnabled());
            // The button that had the focus was disabled at the start of the list, so the focus
            // goes to its neighbour.
            EXPECT_EQ(::GetFocus(), dialog.Button(CTmcDialog::kNextMessageId).m_hWnd);
        });
    }
}

TEST_F(CTmcDialogTest, OneMessageShowsItsNumberWithBothMessageButtonsDisabled) {
    Fake().messages = {Message(11, 2)};
    CTmcDialog dialog(bed_.Frame(), handle_, texts_.Handle());
    RunModal(dialog, [&] {
        EXPECT_EQ(dialog.GetStatusLabel(), L"Message 1 of 1");
        EXPECT_FALSE(dialog.Button(CTmcDialog::kPrevMessageId).IsWindowEnabled());
        EXPECT_FALSE(dialog.Button(CTmcDialog::kNextMessageId).IsWindowEnabled());
        // With both paging buttons disabled, neither can take the focus, and it lands on "Close".
        EXPECT_EQ(::GetFocus(), dialog.Button(CTmcDialog::kCloseId).m_hWnd);
    });
}

TEST_F(CTmcDialogTest, CloseCommitsTheToggledDecisionsAndStoresTheStation) {
    // States 1, 0, 2 and 1 cover an accept, a removal, a message without a decision and one that
    // ends where it began.
    Fake().messages = {Message(11, 1), Message(12, 0), Message(13, 2), Message(14, 1)};
    Fake().mode = 2;
    CTmcDialog dialog(bed_.Frame(), handle_, texts_.Handle());
    const INT_PTR result = RunModal(dialog, [&] {
        for (int step = 0; step < 3; ++step) { // messages 11, 12 and 13 toggled once
            // For message 13 the button is disabled, but Click still delivers the command, so its
            // index is toggled too.
            Click(dialog, CTmcDialog::kStatusId);
            Click(dialog, CTmcDialog::kNextMessageId);
        }
        Click(dialog, CTmcDialog::kStatusId); // message 14 toggled twice
        Click(dialog, CTmcDialog::kStatusId);
        // The set holds list positions, not ids. Position 3 went in with the first click on
        // message 14 and out again with the second.
        EXPECT_EQ(dialog.GetToggled(), (std::set<std::uint32_t>{0, 1, 2}));
        Click(dialog, CTmcDialog::kOptionsId); // mode 2 keeps SWR3
        Click(dialog, CTmcDialog::kCloseId);
    });
    EXPECT_EQ(result, IDOK);
    // Toggling state 1 accepts the message and toggling state 0 removes it. Message 13 was toggled
    // as well but leads to neither call.
    EXPECT_EQ(Fake().accepted, std::vector<std::uint32_t>{11});
    EXPECT_EQ(Fake().removed, std::vector<std::uint32_t>{12});
    // An ASSERT, because front() and back() below need entries to exist. Accepted messages carry
    // notice flag 0 and removed ones 1.
    ASSERT_EQ(dialog.GetCommittedCollisions().size(), 2u);
    EXPECT_EQ(dialog.GetCommittedCollisions().front().message.m_id, 11u);
    EXPECT_EQ(dialog.GetCommittedCollisions().front().noticeFlag, 0u);
    EXPECT_EQ(dialog.GetCommittedCollisions().back().message.m_id, 12u);
    EXPECT_EQ(dialog.GetCommittedCollisions().back().noticeFlag, 1u);
    // Read back through the section's stored values, so this covers the saving and not just the
    // fields in memory.
    EXPECT_EQ(Tmc().ReadInt(L"FreqSearchMode", 0), 2);
    EXPECT_EQ(Tmc().ReadString(L"KeptStationName", L""), L"SWR3");
    EXPECT_EQ(Tmc().ReadInt(L"KeptStationPiCode", 0), kPi);
}

TEST_F(CTmcDialogTest, AMessageToggledTwiceCommitsNothingButTheStationIsStored) {
    Fake().messages = {Message(11, 1), Message(12, 0)};
    Tmc().freqSearchMode = 3;
    // Stores mode 3 first, so finding 1 afterwards shows that closing overwrote it.
    Tmc().Save();
    CTmcDialog dialog(bed_.Frame(), handle_, texts_.Handle());
    RunModal(dialog, [&] {
        Click(dialog, CTmcDialog::kStatusId);
        Click(dialog, CTmcDialog::kStatusId);
        EXPECT_TRUE(dialog.GetToggled().empty());
        Click(dialog, CTmcDialog::kOptionsId); // 3 becomes 1
        Click(dialog, CTmcDialog::kCloseId);
    });
    EXPECT_TRUE(Fake().accepted.empty());
    EXPECT_TRUE(Fake().removed.empty());
    EXPECT_TRUE(dialog.GetCommittedCollisions().empty());
    EXPECT_EQ(Tmc().ReadInt(L"FreqSearchMode", 0), 1);
    // The PI code is stored although the dialog ends in mode 1, which keeps no station.
    EXPECT_EQ(Tmc().ReadInt(L"KeptStationPiCode", 0), kPi);
}

TEST_F(CTmcDialogTest, BackCommitsNothing) {
    Fake().messages = {Message(11, 1)};
    // Gives the store a known mode 1. The options click moves the dialog to mode 2, which must not
    // arrive there.
    Tmc().Save();
    CTmcDialog dialog(bed_.Frame(), handle_, texts_.Handle());
    const INT_PTR result = RunModal(dialog, [&] {
        Click(dialog, CTmcDialog::kStatusId);
        Click(dialog, CTmcDialog::kOptionsId);
        // WM_HOTKEY carries the key code in the high word of lParam and the modifiers in the low
        // word, here none.
        dialog.SendMessage(WM_HOTKEY, 0xC3, MAKELONG(0, 0xC3)); // Back
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(Fake().accepted.empty());
    EXPECT_EQ(Tmc().ReadInt(L"FreqSearchMode", 0), 1);
}

TEST_F(CTmcDialogTest, WithoutAManagerTheDialogShowsNoStationAndSendsNothing) {
    // An empty handle is allowed: the dialog opens, and every use of the manager has to be
    // skipped.
    CTmcDialog dialog(bed_.Frame(), vexo::IntfPtr<TMCManagerImpl>(), texts_.Handle());
    EXPECT_EQ(RunModal(dialog,
                       [&] {
                           EXPECT_EQ(dialog.GetFrequencyText(), L"- Mhz");
                           EXPECT_FALSE(dialog.StatusButton().IsWindowEnabled());
                           EXPECT_FALSE(
                               dialog.Button(CTmcDialog::kNextMessageId).IsWindowEnabled());
                           Click(dialog, CTmcDialog::kOptionsId);
                           // With a station to keep, the same click would lead to mode 2. Without
                           // one the mode stays at 1, and closing still ends with IDOK.
                           EXPECT_EQ(dialog.GetStationMode(), 1);
                           Click(dialog, CTmcDialog::kCloseId);
                       }),
              IDOK);
}

// A facade whose TMC manager is the test's.
class TmcNavLibCore : public RecordingNavLibCore {
public:
    vexo::IntfPtr<TMCManagerImpl>& getTMCManager(vexo::IntfPtr<TMCManagerImpl>& out,
                                                 bool /*create*/) override {
        // Each call fills the caller's handle from the manager held here, or empties it when none
        // is set. The create flag has no effect.
        out = tmc ? vexo::IntfPtr<TMCManagerImpl>(tmc) : vexo::IntfPtr<TMCManagerImpl>();
        return out;
    }
    TMCManagerPtr tmc;
};

// Separate from CTmcDialogTest because these tests build their own bed, one of them with its own
// navigation core.
class CTmcDialogServicesTest : public ::testing::Test {};
RUVATO_THREADED_SUITE(CTmcDialogServicesTest);

TEST_F(CTmcDialogServicesTest, TheTitleBarOpensTheTrafficScreenOnTheDocumentsManager) {
    // Declared before the bed, whose factory captures it by reference, so it outlives both the bed
    // and the core made there.
    TMCManagerPtr manager(new FakeTmcManager);
    DialogBed bed("", [&manager](NavLibCorePtr& out, const std::uint32_t*) {
        auto* core = new TmcNavLibCore;
        // The manager must be in the core before the core is handed over through `out`.
        core->tmc = manager;
        out = NavLibCorePtr(core);
    });
    ShellStatusServices services;
    std::unique_ptr<IModalDialog> dialog = services.CreateTmcDialog(bed.Frame(), nullptr);
    // The service returns only the interface; the cast shows that the traffic dialog is behind it
    // and gives access to its texts.
    auto* tmc = dynamic_cast<CTmcDialog*>(dialog.get());
    ASSERT_NE(tmc, nullptr);
    // This frequency comes from the fake's getStationInfo, so the dialog did get the manager of
    // the document's core.
    RunModal(*tmc, [&] { EXPECT_EQ(tmc->GetFrequencyText(), L"104.3 MHz"); });
}

TEST_F(CTmcDialogServicesTest, WithoutATrafficManagerThereIsNoTrafficScreen) {
    DialogBed bed;
    ShellStatusServices services;
    // No dialog is made at all here, unlike the direct construction with an empty handle, which
    // does open.
    EXPECT_EQ(services.CreateTmcDialog(bed.Frame(), nullptr), nullptr);
}

} // namespace
