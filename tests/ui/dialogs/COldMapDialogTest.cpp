// The old map notice: its texts, the focus on "button_ok", and the three results (the No
// button answering No although its identifier is that of IDCANCEL).

#include "ui/dialogs/COldMapDialog.h"

#include "tests/support/ThreadedSuite.h"
#include "tests/support/ui/dialogs/DialogTestBed.h"
#include "ui/dialogs/CBaseDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using test_support::DialogBed;
using test_support::RunModal;
using test_support::TextModule;

// Opens the old map notice over a test bed and checks what it shows and how it ends. SetUp writes
// the dialog's layout before a test builds one, and the strings here supply its captions and texts
// by number. Both tests act inside the lambda given to RunModal, where the dialog's windows exist;
// the result that RunModal returns is what the dialog's caller would get.
const char* const kTexts = "285 Show this notice again?\n286 No\n287 OK\n"
                           "736 The map may be out of date.\n";

std::wstring Caption(CWnd& button) {
    CString text;
    button.GetWindowText(text);
    return std::wstring(text);
}

class COldMapDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The file name comes from the dialog class itself, so the test and the dialog cannot
        // disagree about it. The two buttons differ in x, 10 and 130, which lets a test tell from
        // a position that this file was read.
        bed_.WriteLayout(COldMapDialog::kLayout,
                         "[size]\r\nx=0\r\ny=0\r\ncx=240\r\ncy=200\r\n"
                         "[static_text]\r\nx=10\r\ny=10\r\ncx=220\r\ncy=60\r\n"
                         "[static_agree]\r\nx=10\r\ny=80\r\ncx=220\r\ncy=30\r\n"
                         "[button_ok]\r\nx=10\r\ny=150\r\ncx=100\r\ncy=30\r\n"
                         "[button_no]\r\nx=130\r\ny=150\r\ncx=100\r\ncy=30\r\n");
    }

    DialogBed bed_;
    TextModule texts_{kTexts};
};
RUVATO_THREADED_SUITE(COldMapDialogTest);

TEST_F(COldMapDialogTest, ShowsItsTextsWithTheFocusOnOk) {
    COldMapDialog dialog(bed_.Frame(), texts_.Handle());
    RunModal(dialog, [&] {
        EXPECT_EQ(Caption(dialog.OkButton()), L"OK");
        EXPECT_EQ(Caption(dialog.NoButton()), L"No");
        EXPECT_EQ(std::wstring(dialog.Notice().GetText()), L"The map may be out of date.");
        EXPECT_EQ(std::wstring(dialog.Question().GetText()), L"Show this notice again?");
        EXPECT_EQ(::GetFocus(), dialog.OkButton().m_hWnd);
        RECT rect{};
        // The window rectangle is in screen coordinates; the layout's numbers are relative to the
        // dialog's client area, so the corner is converted before it is compared.
        GetWindowRect(dialog.NoButton().m_hWnd, &rect);
        POINT topLeft{rect.left, rect.top};
        ScreenToClient(dialog.m_hWnd, &topLeft);
        EXPECT_EQ(topLeft.x, 130); // laid out from the dialog's own file
    });
}

TEST_F(COldMapDialogTest, EachWayOutHasItsResult) {
    // One way to leave the dialog: the action carried out on the open dialog and the result
    // RunModal must then return.
    struct Case {
        const char* name;
        std::function<void(COldMapDialog&)> act;
        INT_PTR result;
    };
    // Only the two buttons give a real answer, IDYES or IDNO. The other three ways share IDCANCEL,
    // so a caller can tell "No" from "not answered".
    const Case cases[] = {
        {"button_ok", [](COldMapDialog& d) { d.OkButton().SendMessage(BM_CLICK, 0, 0); }, IDYES},
        // The No button's identifier is IDCANCEL's, yet it answers No.
        {"button_no", [](COldMapDialog& d) { d.NoButton().SendMessage(BM_CLICK, 0, 0); }, IDNO},
        // The Back key cancels: the caller leaves the notice switched on.
        {"Back key", [](COldMapDialog& d) { d.SendMessage(WM_HOTKEY, 0xC3, MAKELONG(0, 0xC3)); },
         IDCANCEL},
        {"closed from outside", [](COldMapDialog&) { CBaseDialog::CancelAllDialogs(); }, IDCANCEL},
        {"close request", [](COldMapDialog& d) { d.SendMessage(CBaseDialog::kRequestClose, 0, 0); },
         IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A dialog that has ended cannot serve the next case, so each one gets its own.
        COldMapDialog dialog(bed_.Frame(), texts_.Handle());
        const INT_PTR result = RunModal(dialog, [&] {
            // The actions are sent messages or direct calls, so they are finished on return and
            // the end of the modal state can be checked at once, without pumping messages.
            c.act(dialog);
            EXPECT_TRUE(dialog.IsModalEnded());
        });
        EXPECT_EQ(result, c.result);
    }
}

} // namespace
