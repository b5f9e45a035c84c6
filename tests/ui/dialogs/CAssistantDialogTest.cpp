// The first-run assistant: which pages [StrVan] totalnumber gives and how they are
// numbered, the buttons along the way, the ways out, and the first page as drawn.

#include "ui/dialogs/CAssistantDialog.h"
#include "ui/dialogs/CAssistantPageIntroduction1.h"
#include "ui/dialogs/CAssistantPageIntroduction2.h"
#include "ui/dialogs/CAssistantPageIntroduction3.h"

#include "framework/config/CProfileManager.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/maprender/GoldenImage.h"
#include "tests/support/platform/SourceTree.h"
#include "tests/support/ui/dialogs/DialogTestBed.h"
#include "ui/controls/CLayoutResolution.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using test_support::DialogBed;
using test_support::OnNextDialog;
using test_support::RunModal;
using test_support::TextModule;

// One text per line, the id first. 805 is the format of the page title and takes the page's number
// and the total.
const char* const kTexts = "6 Finish\n45 Cancel\n386 Next\n387 Previous\n805 Page %d of %d\n"
                           "792 Welcome\n793 Drive with guidance.\n794 The map\n795 Follow it.\n"
                           "796 Automatic\n797 It zooms itself.\n799 GPS\n800 Reception\n"
                           "801 Wait for the fix.\n802 TMC\n803 Traffic\n804 Messages\n";

std::wstring Caption(CWnd& button) {
    CString text;
    button.GetWindowText(text);
    return std::wstring(text);
}

// A missing page or control gives "(none)", so a wrong layout of pages shows up as a readable
// difference in the comparison instead of a crash.
std::wstring Text(CAssistantPage* page, const wchar_t* name) {
    CSkinStatic* text = page != nullptr ? page->FindStatic(name) : nullptr;
    return text != nullptr ? std::wstring(text->GetText()) : L"(none)";
}

class CAssistantDialogTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The page total is static and outlasts the dialog, so a total left by one test would
        // change the titles in the next.
        CAssistantDialog::SetPageTotal(CAssistantDialog::kDefaultPageTotal);
    }

    // [StrVan] totalnumber of the settings file; a negative value leaves the key out.
    void SetTotalNumber(int value) {
        // Writes the value through the profile manager, then flushes and closes the file so that
        // the assistant finds it on disk when it starts.
        const std::wstring prefs = GetUserConfigFolder() + L"prefs.ini";
        auto profiles = CProfileManager::GetInstance();
        profiles->OpenFile(prefs, true);
        if (value >= 0)
            profiles->WriteInt(prefs, L"StrVan", L"totalnumber", value);
        profiles->FlushFile(prefs);
        profiles->CloseFile(prefs);
    }

    // Declared before bed_ and therefore destroyed after it, so the texts are still there while
    // the bed is taken down.
    TextModule texts_{kTexts};
    DialogBed bed_;
};
RUVATO_THREADED_SUITE(CAssistantDialogTest);

TEST_F(CAssistantDialogTest, TheTotalNumberChoosesThePagesAndHowTheyAreCounted) {
    struct Case {
        int totalNumber; // -1: not in the file
        std::vector<std::wstring> names;
        std::vector<std::wstring> titles;
    };
    // The total in the titles is one less than totalnumber: 5 gives "of 4", 7 gives "of 6", and a
    // missing key counts as 5. The pages do not follow that number: only 6 adds intro6, and 7
    // shows four pages numbered up to "4 of 6". The case without the key stands first, before
    // another case has written it.
    const Case cases[] = {
        {-1,
         {L"intro1", L"intro2", L"intro3", L"intro5"},
         {L"Page 1 of 4", L"Page 2 of 4", L"Page 3 of 4", L"Page 4 of 4"}},
        {5,
         {L"intro1", L"intro2", L"intro3", L"intro5"},
         {L"Page 1 of 4", L"Page 2 of 4", L"Page 3 of 4", L"Page 4 of 4"}},
        {6,
         {L"intro1", L"intro2", L"intro3", L"intro5", L"intro6"},
         {L"Page 1 of 5", L"Page 2 of 5", L"Page 3 of 5", L"Page 4 of 5", L"Page 5 of 5"}},
        {7,
         {L"intro1", L"intro2", L"intro3", L"intro5"},
         {L"Page 1 of 6", L"Page 2 of 6", L"Page 3 of 6", L"Page 4 of 6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.totalNumber);
        SetTotalNumber(c.totalNumber);
        std::vector<std::wstring> names, titles, texts;
        bool ended = false;
        // Registered before the assistant starts, because the call below returns only when the
        // dialog has ended. A failed ASSERT leaves just this function; ended then stays false and
        // the checks after the run fail too.
        OnNextDialog([&](CDialog& shown) {
            auto* dialog = dynamic_cast<CAssistantDialog*>(&shown);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(::GetFocus(), dialog->NextButton().m_hWnd);
            for (std::size_t i = 0; i < dialog->GetPageCount(); ++i) {
                names.push_back(dialog->GetPage(i)->GetName());
                titles.push_back(Text(dialog->GetPage(i), L"title"));
            }
            texts.push_back(Text(dialog->GetPage(0), L"text1"));
            // Index 3 is intro5 in each case, so the same two texts are expected whatever the
            // total.
            texts.push_back(Text(dialog->GetPage(3), L"text3"));
            // Next through every page; the last one's next ends the assistant.
            for (std::size_t i = 0; i < dialog->GetPageCount(); ++i) {
                EXPECT_EQ(dialog->GetCurrentIndex(), i);
                EXPECT_EQ(Caption(dialog->NextButton()),
                          i + 1 < dialog->GetPageCount() ? L"Next" : L"Finish");
                EXPECT_EQ(dialog->PreviousButton().IsWindowEnabled(), i != 0);
                // BM_CLICK is sent, not posted, so the page has changed by the time the next round
                // reads the index. The click on the last page closes the assistant.
                dialog->NextButton().SendMessage(BM_CLICK, 0, 0);
            }
            ended = dialog->IsModalEnded();
        });
        CAssistantDialog::RunFirstRunAssistant(nullptr, NavLibCorePtr(), texts_.Handle());
        EXPECT_TRUE(ended);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(texts, (std::vector<std::wstring>{L"Welcome", L"Wait for the fix."}));
    }
}

TEST_F(CAssistantDialogTest, BackFromTheLastPageRestoresTheNextCaption) {
    // Built by hand with three pages, so the settings file plays no part here.
    CAssistantDialog dialog(bed_.Frame(), texts_.Handle());
    dialog.AddPage(CAssistantPagePtr(new CAssistantPageIntroduction1(texts_.Handle())));
    dialog.AddPage(CAssistantPagePtr(new CAssistantPageIntroduction2(texts_.Handle())));
    dialog.AddPage(CAssistantPagePtr(new CAssistantPageIntroduction3(texts_.Handle())));
    const INT_PTR result = RunModal(dialog, [&] {
        EXPECT_FALSE(dialog.PreviousButton().IsWindowEnabled());
        dialog.PreviousButton().SendMessage(WM_COMMAND, CAssistantDialog::kPreviousId, 0);
        EXPECT_EQ(dialog.GetCurrentIndex(), 0u) << "no page before the first";
        // Two clicks lead from index 0 to 2, the last of three pages, where the caption turns into
        // "Finish". One step back has to turn it into "Next" again.
        dialog.NextButton().SendMessage(BM_CLICK, 0, 0);
        dialog.NextButton().SendMessage(BM_CLICK, 0, 0);
        EXPECT_EQ(Caption(dialog.NextButton()), L"Finish");
        EXPECT_TRUE(dialog.PreviousButton().IsWindowEnabled());
        dialog.PreviousButton().SendMessage(BM_CLICK, 0, 0);
        EXPECT_EQ(dialog.GetCurrentIndex(), 1u);
        EXPECT_EQ(Caption(dialog.NextButton()), L"Next");
        EXPECT_FALSE(dialog.IsModalEnded());
        // Ends the run from a middle page; the result checked below is the cancel id, not that of
        // a finished assistant.
        dialog.CancelButton().SendMessage(BM_CLICK, 0, 0);
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(CAssistantDialogTest, AWrongTitleFormatIsShownAsItStands) {
    // The title is filled with two integers, but %s would take one for a pointer and %n would
    // write through the other. The page has to notice that the format does not fit and show it
    // unformatted.
    TextModule bad{"805 Page %s of %n\n386 Next\n"};
    CAssistantPageIntroduction1 page(bad.Handle());
    // The page works without a dialog around it, which is enough to read its title.
    page.Create(nullptr);
    EXPECT_EQ(Text(&page, L"title"), L"Page %s of %n");
}

TEST_F(CAssistantDialogTest, TheFirstPageLooksAsItsGolden) {
    // Both layouts are written before the dialog and its page exist, since they are read from
    // there. The three buttons are 70 wide with gaps of 10 and end at 235, inside the width of
    // 240.
    bed_.WriteLayout(CAssistantDialog::kLayout, "[size]\r\nx=0\r\ny=0\r\ncx=240\r\ncy=160\r\n"
                                                "[cancel]\r\nx=5\r\ny=125\r\ncx=70\r\ncy=30\r\n"
                                                "[previous]\r\nx=85\r\ny=125\r\ncx=70\r\ncy=30\r\n"
                                                "[next]\r\nx=165\r\ny=125\r\ncx=70\r\ncy=30\r\n");
    bed_.WriteLayout(CAssistantPageIntroduction1::kLayout,
                     "[title]\r\nx=5\r\ny=5\r\ncx=230\r\ncy=20\r\n"
                     "[text1]\r\nx=5\r\ny=40\r\ncx=230\r\ncy=20\r\n"
                     "[text2]\r\nx=5\r\ny=70\r\ncx=230\r\ncy=20\r\n");
    CAssistantDialog dialog(bed_.Frame(), texts_.Handle());
    dialog.AddPage(CAssistantPagePtr(new CAssistantPageIntroduction1(texts_.Handle())));
    RunModal(dialog, [&] {
        RECT window{};
        // The picture is taken from the screen while the dialog is open, so the window's position
        // has to be added to each pixel's coordinates.
        GetWindowRect(dialog.m_hWnd, &window);
        HDC screen = GetDC(nullptr);
        EXPECT_TRUE(test_support::MatchesGolden(
            test_support::SourceTreePath("tests/ui/dialogs/golden/AssistantFirstPage.png").string(),
            window.right - window.left, window.bottom - window.top,
            [&](int x, int y) {
                const COLORREF c = GetPixel(screen, window.left + x, window.top + y);
                // Packs the colour into 16 bits, the form the golden comparison takes: five bits
                // of red, six of green, five of blue. White gives 31, 63 and 31, together 0xFFFF;
                // a green of 0x80 alone gives 32 << 5 = 0x400.
                return static_cast<std::uint16_t>(((GetRValue(c) >> 3) << 11) |
                                                  ((GetGValue(c) >> 2) << 5) | (GetBValue(c) >> 3));
            },
            8, 4));
        // The comparison above uses EXPECT, so a mismatch still gets here and the screen's device
        // context is given back.
        ReleaseDC(nullptr, screen);
    });
}

} // namespace
