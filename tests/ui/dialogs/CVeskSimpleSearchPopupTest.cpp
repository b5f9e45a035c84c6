// The simple search popup: typing filters the entries by their folded text, in match
// modes 1 and 2; duplicates among neighbours go; the whole list chooses.

#include "ui/dialogs/CVeskSimpleSearchPopup.h"

#include "ui/dialogs/CVeskListPopup.h"
#include "ui/dialogs/CVeskXtraPopup.h"

#include "tests/support/ThreadedSuite.h"
#include "tests/support/ui/dialogs/DialogTestBed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_support::DialogBed;
using test_support::RunModal;
using Texts = std::vector<std::wstring>;

// The entries keep the order of the given texts, which the filter and duplicate tests rely on.
void Fill(CVeskSimpleSearchPopup& popup, const Texts& texts) {
    for (const std::wstring& text : texts)
        popup.AddItem(PopupListItemPtr(new PopupListItem(text)));
}

class CVeskSimpleSearchPopupTest : public ::testing::Test {
protected:
    DialogBed bed_;
};
RUVATO_THREADED_SUITE(CVeskSimpleSearchPopupTest);

TEST_F(CVeskSimpleSearchPopupTest, TypingFiltersByBeginningThenByInnerMatches) {
    struct Case {
        int matchMode;
        std::wstring typed;
        Texts shown;
    };
    // Mode 1 wants the entry to begin with the typed text; mode 2 also takes matches further
    // inside and lists them last. So "hom" in mode 2 puts Bad Homburg behind the other two,
    // although it was added first. "enzb" finds Münzbach only through its folded form, muenzbach.
    const Case cases[] = {
        {1, L"hom", {L"Homburg", L"Homberg"}},
        {2, L"hom", {L"Homburg", L"Homberg", L"Bad Homburg"}},
        {1, L"HOMB", {L"Homburg", L"Homberg"}},
        {1, L"", {L"Bad Homburg", L"Homburg", L"Homberg"}},
        {1, L"x", {}},
        // ü and ue fold alike, either way round.
        {1, L"mü", {L"Muenster", L"Münzbach"}},
        {2, L"enzb", {L"Münzbach"}},
    };
    for (const Case& c : cases) {
        CVeskSimpleSearchPopup popup(bed_.Frame());
        Fill(popup, {L"Bad Homburg", L"Homburg", L"Homberg", L"Muenster", L"Münzbach"});
        popup.SetMatchMode(c.matchMode);
        RunModal(popup, [&] {
            popup.OnInputChanged(c.typed);
            Texts shown = popup.ShownTexts();
            // An empty text filters nothing out, and the case names only the first three of the
            // five entries, so the rest is cut off. A result shorter than three would be padded
            // with empty strings and still fail the comparison.
            if (c.typed.empty())
                shown.resize(3);
            EXPECT_EQ(shown, c.shown)
                << c.matchMode << " " << std::string(c.typed.begin(), c.typed.end());
            // Without a match there is nothing to choose, so both the centre row and the button
            // for the whole list must be disabled, as for "x".
            EXPECT_EQ(popup.Controls().listCenter.IsWindowEnabled(), !c.shown.empty())
                << c.matchMode << " " << std::string(c.typed.begin(), c.typed.end());
            EXPECT_EQ(popup.Controls().showList.IsWindowEnabled(), !c.shown.empty());
        });
        if (c.shown.empty()) {
            EXPECT_EQ(popup.GetSelectedItem().get(), nullptr);
        }
    }
}

TEST_F(CVeskSimpleSearchPopupTest, TypedLettersFilterAndTheCurrentEntryIsChosen) {
    CVeskSimpleSearchPopup popup(bed_.Frame());
    Fill(popup, {L"Bad Homburg", L"Homburg", L"Homberg"});
    const INT_PTR result = RunModal(popup, [&] {
        // The letters arrive as WM_CHAR messages, so the popup has to collect "hom" itself. No
        // match mode is set, but modes 1 and 2 both begin the result with Homburg, Homberg.
        for (wchar_t c : std::wstring(L"hom"))
            popup.SendMessage(WM_CHAR, c, 0);
        // One step down makes Homberg the current entry and moves Homburg to the row above, so the
        // click on the centre row chooses Homberg.
        popup.OnListDown();
        EXPECT_EQ(std::wstring(popup.Controls().listTop.GetText()), L"Homburg");
        popup.Controls().listCenter.SendMessage(BM_CLICK, 0, 0);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(popup.GetSelectedItem()->m_text, L"Homberg");
}

TEST_F(CVeskSimpleSearchPopupTest, DuplicatesGoOnlyBesideTheirTwin) {
    CVeskSimpleSearchPopup popup(bed_.Frame());
    // The second A goes because it follows its twin; the last A stays because B stands between.
    Fill(popup, {L"A", L"A", L"B", L"A"});
    popup.RemoveDuplicates();
    EXPECT_EQ(popup.AllTexts(), (Texts{L"A", L"B", L"A"}));
    EXPECT_EQ(popup.ShownTexts(), (Texts{L"A", L"B", L"A"}));
    CVeskSimpleSearchPopup sorted(bed_.Frame());
    // Ärzte must sort before Bahn. A plain comparison of character codes would put Ä behind Z.
    Fill(sorted, {L"Zell", L"Ärzte", L"Bahn"});
    sorted.SortItems();
    EXPECT_EQ(sorted.ShownTexts(), (Texts{L"Ärzte", L"Bahn", L"Zell"}));
    sorted.SelectItemByText(L"Bahn");
    EXPECT_EQ(sorted.CurrentIndex(), 1u);
    // A text that no entry has leaves the selection where it was.
    sorted.SelectItemByText(L"nothing");
    EXPECT_EQ(sorted.CurrentIndex(), 1u);
}

TEST_F(CVeskSimpleSearchPopupTest, TheWholeListChoosesAnEntry) {
    for (int kind : {0, 1}) {
        CVeskSimpleSearchPopup popup(bed_.Frame());
        Fill(popup, {L"One", L"Two", L"Three"});
        popup.SetListKind(kind);
        const INT_PTR result = RunModal(popup, [&] {
            // The answer is set up before OnShowList opens the list. The kind decides the class of
            // the list, and the casts depend on that: 0 gives a CVeskListPopup, 1 a
            // CVeskXtraPopup.
            test_support::OnNextDialog([kind](CDialog& list) {
                // Rows count from 1, so row 3 is Three. The other list starts at One, and a single
                // step down reaches Two.
                if (kind == 0)
                    static_cast<CVeskListPopup&>(list).OnRowClicked(3);
                else
                    static_cast<CVeskXtraPopup&>(list).OnListDown();
                if (kind == 1)
                    static_cast<CVeskXtraPopup&>(list).OnChoose();
            });
            popup.OnShowList();
        });
        // Choosing in the whole list also closes the search popup with IDOK; no further click is
        // needed.
        EXPECT_EQ(result, IDOK) << kind;
        EXPECT_EQ(popup.GetSelectedItem()->m_text, kind == 0 ? L"Three" : L"Two");
    }
}

} // namespace
