// The menu views' popups as the program opens them: the old-map notice, the country choice
// with its entries, match mode and preselection, the target lists with their edit and
// delete handlers, and the naming popup preset with the favourite's name.

#include "ui/dialogs/MenuViewDialogs.h"

#include "tests/support/ThreadedSuite.h"
#include "tests/support/ui/dialogs/DialogTestBed.h"
#include "ui/dialogs/CMessageBoxDialog.h"
#include "ui/dialogs/COldMapDialog.h"
#include "ui/dialogs/CVeskInputPopupVariant.h"
#include "ui/dialogs/CVeskSimpleSearchPopup.h"
#include "ui/dialogs/CVeskXtraPopup.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using test_support::DialogBed;

// Opens each popup through IMenuViewDialogs::Get() and looks at it from inside while it is up. A
// test first queues a callback with OnNextDialog, or a plain answer with AnswerNextDialog, and
// then makes the call that opens the dialog; queued later, it would come too late. The callback
// copies what the popup shows into captured locals and ends it, and the checks on those locals
// follow once the call has returned. Entries builds the lists, giving each text to both
// constructor arguments of its item.
std::vector<PopupListItemPtr> Entries(std::initializer_list<const wchar_t*> texts) {
    std::vector<PopupListItemPtr> entries;
    for (const wchar_t* text : texts)
        entries.push_back(PopupListItemPtr(new PopupListItem(text, text)));
    return entries;
}

class MenuViewDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { bed_ = std::make_unique<DialogBed>(); }
    // Destroys the bed while the fixture object still exists; bed_ is null from here on.
    void TearDown() override { bed_.reset(); }
    IMenuViewDialogs& Dialogs() { return *IMenuViewDialogs::Get(); }

    std::unique_ptr<DialogBed> bed_;
};
// The program's document runs its power and light threads.
RUVATO_THREADED_SUITE(MenuViewDialogsTest);

TEST_F(MenuViewDialogsTest, TheProgramRegistersThemAndTheNoticeAnswersAsItsDialog) {
    ASSERT_NE(dynamic_cast<MenuViewDialogs*>(IMenuViewDialogs::Get()), nullptr);
    bool notice = false;
    test_support::OnNextDialog([&](CDialog& dialog) {
        notice = dynamic_cast<COldMapDialog*>(&dialog) != nullptr;
        // Sends the command of the No button instead of calling EndDialog, so the IDNO below comes
        // from the dialog's own handling.
        dialog.SendMessage(WM_COMMAND, COldMapDialog::kNoId, 0);
    });
    EXPECT_EQ(Dialogs().ShowOldMapNotice(bed_->Frame()), IDNO);
    EXPECT_TRUE(notice);
}

TEST_F(MenuViewDialogsTest, TheCountryChoiceFiltersByItsMatchModeAndStartsAtThePreselection) {
    const std::vector<PopupListItemPtr> entries =
        Entries({L"Austria - Tirol", L"Germany - All states", L"Germany - Berlin"});
    struct Case {
        int matchMode;
        std::vector<std::wstring> shownForBer;
    };
    // Only "Germany - Berlin" contains "ber", ignoring case, and no text begins with it. Mode 1 is
    // expected to show nothing for it, mode 2 that one entry.
    const Case cases[] = {{1, {}}, {2, {L"Germany - Berlin"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.matchMode);
        std::vector<std::wstring> shown;
        std::wstring selected;
        std::vector<std::wstring> filtered;
        test_support::OnNextDialog([&](CDialog& dialog) {
            auto* popup = dynamic_cast<CVeskSimpleSearchPopup*>(&dialog);
            // A failed ASSERT leaves only this callback, not the test, so the checks after
            // ChooseCountry still run.
            ASSERT_NE(popup, nullptr);
            // The list and the selection are read before any input, so they are the state the
            // popup opened in.
            shown = popup->ShownTexts();
            selected = popup->GetSelectedItem()->m_text;
            popup->OnInputChanged(L"ber");
            filtered = popup->ShownTexts();
            // With "ber" typed neither case shows "Germany - All states", so the input is changed
            // again before that entry is selected.
            popup->OnInputChanged(L"");
            // Differs from the preselected entry, so handing back the preselection would fail the
            // check on chosen.
            popup->SelectItemByText(L"Germany - All states");
            dialog.EndDialog(IDOK);
        });
        PopupListItemPtr chosen;
        EXPECT_EQ(Dialogs().ChooseCountry(bed_->Frame(), entries, c.matchMode, L"Germany - Berlin",
                                          chosen),
                  IDOK);
        EXPECT_EQ(shown, (std::vector<std::wstring>{L"Austria - Tirol", L"Germany - All states",
                                                    L"Germany - Berlin"}));
        EXPECT_EQ(selected, L"Germany - Berlin");
        EXPECT_EQ(filtered, c.shownForBer);
        // Compares the pointers: the very item passed in must come back, not another with the same
        // text.
        EXPECT_EQ(chosen.get(), entries[1].get());
    }
    test_support::AnswerNextDialog(IDCANCEL);
    // A fresh pointer, because the one in the loop was filled by OK; after a cancel it must still
    // be null.
    PopupListItemPtr chosen;
    EXPECT_EQ(Dialogs().ChooseCountry(bed_->Frame(), entries, 1, L"", chosen), IDCANCEL);
    EXPECT_EQ(chosen.get(), nullptr);
}

TEST_F(MenuViewDialogsTest, TheTargetListsHandEditAndDeleteToTheView) {
    struct Case {
        bool favourites;
        const wchar_t* editButton;
    };
    // The flag also decides the name of the edit button: "edit" for the favourites, "Save" for the
    // recent targets.
    for (const Case& c : {Case{true, L"edit"}, Case{false, L"Save"}}) {
        SCOPED_TRACE(c.favourites ? "favourites" : "recent");
        // Made anew for each case, so the deletion in the first pass cannot shorten the list of
        // the second.
        const std::vector<PopupListItemPtr> entries = Entries({L"Harbour", L"Station", L"Zoo"});
        std::vector<std::wstring> edited;
        std::vector<std::wstring> deleted;
        IMenuViewDialogs::TargetListHandlers handlers;
        // Both handlers capture the vectors by reference and run while ShowTargetList is still on
        // the stack.
        handlers.edit = [&](const PopupListItemPtr& entry) { edited.push_back(entry->m_text); };
        handlers.remove = [&](const PopupListItemPtr& entry) { deleted.push_back(entry->m_text); };
        std::wstring editName;
        test_support::OnNextDialog([&](CDialog& dialog) {
            auto* popup = dynamic_cast<CVeskXtraPopup*>(&dialog);
            ASSERT_NE(popup, nullptr);
            ASSERT_NE(popup->EditButton(), nullptr);
            ASSERT_NE(popup->DeleteButton(), nullptr);
            editName = popup->EditButton()->GetName();
            // The texts are already in alphabetical order, so index 1 is "Station" whether or not
            // the popup sorts them.
            popup->SelectItem(1);
            popup->OnEdit();
            // The deletion is asked first.
            test_support::OnNextDialog([](CDialog& box) {
                EXPECT_NE(dynamic_cast<CMessageBoxDialog*>(&box), nullptr);
                box.EndDialog(IDYES);
            });
            // Opens the question and returns only when it is answered, which is why its answer is
            // queued just before, from inside the outer callback.
            popup->OnDelete();
            // Three entries less the deleted one, counted while the popup is still open.
            EXPECT_EQ(popup->GetItemCount(), 2u);
            dialog.EndDialog(IDOK);
        });
        PopupListItemPtr chosen;
        EXPECT_EQ(Dialogs().ShowTargetList(bed_->Frame(), entries, c.favourites, handlers, chosen),
                  IDOK);
        EXPECT_EQ(editName, c.editButton);
        EXPECT_EQ(edited, std::vector<std::wstring>{L"Station"});
        EXPECT_EQ(deleted, std::vector<std::wstring>{L"Station"});
        ASSERT_NE(chosen.get(), nullptr);
        // "Station" is gone, so OK must hand out one of the two left; the test leaves open which.
        EXPECT_NE(chosen->m_text, L"Station");
    }
}

TEST_F(MenuViewDialogsTest, TheRenameIsTheNamingPopupPresetWithTheName) {
    StoredTargetHandle record = StoredTargetRecord::Make(nullptr);
    record->label = L"Work";
    std::wstring preset;
    test_support::OnNextDialog([&](CDialog& dialog) {
        auto* popup = dynamic_cast<CVeskInputPopupVariant*>(&dialog);
        ASSERT_NE(popup, nullptr);
        preset = popup->GetText();
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(Dialogs().RenameFavourite(bed_->Frame(), record), IDCANCEL);
    EXPECT_EQ(preset, L"Work");
    // A cancelled rename must leave the record's own label as it was.
    EXPECT_EQ(record->label, L"Work");
}

} // namespace
