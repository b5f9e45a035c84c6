// The on-route question: title by origin, the recommendation sentence by the detour byte,
// the road plate by plate kind, and the results of the two buttons, the Back key and a
// close from outside.

#include "ui/dialogs/CTmcOnRouteDialog.h"

#include "tests/support/ThreadedSuite.h"
#include "tests/support/maprender/GoldenImage.h"
#include "tests/support/platform/BmpWriter.h"
#include "tests/support/platform/SourceTree.h"
#include "tests/support/ui/dialogs/DialogTestBed.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using test_support::DialogBed;
using test_support::RunModal;
using test_support::TextModule;

// Every test builds a TMCCollisionEntry, opens the dialog on it and reads the statics, the road
// plate or the focus while RunModal keeps it open. The entry is passed by pointer and declared
// before the dialog, so it is still there when the dialog ends. The result of RunModal tells which
// way the question was answered. The golden test goes further and compares the sign row pixel by
// pixel on the screen, which makes it depend on the layout below and on the sign files it writes.
const char* const kTexts = "153 Traffic on your route\n154 Recommended: %s\n155 Avoid\n"
                           "156 Ignore\n";

// One section for each control the tests look at, named by the key the dialog looks up. The size
// of [status_bar] also decides how much of the sign row the golden comparison covers.
const char* const kLayout = "[size]\r\nx=0\r\ny=0\r\ncx=200\r\ncy=150\r\n"
                            "[title_static]\r\nx=5\r\ny=5\r\ncx=190\r\ncy=16\r\n"
                            "[status_bar]\r\nx=5\r\ny=24\r\ncx=190\r\ncy=24\r\n"
                            "[message_static]\r\nx=5\r\ny=50\r\ncx=190\r\ncy=32\r\n"
                            "[recommend_static]\r\nx=5\r\ny=84\r\ncx=190\r\ncy=16\r\n"
                            "[use_button]\r\nx=10\r\ny=116\r\ncx=80\r\ncy=24\r\n"
                            "[ignore_button]\r\nx=110\r\ny=116\r\ncx=80\r\ncy=24\r\n";

// The origin goes into noticeFlag, which picks the title, and the detour value picks the
// recommendation. The plate fields stay at their defaults; tests that need a plate set them
// afterwards.
TMCCollisionEntry Entry(std::int32_t detour, std::uint32_t origin) {
    TMCCollisionEntry entry;
    entry.message.m_id = 7;
    entry.message.m_state = 2;
    entry.message.m_firstLine = L"A8 Stuttgart - Ulm";
    entry.message.m_secondLine = L"Congestion";
    entry.message.m_detour = detour;
    entry.noticeFlag = origin;
    return entry;
}

std::wstring Caption(CWnd& button) {
    CString text;
    button.GetWindowText(text);
    return text;
}

// The layout file is written in the constructor, so it is in place before a test builds its first
// dialog.
class CTmcOnRouteDialogTest : public ::testing::Test {
protected:
    CTmcOnRouteDialogTest() { bed_.WriteLayout(L"tmconroutedlglt.ini", kLayout); }

    DialogBed bed_;
    TextModule texts_{kTexts};
};
RUVATO_THREADED_SUITE(CTmcOnRouteDialogTest);

TEST_F(CTmcOnRouteDialogTest, TitleAndRecommendationFollowOriginAndDetour) {
    struct Case {
        std::int32_t detour;
        std::uint32_t origin;
        std::wstring title;
        std::wstring sentence;
    };
    // Only the low byte of the detour counts: 0x100 leaves 0 and recommends "Ignore", while 0x1FF
    // leaves 0xFF and recommends "Avoid". Origins 0 and 2 show the title and origin 1 leaves it
    // empty, whatever the detour.
    const Case cases[] = {
        {1, 0, L"Traffic on your route", L"Recommended: Avoid"},
        {0, 0, L"Traffic on your route", L"Recommended: Ignore"},
        {0x100, 2, L"Traffic on your route", L"Recommended: Ignore"}, // a byte: 0
        {0x1FF, 1, L"", L"Recommended: Avoid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("detour " + std::to_string(c.detour) + " origin " + std::to_string(c.origin));
        const TMCCollisionEntry entry = Entry(c.detour, c.origin);
        CTmcOnRouteDialog dialog(bed_.Frame(), &entry, texts_.Handle());
        RunModal(dialog, [&] {
            EXPECT_EQ(std::wstring(dialog.TitleStatic().GetText()), c.title);
            EXPECT_EQ(std::wstring(dialog.RecommendStatic().GetText()), c.sentence);
            EXPECT_EQ(std::wstring(dialog.MessageStatic().GetText()),
                      L"A8 Stuttgart - Ulm\nCongestion");
            EXPECT_EQ(Caption(dialog.UseButton()), L"Avoid");
            EXPECT_EQ(Caption(dialog.IgnoreButton()), L"Ignore");
            // The focus starts on the "Avoid" button in all cases, even where the sentence
            // recommends "Ignore".
            EXPECT_EQ(::GetFocus(), dialog.UseButton().m_hWnd);
        });
    }
}

TEST_F(CTmcOnRouteDialogTest, PlateKindTwoShowsAnEmptyPlateAndKindZeroTheFirstColourPair) {
    TMCCollisionEntry noPlate = Entry(0, 0);
    // Kind 2 must suppress the plate although a road class and text are set, so the empty text
    // below is due to the kind alone.
    noPlate.message.m_plateKind = 2;
    noPlate.message.m_roadClass = 2;
    noPlate.message.m_roadText = L"A8";
    // Copied from the entry above, so the two differ only in the plate kind and the sign list.
    TMCCollisionEntry plate = noPlate;
    plate.message.m_plateKind = 0;
    plate.message.m_signs = {L"stau.bmp"};

    CTmcOnRouteDialog empty(bed_.Frame(), &noPlate, texts_.Handle());
    RunModal(empty, [&] { EXPECT_EQ(empty.StatusBar().GetRoadText(), L""); });

    CTmcOnRouteDialog shown(bed_.Frame(), &plate, texts_.Handle());
    RunModal(shown, [&] {
        EXPECT_EQ(shown.StatusBar().GetRoadText(), L"A8");
        // Road class 2: blue plate, white text in the first pair (the second is green).
        EXPECT_EQ(shown.StatusBar().GetPlateColor(), COLORREF{0x0000FF});
        EXPECT_EQ(shown.StatusBar().GetPlateTextColor(), COLORREF{0xFFFFFF});
    });
}

TEST_F(CTmcOnRouteDialogTest, ButtonsBackKeyAndCloseFromOutsideGiveTheirResults) {
    const TMCCollisionEntry entry = Entry(1, 0);
    for (int way = 0; way < 4; ++way) {
        SCOPED_TRACE("way " + std::to_string(way));
        CTmcOnRouteDialog dialog(bed_.Frame(), &entry, texts_.Handle());
        const INT_PTR result = RunModal(dialog, [&] {
            // Ways 0 and 1 press the real buttons with BM_CLICK, so the button itself has to
            // notify the dialog. Way 2 sends the hotkey message, and way 3 closes the dialog
            // through the static call, without any input to it.
            if (way == 0)
                dialog.UseButton().SendMessage(BM_CLICK, 0, 0);
            else if (way == 1)
                dialog.IgnoreButton().SendMessage(BM_CLICK, 0, 0);
            else if (way == 2)
                dialog.SendMessage(WM_HOTKEY, 0xC3, MAKELONG(0, 0xC3)); // Back
            else
                CBaseDialog::CancelAllDialogs();
        });
        // Indexed by `way`. The Back key and the close from outside give the same result, so a
        // caller cannot tell them apart.
        const INT_PTR expected[] = {IDOK, IDIGNORE, IDCANCEL, IDCANCEL};
        EXPECT_EQ(result, expected[way]);
    }
}

TEST_F(CTmcOnRouteDialogTest, ARecommendationTextWithForeignPlaceholdersIsNotUsedAsAFormat) {
    // Passed to a formatting function, %d and %n would take arguments that nobody supplies, and %n
    // would even write through one. Such a text must appear as it is, so its %s is not replaced by
    // "Avoid" either.
    TextModule bad{"153 Traffic\n154 Take %d %s %n\n155 Avoid\n156 Ignore\n"};
    const TMCCollisionEntry entry = Entry(1, 0);
    CTmcOnRouteDialog dialog(bed_.Frame(), &entry, bad.Handle());
    RunModal(dialog, [&] {
        EXPECT_EQ(std::wstring(dialog.RecommendStatic().GetText()), L"Take %d %s %n");
    });
}

TEST_F(CTmcOnRouteDialogTest, WithoutAnEntryTheStaticsStayEmpty) {
    // A null entry is allowed: the dialog opens with empty texts, and its buttons still answer.
    CTmcOnRouteDialog dialog(bed_.Frame(), nullptr, texts_.Handle());
    EXPECT_EQ(RunModal(dialog,
                       [&] {
                           EXPECT_EQ(std::wstring(dialog.TitleStatic().GetText()), L"");
                           EXPECT_EQ(std::wstring(dialog.MessageStatic().GetText()), L"");
                           dialog.IgnoreButton().SendMessage(BM_CLICK, 0, 0);
                       }),
              IDIGNORE);
}

// A sign picture: a block inside a white border (the top-left colour, transparent).
test_support::BmpImage Sign(int width, int height, std::uint32_t colour) {
    test_support::BmpImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width) * height, 0xFFFFFF);
    // The loops leave out the outermost pixels on every side, so a 16 by 16 sign has a 14 by 14
    // block inside its white border.
    for (int y = 1; y < height - 1; ++y)
        for (int x = 1; x < width - 1; ++x)
            image.pixels[static_cast<std::size_t>(y) * width + x] = colour;
    return image;
}

TEST_F(CTmcOnRouteDialogTest, APlateWithTwoSignsLooksAsItsGolden) {
    // The entry names the signs by file name only; this is the folder in which the dialog has to
    // find them.
    const std::wstring signs = L"\\Storage Card\\Ruvato\\tmc\\signs\\";
    bed_.Root().WriteHostFile(signs + L"jam.bmp",
                              test_support::WriteBmpFile(Sign(16, 16, 0xFF0000)));
    // Its size differs from the first sign's, so the golden also fixes how a narrower and taller
    // picture is placed in the row.
    bed_.Root().WriteHostFile(signs + L"works.bmp",
                              test_support::WriteBmpFile(Sign(12, 20, 0x00A000)));
    TMCCollisionEntry entry = Entry(1, 0);
    entry.message.m_plateKind = 0;
    entry.message.m_roadClass = 2;
    entry.message.m_roadText = L"A8";
    entry.message.m_signs = {L"jam.bmp", L"works.bmp"};
    CTmcOnRouteDialog dialog(bed_.Frame(), &entry, texts_.Handle());
    RunModal(dialog, [&] {
        // The start of the sign row as it is on the screen: the plate and the two signs.
        const RECT& row = dialog.StatusBar().GetRect();
        POINT origin{row.left, row.top};
        // The row's rectangle is in client coordinates, while the pixels are read from the DC of
        // the whole screen.
        ClientToScreen(dialog.m_hWnd, &origin);
        HDC screen = GetDC(nullptr);
        // An EXPECT rather than an ASSERT, so that the DC is released even when the picture
        // differs.
        EXPECT_TRUE(test_support::MatchesGolden(
            test_support::SourceTreePath("tests/ui/dialogs/golden/TmcOnRouteSignRow.png").string(),
            64, row.bottom - row.top,
            [&](int x, int y) {
                const COLORREF c = GetPixel(screen, origin.x + x, origin.y + y);
                // Packs the colour into 16 bits, five for red, six for green and five for blue.
                // The red sign 0xFF0000 becomes 0xF800, and the green one 0x00A000 becomes 40 <<
                // 5, which is 0x0500.
                return static_cast<std::uint16_t>(((GetRValue(c) >> 3) << 11) |
                                                  ((GetGValue(c) >> 2) << 5) | (GetBValue(c) >> 3));
            },
            8, 4));
        ReleaseDC(nullptr, screen);
    });
}

} // namespace
