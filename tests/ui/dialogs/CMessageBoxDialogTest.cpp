// The message box: buttons, focus and results by type, the text's place in its area, the
// box growing for a tall text, centring, and its look against small golden images.

#include "ui/dialogs/CMessageBoxDialog.h"

#include "tests/support/ThreadedSuite.h"
#include "tests/support/maprender/GoldenImage.h"
#include "tests/support/platform/SourceTree.h"
#include "tests/support/ui/dialogs/DialogTestBed.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using test_support::DialogBed;
using test_support::RunModal;
using test_support::TextModule;

// Runs real message boxes over a test bed's frame and checks them while they are open. A test
// first writes the layout file, then builds a box with its text and type, and passes RunModal a
// lambda that inspects the open box or presses its buttons; RunModal returns the box's result. The
// strings here are the button captions and the message looked up by number, one "number text" line
// each. Geometry is checked against the numbers that Layout writes, so a change there moves the
// expected values of the tests below.
const char* const kTexts = "46 Yes\n47 No\n97 OK\n98 Cancel\n301 Accept\n302 Decline\n"
                           "500 Drive on\n";

// The box is 200 x 150 and the buttons span 116..140, which leaves 10 below them. The message area
// starts at 10, so a height of 100 ends it at 110, just above the buttons. areaKeys is put in
// before the next section header and so belongs to [message_area]; each key in it must end with
// its own line break, or the header would run into it.
std::string Layout(int areaHeight, int x = 10, int y = 20, const std::string& areaKeys = "") {
    return "[size]\r\nx=" + std::to_string(x) + "\r\ny=" + std::to_string(y) +
           "\r\ncx=200\r\ncy=150\r\n"
           "[message_area]\r\nx=10\r\ny=10\r\ncx=180\r\ncy=" +
           std::to_string(areaHeight) + "\r\n" + areaKeys +
           "[first_button]\r\nx=10\r\ny=116\r\ncx=80\r\ncy=24\r\n"
           "[second_button]\r\nx=110\r\ny=116\r\ncx=80\r\ncy=24\r\n";
}

// The text is copied out of the local CString into the returned wstring, so the caller holds no
// pointer into a dead object.
std::wstring Caption(CWnd& button) {
    CString text;
    button.GetWindowText(text);
    return text;
}

// GetWindowRect answers in screen coordinates. Just the top left corner is converted and the size
// is added back: with the parent's client origin at 10,20, a child of 80 x 24 at screen 20,136
// gives 10,116,90,140.
RECT ClientRectOf(CWnd& parent, CWnd& child) {
    RECT rect{};
    GetWindowRect(child.m_hWnd, &rect);
    POINT topLeft{rect.left, rect.top};
    ScreenToClient(parent.m_hWnd, &topLeft);
    return RECT{topLeft.x, topLeft.y, topLeft.x + rect.right - rect.left,
                topLeft.y + rect.bottom - rect.top};
}

// Built anew for each test, so no layout file or box carries over. The text module is a member
// because boxes are given its handle and must not outlive it.
class CMessageBoxDialogTest : public ::testing::Test {
protected:
    DialogBed bed_;
    TextModule texts_{kTexts};
};
RUVATO_THREADED_SUITE(CMessageBoxDialogTest);

TEST_F(CMessageBoxDialogTest, ButtonsFocusAndResultsByType) {
    bed_.WriteLayout(L"msgboxminlt.ini", Layout(100));
    // What a box of one type must show and return. The results belong to the buttons by position,
    // first and second, not by caption.
    struct Case {
        UINT type;
        std::wstring first; // empty: no first button
        std::wstring second;
        bool buttonsShown;
        INT_PTR firstResult;
        INT_PTR secondResult;
    };
    // In types 1, 4 and 8 the refusing button comes first and the agreeing one second. Accept and
    // Decline of type 8 answer with the same IDYES and IDNO as Yes and No. Type 22 has both
    // buttons with their captions but hidden; its two results are never compared, because that box
    // is left by the Back key.
    const Case cases[] = {
        {0, L"", L"OK", true, 0, IDOK},        {1, L"Cancel", L"OK", true, IDCANCEL, IDOK},
        {4, L"No", L"Yes", true, IDNO, IDYES}, {8, L"Decline", L"Accept", true, IDNO, IDYES},
        {22, L"No", L"Yes", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        // The second button (the one Return presses) has the focus.
        for (int press = 0; press < 3; ++press) {
            // A press ends the box, so every press gets a new one. The message is given here by
            // its number, 500; the other tests pass the text itself.
            CMessageBoxDialog box(bed_.Frame(), 500, c.type, texts_.Handle());
            const INT_PTR result = RunModal(box, [&] {
                // A type without a first button creates no window for it, so the null handle is
                // the sign to test. Its caption may be read only when the window exists.
                EXPECT_EQ(box.FirstButton().m_hWnd != nullptr, !c.first.empty());
                if (!c.first.empty()) {
                    EXPECT_EQ(Caption(box.FirstButton()), c.first);
                }
                EXPECT_EQ(Caption(box.SecondButton()), c.second);
                EXPECT_EQ(box.SecondButton().IsWindowVisible(), c.buttonsShown);
                if (c.buttonsShown) {
                    EXPECT_EQ(::GetFocus(), box.SecondButton().m_hWnd);
                }
                // Press 0 takes the first button, press 1 the second and press 2 the Back key.
                // Type 0 has no first button, so its press 0 falls through to the second. The
                // messages are sent, not posted, so the box has handled them before the lambda
                // returns. In WM_HOTKEY the high word of lParam is the key and the low word the
                // modifiers, here none.
                if (press == 2 || !c.buttonsShown)
                    box.SendMessage(WM_HOTKEY, 0xC3, MAKELONG(0, 0xC3)); // Back
                else if (press == 0 && !c.first.empty())
                    box.FirstButton().SendMessage(BM_CLICK, 0, 0);
                else
                    box.SecondButton().SendMessage(BM_CLICK, 0, 0);
            });
            // Repeats the choice made in the lambda, in the same order; the two must be changed
            // together. For type 4 the three presses give IDNO, IDYES and IDCANCEL, for type 0
            // they give IDOK, IDOK and IDCANCEL.
            const INT_PTR expected = press == 2 || !c.buttonsShown    ? IDCANCEL
                                     : press == 0 && !c.first.empty() ? c.firstResult
                                                                      : c.secondResult;
            EXPECT_EQ(result, expected) << "press " << press;
        }
    }
    // Command 1 of a box without a first button does nothing.
    CMessageBoxDialog box(bed_.Frame(), 500, 0, texts_.Handle());
    RunModal(box, [&] {
        // 1 is also the value of IDOK, whose usual handling closes a dialog, so the box has to
        // swallow this command itself.
        box.SendMessage(WM_COMMAND, 1, 0);
        EXPECT_FALSE(box.IsModalEnded());
    });
}

// The height of a line depends on the font, so it is measured first and the later layouts are
// built from it instead of from fixed pixels.
TEST_F(CMessageBoxDialogTest, TheTextIsCentredFillsItsAreaOrGrowsTheBox) {
    // The height of one line in the message font.
    bed_.WriteLayout(L"msgboxminlt.ini", Layout(100));
    // Set from inside the lambda, and needed by both later blocks.
    int line = 0;
    {
        CMessageBoxDialog box(bed_.Frame(), L"Drive on", L"", 0, texts_.Handle());
        RunModal(box, [&] {
            const RECT& text = box.GetMessageRect();
            HDC dc = GetDC(box.m_hWnd);
            ASSERT_NE(box.GetMessageFont(), nullptr);
            HGDIOBJ old = SelectObject(dc, box.GetMessageFont()->font);
            // The width is that of the message area, 180, so the text would wrap here as it does
            // in the box. With DT_CALCRECT nothing is drawn; DrawTextW just moves the rectangle's
            // bottom to the height needed.
            RECT measured{0, 0, 180, 100};
            DrawTextW(dc, L"Drive on", -1, &measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
            // The font belongs to the box's style and must not stay selected in a device context
            // that is given back.
            SelectObject(dc, old);
            ReleaseDC(box.m_hWnd, dc);
            line = measured.bottom - measured.top;
            EXPECT_GT(line, 0);
            // A line shorter than the area is what makes this the centring case; at 100 or more
            // the next two checks would test something else.
            EXPECT_LT(line, 100);
            // Vertically in the middle of the area 10..110.
            EXPECT_EQ(text.top, 60 - line / 2);
            // The area's middle is 10 + 100 / 2 = 60. A line of 16 pixels thus lies at 52..68.
            EXPECT_EQ(text.bottom, 60 + line / 2);
            EXPECT_EQ(text.left, 10);
        });
    }
    // A failed ASSERT inside the lambda leaves the lambda alone, not the test. The height would
    // then still be 0 and the layouts below would be meaningless, so the test stops here.
    ASSERT_GT(line, 0);
    {
        // Exactly as tall as the area: the area itself.
        bed_.WriteLayout(L"msgboxminlt.ini", Layout(line));
        CMessageBoxDialog box(bed_.Frame(), L"Drive on", L"", 0, texts_.Handle());
        RunModal(box, [&] {
            EXPECT_EQ(box.GetMessageRect().top, 10);
            EXPECT_EQ(box.GetMessageRect().bottom, 10 + line);
            EXPECT_EQ(box.GetMessageRect().right, 190);
        });
    }
    {
        // Three lines in an area of one: the box and its buttons move down by two lines.
        bed_.WriteLayout(L"msgboxminlt.ini", Layout(line));
        // Type 4 is used because it has two buttons, and both have to move.
        CMessageBoxDialog box(bed_.Frame(), L"One\nTwo\nThree", L"", 4, texts_.Handle());
        RunModal(box, [&] {
            RECT window{};
            GetWindowRect(box.m_hWnd, &window);
            // The text needs 3 * line and the area offers one, so 2 * line is missing. With a line
            // of 16 the box becomes 182 high and the buttons start at 148.
            EXPECT_EQ(window.bottom - window.top, 150 + 2 * line);
            // A box placed by its layout grows downwards; its top stays where the layout put it.
            EXPECT_EQ(window.top, 20);
            EXPECT_EQ(box.GetMessageRect().bottom - box.GetMessageRect().top, 3 * line);
            EXPECT_EQ(ClientRectOf(box, box.FirstButton()).top, 116 + 2 * line);
            EXPECT_EQ(ClientRectOf(box, box.SecondButton()).top, 116 + 2 * line);
            EXPECT_EQ(ClientRectOf(box, box.SecondButton()).bottom, 140 + 2 * line);
        });
    }
}

// A text taller than the screen grows the box only up to the screen's edge, centred or placed
// by its layout; the buttons stay on the screen below the text, which is cut.
TEST_F(CMessageBoxDialogTest, ATextTallerThanTheScreenGrowsTheBoxOnlyToTheScreensEdge) {
    // Sixty lines pass the 320 pixels of the screen even with a font just 6 pixels high (360).
    std::wstring text;
    for (int line = 1; line <= 60; ++line)
        text += L"Line " + std::to_wstring(line) + L"\n";
    struct Case {
        int x, y;      // "size"; 0, 0 centres the box
        RECT expected; // the box on the 240 x 320 screen
    };
    // Centred, the box is 200 wide on 240, so it runs from 20 to 220 and takes the full height.
    // Placed at 10,20 it keeps its top and can grow to 300, down to the screen's edge at 320.
    const Case cases[] = {{0, 0, {20, 0, 220, 320}}, {10, 20, {10, 20, 210, 320}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        bed_.WriteLayout(L"msgboxminlt.ini", Layout(20, c.x, c.y));
        CMessageBoxDialog box(bed_.Frame(), text, L"", 4, texts_.Handle());
        RunModal(box, [&] {
            RECT window{};
            GetWindowRect(box.m_hWnd, &window);
            EXPECT_EQ(window.left, c.expected.left);
            EXPECT_EQ(window.top, c.expected.top);
            EXPECT_EQ(window.right, c.expected.right);
            EXPECT_EQ(window.bottom, c.expected.bottom);
            // The buttons keep their distance to the box's bottom (layout: 116..140 of 150).
            const int grow = window.bottom - window.top - 150;
            // The centred box grows by 320 - 150 = 170, which puts the buttons at 286..310; the
            // placed one grows by 300 - 150 = 150, which puts them at 266..290.
            for (CLinkedButton* button : {&box.FirstButton(), &box.SecondButton()}) {
                EXPECT_EQ(ClientRectOf(box, *button).top, 116 + grow);
                EXPECT_EQ(ClientRectOf(box, *button).bottom, 140 + grow);
            }
            // The text's rectangle ends above the buttons, well short of the whole text.
            const RECT& message = box.GetMessageRect();
            EXPECT_EQ(message.top, 10);
            // The area of 20 gets the same growth as the box: it ends at 200 in the centred box
            // and at 180 in the placed one, so the gap of 86 to the buttons stays.
            EXPECT_EQ(message.bottom, 10 + 20 + grow);
            HDC dc = GetDC(box.m_hWnd);
            HGDIOBJ old = SelectObject(dc, box.GetMessageFont()->font);
            RECT whole{0, 0, 180, 20};
            DrawTextW(dc, text.c_str(), -1, &whole, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
            SelectObject(dc, old);
            ReleaseDC(box.m_hWnd, dc);
            // Proves that the text really had to be cut: measured whole, it is taller than the
            // screen.
            EXPECT_GT(whole.bottom - whole.top, 320);
        });
    }
}

TEST_F(CMessageBoxDialogTest, SizeAtTheOriginCentresTheBoxOverItsParent) {
    struct Case {
        int x, y;
        int left, top;
    };
    // Centring needs both coordinates to be 0, and gives 20,85 here. With one of them set, the
    // other 0 is an ordinary position at the screen's edge.
    const Case cases[] = {{0, 0, (240 - 200) / 2, (320 - 150) / 2}, {0, 30, 0, 30}, {5, 0, 5, 0}};
    for (const Case& c : cases) {
        bed_.WriteLayout(L"msgboxminlt.ini", Layout(100, c.x, c.y));
        CMessageBoxDialog box(bed_.Frame(), L"Drive on", L"", 0, texts_.Handle());
        RunModal(box, [&] {
            RECT window{};
            GetWindowRect(box.m_hWnd, &window);
            EXPECT_EQ(window.left, c.left) << c.x << "," << c.y;
            EXPECT_EQ(window.top, c.top) << c.x << "," << c.y;
        });
    }
}

TEST_F(CMessageBoxDialogTest, EmptyFontAndColourTakeTheStaticTextStyle) {
    // The keys are present but have no value, which must count as not set rather than as black or
    // as a font without a name.
    bed_.WriteLayout(L"msgboxminlt.ini", Layout(100, 10, 20, "Textcolor=\r\nfont=\r\n"));
    CMessageBoxDialog box(bed_.Frame(), L"Drive on", L"", 0, texts_.Handle());
    RunModal(box, [&] {
        EXPECT_EQ(box.GetTextColor(), bed_.Style().staticText.text);
        ASSERT_NE(box.GetMessageFont(), nullptr);
        // Compares pointers: the box uses the style's own font object, not a copy that looks the
        // same.
        EXPECT_EQ(box.GetMessageFont(), bed_.Style().GetFont(bed_.Style().staticText.font));
    });
    bed_.WriteLayout(L"msgboxminlt.ini", Layout(100, 10, 20, "Textcolor=FF0000\r\n"));
    CMessageBoxDialog blue(bed_.Frame(), L"Drive on", L"", 0, texts_.Handle());
    // The value is read as a hexadecimal COLORREF, whose byte order is blue, green, red. FF0000 is
    // therefore blue, not the red it would be on a web page.
    RunModal(blue, [&] { EXPECT_EQ(blue.GetTextColor(), RGB(0, 0, 255)); });
}

// The box as it is on the screen, against its golden image.
::testing::AssertionResult BoxMatches(CMessageBoxDialog& box, const char* golden) {
    RECT window{};
    GetWindowRect(box.m_hWnd, &window);
    // The device context of the whole screen, so the picture includes the child windows as they
    // were really painted. Pixels are therefore addressed from the window's screen position.
    HDC screen = GetDC(nullptr);
    auto result = test_support::MatchesGolden(
        test_support::SourceTreePath(std::string("tests/ui/dialogs/golden/") + golden).string(),
        window.right - window.left, window.bottom - window.top,
        [&](int x, int y) {
            // The colour is packed into 16 bits, 5 for red, 6 for green and 5 for blue, by
            // dropping the low bits: pure red becomes 0xF800 and white 0xFFFF.
            const COLORREF c = GetPixel(screen, window.left + x, window.top + y);
            return static_cast<std::uint16_t>(((GetRValue(c) >> 3) << 11) |
                                              ((GetGValue(c) >> 2) << 5) | (GetBValue(c) >> 3));
        },
        8, 4);
    // The pixel lambda reads from this device context, so it is released after the comparison, and
    // the result is kept in a variable until then.
    ReleaseDC(nullptr, screen);
    return result;
}

TEST_F(CMessageBoxDialogTest, QuestionWithTwoLinesLooksAsItsGolden) {
    bed_.WriteLayout(L"msgboxminlt.ini", Layout(100));
    CMessageBoxDialog box(bed_.Frame(), L"Stop the guidance\nand plan anew?", L"", 4,
                          texts_.Handle());
    // The comparison has to run inside the lambda, while the box is still on the screen.
    RunModal(box, [&] { EXPECT_TRUE(BoxMatches(box, "MessageBoxQuestion.png")); });
}

TEST_F(CMessageBoxDialogTest, AGrownBoxLooksAsItsGolden) {
    // An area of 20 is too low for the four lines, so the picture shows the grown box with its
    // button moved down.
    bed_.WriteLayout(L"msgboxminlt.ini", Layout(20));
    CMessageBoxDialog box(bed_.Frame(), L"One\nTwo\nThree\nFour", L"", 0, texts_.Handle());
    RunModal(box, [&] { EXPECT_TRUE(BoxMatches(box, "MessageBoxGrown.png")); });
}

} // namespace
