// The popups of the route views as the views reach them: the block popup's distance, the
// input popup's prompt and text, the stored route list's delete, edit and choice, and the
// simple progress dialog standing until it is let go.

#include "ui/dialogs/RouteViewDialogs.h"

#include "tests/support/ThreadedSuite.h"
#include "tests/support/ui/dialogs/DialogTestBed.h"
#include "ui/dialogs/CBaseDialog.h"
#include "ui/dialogs/CMessageBoxDialog.h"
#include "ui/dialogs/CSimpleProgressDialog.h"
#include "ui/dialogs/CVeskBlockPopup.h"
#include "ui/dialogs/CVeskInputPopup.h"
#include "ui/dialogs/CVeskXtraPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_support::DialogBed;

// Works the route views' popups mostly by sending BM_CLICK to their real buttons, so the popups'
// own handlers run and end them. For the modal ones a callback or an answer is queued first, then
// the call through IRouteViewDialogs::Get() opens the popup and returns with its result. The
// simple progress dialog differs: its call returns while the window stands, and the window lives
// as long as the returned pointer owns it.
class RouteViewDialogsTest : public ::testing::Test {
protected:
    DialogBed bed_;
};
RUVATO_THREADED_SUITE(RouteViewDialogsTest);

TEST_F(RouteViewDialogsTest, TheBlockPopupsDistanceAndTheInputPopupsText) {
    IRouteViewDialogs* dialogs = IRouteViewDialogs::Get();
    ASSERT_NE(dialogs, nullptr) << "the dialog services register them";
    test_support::OnNextDialog([](CDialog& dialog) {
        auto* popup = dynamic_cast<CVeskBlockPopup*>(&dialog);
        ASSERT_NE(popup, nullptr);
        // One click both picks the distance and closes the popup: the call returns IDOK with 2000
        // and no further button is pressed.
        popup->Button(4).SendMessage(BM_CLICK, 0, 0);
    });
    std::int32_t distance = 0;
    EXPECT_EQ(dialogs->ChooseBlockDistance(bed_.Frame(), distance), IDOK);
    EXPECT_EQ(distance, 2000);

    std::wstring title;
    std::wstring preset;
    test_support::OnNextDialog([&](CDialog& dialog) {
        auto* popup = dynamic_cast<CVeskInputPopup*>(&dialog);
        ASSERT_NE(popup, nullptr);
        // Title and preset are read before SetInputText replaces the text the popup opened with.
        title = popup->Title().GetText();
        preset = popup->GetText();
        popup->SetInputText(L"Sunday");
        popup->OkButton().SendMessage(BM_CLICK, 0, 0);
    });
    // Goes in as the preset and comes back as the result: "Tour" is shown, "Sunday" is returned.
    std::wstring text = L"Tour";
    EXPECT_TRUE(dialogs->InputText(bed_.Frame(), L"Route name", text));
    EXPECT_EQ(title, L"Route name");
    EXPECT_EQ(preset, L"Tour");
    EXPECT_EQ(text, L"Sunday");

    test_support::AnswerNextDialog(IDCANCEL);
    // Still holds "Sunday" from the accepted run, so it is set back; a cancel must then leave it
    // untouched.
    text = L"Tour";
    EXPECT_FALSE(dialogs->InputText(bed_.Frame(), L"Route name", text));
    EXPECT_EQ(text, L"Tour");
}

// The list is sorted with its first entry selected; edit and delete (after its question)
// reach the handlers; OK hands out the selected entry.
TEST_F(RouteViewDialogsTest, TheStoredRouteListCallsItsHandlersAndHandsOutTheChoice) {
    IRouteViewDialogs* dialogs = IRouteViewDialogs::Get();
    ASSERT_NE(dialogs, nullptr);
    std::vector<PopupListItemPtr> entries;
    // Deliberately out of order: sorted they are Alps, Moor, Tour, so index 0 in the popup is
    // "Alps", the entry that gets edited and deleted.
    for (const wchar_t* name : {L"Tour", L"Alps", L"Moor"})
        entries.emplace_back(new PopupListItem(name));
    std::vector<std::wstring> edited;
    std::vector<std::wstring> deleted;
    test_support::OnNextDialog([](CDialog& dialog) {
        auto* popup = dynamic_cast<CVeskXtraPopup*>(&dialog);
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->EditButton(), nullptr);
        ASSERT_NE(popup->DeleteButton(), nullptr);
        EXPECT_EQ(popup->GetSelectedIndex(), 0u);
        popup->EditButton()->SendMessage(BM_CLICK, 0, 0);
        // Must be queued before the click, since SendMessage does not return until the question it
        // opens has been answered.
        test_support::AnswerNextDialog(IDYES); // the delete question
        popup->DeleteButton()->SendMessage(BM_CLICK, 0, 0);
        // With "Alps" deleted the selection has moved to "Moor", now the first entry, and that is
        // what is handed out.
        popup->ChooseButton().SendMessage(BM_CLICK, 0, 0);
    });
    PopupListItemPtr chosen;
    // The delete handler is passed before the edit handler; both lambdas take the same parameter,
    // so only the position tells them apart.
    const INT_PTR result = dialogs->ChooseEntry(
        bed_.Frame(), entries, [&](const PopupListItemPtr& e) { deleted.push_back(e->m_text); },
        [&](const PopupListItemPtr& e) { edited.push_back(e->m_text); }, chosen);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(edited, std::vector<std::wstring>{L"Alps"});
    EXPECT_EQ(deleted, std::vector<std::wstring>{L"Alps"});
    ASSERT_NE(chosen.get(), nullptr);
    EXPECT_EQ(chosen->m_text, L"Moor");
}

TEST_F(RouteViewDialogsTest, TheSimpleProgressDialogStandsUntilItIsLetGo) {
    IRouteViewDialogs* dialogs = IRouteViewDialogs::Get();
    ASSERT_NE(dialogs, nullptr);
    std::unique_ptr<IProgressCallback> progress = dialogs->ShowSimpleProgress(bed_.Frame(), 200);
    ASSERT_NE(progress, nullptr);
    auto* dialog = dynamic_cast<CSimpleProgressDialog*>(progress.get());
    ASSERT_NE(dialog, nullptr);
    // The handle is copied because dialog dangles once progress is reset, while IsWindow can still
    // be asked about the handle.
    const HWND window = dialog->m_hWnd;
    ASSERT_TRUE(IsWindow(window));
    EXPECT_TRUE(dialog->IsWindowVisible());
    // This dialog is shown without a visible Cancel button, and reporting progress must not make
    // it count as cancelled.
    EXPECT_FALSE(dialog->CancelButton().IsWindowVisible());
    progress->SetCount(1);
    progress->SetIndex(1);
    progress->SetProgress(50);
    EXPECT_FALSE(progress->IsCancelled());
    // Deletes the dialog through its IProgressCallback pointer, and that alone must destroy the
    // window; no close call comes before it.
    progress.reset();
    EXPECT_FALSE(IsWindow(window));
}

} // namespace
