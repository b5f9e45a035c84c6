// The input popup: "Ok" follows the text, the keyboards' pads and typing on them, and the
// naming popup storing the record in the document's favourites, with the storage's three
// answers, also as the document opens it; the document's message box.

#include "ui/dialogs/CVeskInputPopup.h"
#include "ui/dialogs/CVeskInputPopupVariant.h"

#include "navlib/TargetStorageImpl.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/navlib/RecordingNavLibCore.h"
#include "tests/support/ui/dialogs/DialogTestBed.h"
#include "ui/controls/IShellServices.h"
#include "ui/dialogs/CMessageBoxDialog.h"
#include "ui/shell/IDocumentDialogs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using test_support::DialogBed;
using test_support::LanguageShell;
using test_support::RunModal;
using test_support::TextModule;

// Favourites that answer the add with a set answer and count what they are asked.
class AnsweringFavorites : public TargetStorageImpl {
public:
    AnsweringFavorites() : TargetStorageImpl(nullptr, L"favorites.txt") {}
    // Notes the label as it is at the moment of the call, so a test sees the name the record was
    // offered under even when the popup changes it back afterwards. A null handle is noted as
    // "(none)". The base is not called, so nothing is really stored.
    int addStoredTarget(StoredTargetHandle record, bool skipDuplicateTest) override {
        added.push_back(record.get() != nullptr ? record->label : L"(none)");
        skipped = skipDuplicateTest;
        return answer;
    }
    bool save() override {
        ++saves;
        return true;
    }
    int answer = kAdded;
    std::vector<std::wstring> added;
    // Starts as true, so a false shows that an add was made and that it asked for the duplicate
    // check.
    bool skipped = true;
    int saves = 0;
};

// The recording facade whose favourites storage is an AnsweringFavorites.
class FavoritesNavLibCore : public RecordingNavLibCore {
public:
    // Given to DialogBed in SetUp as the maker of its core; the second argument is not used.
    static void Make(NavLibCorePtr& out, const std::uint32_t*) {
        out = NavLibCorePtr(new FavoritesNavLibCore);
    }
    vexo::IntfPtr<TargetStorageImpl>& TargetStorageFactory(vexo::IntfPtr<TargetStorageImpl>& out,
                                                           const std::wstring& fileName) override {
        // Compares the last 13 characters, the length of "favorites.txt", so a name with a path in
        // front matches too. The size is tested first because size() - 13 would wrap round for a
        // shorter name and substr would throw. For other files out goes back as it came in.
        if (fileName.size() >= 13 && fileName.substr(fileName.size() - 13) == L"favorites.txt")
            out = vexo::IntfPtr<TargetStorageImpl>(TargetStoragePtr(new AnsweringFavorites));
        return out;
    }
};

std::wstring Caption(CWnd& button) {
    CString text;
    button.GetWindowText(text);
    return std::wstring(text);
}

void Click(CWnd& button) {
    button.SendMessage(BM_CLICK, 0, 0);
}

class CVeskInputPopupTest : public ::testing::Test {
protected:
    // The bed is made first, because the shell has to take the place of the one its document
    // brings. The layout is written here so that it is there before a test makes its popup.
    void SetUp() override {
        bed_ = std::make_unique<DialogBed>("", &FavoritesNavLibCore::Make);
        // In place of the document, whose language library is not there.
        shell_ = std::make_unique<LanguageShell>(texts_.Handle());
        bed_->WriteLayout(CVeskInputPopup::kLayout,
                          "[Input]\r\nx=10\r\ny=40\r\ncx=200\r\ncy=30\r\n"
                          "[Ok]\r\nx=180\r\ny=80\r\ncx=50\r\ncy=30\r\n"
                          "[Backspace]\r\nx=120\r\ny=80\r\ncx=50\r\ncy=30\r\n"
                          "[keyboard]\r\nx=0\r\ny=150\r\n");
    }
    // Goes in the reverse order of SetUp. The text module is a plain member and lives until the
    // fixture is destroyed, so the handle given to the shell stays valid for as long as the shell
    // does.
    void TearDown() override {
        shell_.reset();
        bed_.reset();
    }
    // Hands out the very storage the document uses, so an answer set here is the one the popup
    // meets. The cast relies on FavoritesNavLibCore having made that storage.
    AnsweringFavorites& Favorites() {
        auto* favorites = dynamic_cast<AnsweringFavorites*>(bed_->Document()->GetFavorites().get());
        EXPECT_NE(favorites, nullptr);
        return *favorites;
    }

    // Each line is a text id followed by its text: 97 is the Ok caption, 180 and 181 are the
    // messages for a taken name and a stored place, 746 to 748 belong to the keyboard pads, and
    // 759 is the title of the naming popup.
    TextModule texts_{"97 Ok\n180 That name is taken.\n181 That place is stored.\n"
                      "746 ABC\n747 Sym\n748 123\n759 Name the destination\n"};
    std::unique_ptr<DialogBed> bed_;
    std::unique_ptr<LanguageShell> shell_;
};
RUVATO_THREADED_SUITE(CVeskInputPopupTest);

TEST_F(CVeskInputPopupTest, BackspaceToEmptyDisablesOk) {
    CVeskInputPopup popup(bed_->Frame());
    popup.SetText(L"AB");
    const INT_PTR result = RunModal(popup, [&] {
        EXPECT_FALSE(popup.MainMenuButton().IsWindowVisible());
        EXPECT_EQ(Caption(popup.OkButton()), L"Ok");
        EXPECT_TRUE(popup.OkButton().IsWindowEnabled());
        // With "AB" preset the first press leaves "A" and Ok stays enabled; just the second, which
        // empties the text, disables it.
        Click(popup.BackspaceButton());
        EXPECT_EQ(std::wstring(popup.Input().GetText()), L"A");
        EXPECT_TRUE(popup.OkButton().IsWindowEnabled());
        Click(popup.BackspaceButton());
        EXPECT_EQ(std::wstring(popup.Input().GetText()), L"");
        EXPECT_FALSE(popup.OkButton().IsWindowEnabled()) << "with the last character";
        Click(popup.BackspaceButton()); // nothing left to delete
        EXPECT_EQ(popup.GetText(), L"");
        // The character is sent to the popup window, not to the input line, and must still end up
        // in the text and enable Ok again.
        popup.SendMessage(WM_CHAR, L'C', 0);
        EXPECT_TRUE(popup.OkButton().IsWindowEnabled());
        popup.SendMessage(WM_CHAR, VK_BACK, 0); // the keyboards' backspace key
        EXPECT_FALSE(popup.OkButton().IsWindowEnabled());
        popup.SendMessage(WM_HOTKEY, 0xC3, MAKELONG(0, 0xC3)); // Back key
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(popup.GetText(), L"");
}

// No text is set, so Ok has to be disabled from the opening on and not just after a change of the
// text.
TEST_F(CVeskInputPopupTest, AnEmptyPresetShowsOkDisabled) {
    CVeskInputPopup popup(bed_->Frame());
    RunModal(popup, [&] { EXPECT_FALSE(popup.OkButton().IsWindowEnabled()); });
}

TEST_F(CVeskInputPopupTest, ACharacterOnTheSymbolsPadIsAppended) {
    CVeskInputPopup popup(bed_->Frame());
    popup.SetText(L"Caf");
    const INT_PTR result = RunModal(popup, [&] {
        EXPECT_TRUE(popup.AbcKeyboard().IsWindowVisible());
        Click(popup.SwitchSymButton());
        // Mode 2 goes with the symbols pad. The same button leads there and back, so its caption
        // changes with the pad and the second click below returns to the letters.
        EXPECT_EQ(popup.KeyboardMode(), 2);
        EXPECT_EQ(popup.AbcKeyboard().GetPad(), CAbcKeyboardWnd::kSymbols);
        EXPECT_EQ(Caption(popup.SwitchSymButton()), L"ABC") << "the way back to the letters";
        // A letter outside ASCII has to arrive as one unchanged wide character, both in the input
        // line and in the text read after Ok.
        popup.SendMessage(WM_CHAR, L'É', 0);
        EXPECT_EQ(std::wstring(popup.Input().GetText()), L"CafÉ");
        Click(popup.SwitchSymButton());
        EXPECT_EQ(popup.AbcKeyboard().GetPad(), CAbcKeyboardWnd::kLetters);
        Click(popup.OkButton());
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(popup.GetText(), L"CafÉ");
}

TEST_F(CVeskInputPopupTest, T9ReplacesTheAbcKeyboardOnTheLettersPadOnly) {
    CVeskInputPopup popup(bed_->Frame());
    RunModal(popup, [&] {
        popup.OnSwitchT9();
        EXPECT_TRUE(popup.T9Keyboard().IsWindowVisible());
        EXPECT_FALSE(popup.AbcKeyboard().IsWindowVisible());
        // The numbers are a pad of the ABC keyboard, so leaving the letters hides the T9 window
        // without turning T9 off. The second OnSwitchNr returns to the letters and brings T9 back.
        popup.OnSwitchNr();
        EXPECT_FALSE(popup.T9Keyboard().IsWindowVisible());
        EXPECT_EQ(popup.AbcKeyboard().GetPad(), CAbcKeyboardWnd::kNumbers);
        popup.OnSwitchNr();
        EXPECT_TRUE(popup.T9Keyboard().IsWindowVisible()) << "back on the letters, T9 still on";
    });
}

TEST_F(CVeskInputPopupTest, TheNamingPopupStoresOrReportsTheStoragesAnswer) {
    struct Case {
        int answer;
        INT_PTR result;
        std::wstring message; // empty: none shown
        std::wstring labelAfter;
        int saves;
    };
    const Case cases[] = {
        {1, IDOK, L"", L"Work", 1},
        // The same name is stored: the record gets its former name back.
        {2, IDCANCEL, L"That name is taken.", L"Old name", 0},
        // The same place is stored: the record keeps the typed name.
        {3, IDCANCEL, L"That place is stored.", L"Work", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("answer " + std::to_string(c.answer));
        AnsweringFavorites& favorites = Favorites();
        favorites.answer = c.answer;
        // The cases share one storage object. Without clearing it, the second case would find
        // "Work" in the list twice and the save of the first case still counted.
        favorites.added.clear();
        favorites.saves = 0;
        StoredTargetHandle record = StoredTargetRecord::Make(nullptr);
        record->label = L"Old name";
        record->note = L"a note";
        CVeskInputPopupVariant popup(bed_->Frame(), &record);
        std::wstring shown;
        int boxes = 0;
        const INT_PTR result = RunModal(popup, [&] {
            for (wchar_t ch : std::wstring(L"Work"))
                popup.SendMessage(WM_CHAR, ch, 0);
            if (!c.message.empty()) {
                // Registered before the click, because the message box runs its own modal loop
                // inside Click and nothing after the click runs until the box has ended.
                test_support::OnNextDialog([&](CDialog& dialog) {
                    if (auto* box = dynamic_cast<CMessageBoxDialog*>(&dialog)) {
                        ++boxes;
                        shown = box->GetText();
                    }
                    // Ends whichever dialog has come up, so a wrong one cannot hold the test in
                    // its loop; it is missing from the count of boxes instead.
                    dialog.EndDialog(IDOK);
                });
            }
            Click(popup.OkButton());
            EXPECT_TRUE(popup.IsModalEnded());
        });
        EXPECT_EQ(result, c.result);
        // The storage is offered "Work" under each of the three answers. With answer 2 the label
        // goes back to "Old name" after the add, which is why the noted label and the record's own
        // label differ there.
        EXPECT_EQ(favorites.added, std::vector<std::wstring>{L"Work"});
        EXPECT_FALSE(favorites.skipped) << "stored with the duplicate check";
        EXPECT_EQ(boxes, c.message.empty() ? 0 : 1);
        EXPECT_EQ(shown, c.message);
        EXPECT_EQ(record->label, c.labelAfter);
        // The note was "a note" before the popup and is empty afterwards, whether or not the
        // record was stored.
        EXPECT_EQ(record->note, L"");
        EXPECT_EQ(favorites.saves, c.saves);
    }
}

TEST_F(CVeskInputPopupTest, TheDocumentOpensTheNamingPopupTitled759) {
    AnsweringFavorites& favorites = Favorites();
    StoredTargetHandle record = StoredTargetRecord::Make(nullptr);
    std::wstring title;
    // The handler must be in place before ShowStoreTargetPopup, which does not return until the
    // popup has ended. It types one letter and presses Ok, and the storage's default answer lets
    // the add succeed.
    test_support::OnNextDialog([&](CDialog& dialog) {
        auto* popup = dynamic_cast<CVeskInputPopupVariant*>(&dialog);
        ASSERT_NE(popup, nullptr);
        title = popup->Title().GetText();
        popup->SendMessage(WM_CHAR, L'H', 0);
        Click(popup->OkButton());
    });
    EXPECT_TRUE(bed_->Document()->ShowStoreTargetPopup(record, bed_->Frame()));
    EXPECT_EQ(title, L"Name the destination");
    EXPECT_EQ(favorites.added, std::vector<std::wstring>{L"H"});
    EXPECT_EQ(record->label, L"H");
    EXPECT_EQ(favorites.saves, 1);
}

TEST_F(CVeskInputPopupTest, TheDocumentsMessageBoxIsTheSkinnedOneWithOneOkButton) {
    IDocumentDialogs* dialogs = IDocumentDialogs::Get();
    ASSERT_NE(dialogs, nullptr);
    std::wstring shown;
    // Starts as true, so the false expected at the end has to come from the box itself.
    bool twoButtons = true;
    test_support::OnNextDialog([&](CDialog& dialog) {
        auto* box = dynamic_cast<CMessageBoxDialog*>(&dialog);
        ASSERT_NE(box, nullptr);
        shown = box->GetText();
        twoButtons = box->HasTwoButtons();
        // The single button of this box is reached as the second one, and clicking it gives IDOK.
        Click(box->SecondButton());
    });
    EXPECT_EQ(dialogs->MessageBox(bed_->Frame(), CVeskInputPopupVariant::kSamePlaceText), IDOK);
    EXPECT_EQ(shown, L"That place is stored.");
    EXPECT_FALSE(twoButtons);
}

} // namespace
