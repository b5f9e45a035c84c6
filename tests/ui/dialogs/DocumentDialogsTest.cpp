// The list of places a handed-over target may mean, on the real list popup: the document
// over the fixture town with two streets of one name asks through it, and the driver's row
// decides which street becomes the selected target; the title stays plain text.

#include "ui/dialogs/DocumentDialogs.h"

#include "navlib/NavLibCoreImpl.h"
#include "navlib/StoredTargetRecord.h"
#include "navlib/TargetImpl.h"
#include "platform/resources/DialogTemplates.h"
#include "platform/user/MessageBox.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/navlib/TownCore.h"
#include "tests/support/ui/dialogs/DialogTestBed.h"
#include "ui/controls/CSkinButton.h"
#include "ui/controls/CSkinStatic.h"
#include "ui/controls/CSkinStyle.h"
#include "ui/dialogs/CBaseDialog.h"
#include "ui/dialogs/CMessageBoxDialog.h"
#include "ui/dialogs/CVeskListPopup.h"
#include "ui/shell/CStrVanDoc.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using test_support::OnNextDialog;

std::wstring TextOf(CWnd& window) {
    CString text;
    window.GetWindowText(text);
    return text;
}

// The popup's entries, title and first rows as the driver saw them.
struct Seen {
    std::vector<std::wstring> texts;
    std::vector<std::wstring> rows;
    std::wstring title;
};

// Keeps what the popup shows, then taps the row (1 the first) or, for 0, cancels it; `then`
// answers the dialog that follows.
void AnswerInThePopup(Seen& seen, int row, std::function<void(CDialog&)> then = nullptr) {
    OnNextDialog([&seen, row, then](CDialog& dialog) {
        if (then)
            OnNextDialog(then);
        auto* popup = dynamic_cast<CVeskListPopup*>(&dialog);
        ASSERT_NE(popup, nullptr);
        for (std::size_t i = 0; i < popup->GetItemCount(); ++i)
            seen.texts.push_back(popup->GetItem(i)->m_text);
        for (int i = 0; i < static_cast<int>(seen.texts.size()) && i < 4; ++i)
            seen.rows.push_back(TextOf(popup->Row(i)));
        seen.title = popup->GetShownTitle();
        if (row > 0)
            popup->OnRowClicked(row);
        else
            popup->EndDialog(IDCANCEL);
    });
}

class DocumentDialogsTest : public ::testing::Test {
protected:
    DocumentDialogsTest()
        : town_("poi \"Bramwick\" type 5 letter t attr 0x1 : 13.4200 52.5150\n"
                "road \"Brook Lane\" type 1004 houses 1-9 2-10 : 13.3900 52.5200, 13.3950 52.5200\n"
                "road \"Brook Lane\" type 1004 houses 1-9 2-10 : 13.4500 52.5300, 13.4550 "
                "52.5300\n") {}

    void SetUp() override {
        ASSERT_TRUE(town_.IsOpen());
        platform::SetMessageBoxHandler([](LPCWSTR, LPCWSTR, UINT) { return IDOK; });
        platform::SetDialogTemplates(nullptr, "dialog 148 160 120 \"\"\n");
        town_.Root().MakeHostFolder(L"\\Storage Card\\Ruvato");
        test_support::WriteScreenSkin(town_.Root(), L"\\Storage Card\\Skins");
        style_.Load(L"\\Storage Card\\Skins", L"Day");
        CBaseDialog::SetSkinStyle(&style_);
        CSkinButton::SetSkinStyle(&style_);
        CSkinStatic::SetSkinStyle(&style_);
        IDocumentDialogs::Set(&dialogs_);
        document_ = std::make_unique<CStrVanDoc>();
        ASSERT_TRUE(document_->OnNewDocument());
        // The server makes its street index without opening it on the map.
        StreetIndexPtr index;
        dynamic_cast<NavLibCoreImpl&>(*document_->GetNavLibCore()).getStreetIndex(index);
        if (index && !index->IsOpen())
            index->Open(TownCore::kLevelPath);
        ASSERT_TRUE(index && index->IsOpen());
    }
    void TearDown() override {
        document_.reset();
        IDocumentDialogs::Set(nullptr);
        CBaseDialog::SetSkinStyle(nullptr);
        CSkinButton::SetSkinStyle(nullptr);
        CSkinStatic::SetSkinStyle(nullptr);
        platform::RemoveDialogTemplates(nullptr);
        platform::SetMessageBoxHandler(nullptr);
    }

    TownCore town_;
    CSkinStyle style_;
    DocumentDialogs dialogs_;
    std::unique_ptr<CStrVanDoc> document_;
};
// The document runs its power and light threads.
RUVATO_THREADED_SUITE(DocumentDialogsTest);

TEST_F(DocumentDialogsTest, AHandedOverTargetOfTwoEqualStreetsLetsTheDriverChooseInThePopup) {
    StoredTargetRecord line(nullptr);
    line.countryId = 49;
    line.cityName = L"Bramwick";
    line.streetName = L"Brook Lane";
    line.houseNumber = L"3";
    const std::wstring text = line.formatLine();
    struct Case {
        const char* what;
        int row;
        bool accepted;
        float west; // the west end of the chosen street
    };
    for (const Case& c :
         {Case{"the second row", 2, true, 13.45f}, Case{"the first row", 1, true, 13.39f},
          Case{"cancelled", 0, false, 0.0f}}) {
        SCOPED_TRACE(c.what);
        vexo::IntfPtr<TargetImpl> before;
        document_->GetNavLibCore()->TargetFactory(before);
        vexo::IntfPtr<TargetImpl> held = before;
        document_->SetSelectedTarget(held);
        Seen seen;
        bool told = false;
        // The place not taken is said in a message box after the list.
        const auto tell = [&told](CDialog& dialog) {
            told = dynamic_cast<CMessageBoxDialog*>(&dialog) != nullptr;
            dialog.EndDialog(IDOK);
        };
        AnswerInThePopup(seen, c.row, c.accepted ? nullptr : std::function<void(CDialog&)>(tell));
        EXPECT_EQ(document_->HandleCommandLine(text), c.accepted);
        ASSERT_EQ(seen.texts.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(seen.texts[i].rfind(L"Brook Lane", 0), 0u);
            // The rows show the second texts, which begin with the first.
            EXPECT_EQ(seen.rows[i].rfind(seen.texts[i], 0), 0u);
        }
        EXPECT_EQ(told, !c.accepted);
        vexo::IntfPtr<TargetImpl> selected = document_->GetSelectedTarget();
        if (c.accepted) {
            ASSERT_NE(selected.get(), before.get());
            EXPECT_EQ(selected->getStreetObjectName(), L"Brook Lane");
            GeoPointF at{};
            ASSERT_TRUE(selected->getPosition(at));
            EXPECT_NEAR(at.x, c.west, 0.005f);
        } else {
            EXPECT_EQ(selected.get(), before.get()) << "the selected target stays";
        }
    }
}

TEST_F(DocumentDialogsTest, TheTitleIsPlainTextAndTheFirstPageIsShown) {
    std::vector<IDocumentDialogs::MultiResultEntry> entries;
    for (int i = 0; i < 6; ++i)
        entries.push_back(
            {L"Mill Lane " + std::to_wstring(i), L"Mill Lane,\r\nArea " + std::to_wstring(i)});
    Seen seen;
    AnswerInThePopup(seen, 4);
    EXPECT_EQ(dialogs_.ShowMultiResultPopup(L"Which %s %n %d?", entries), 3);
    EXPECT_EQ(seen.title, L"Which %s %n %d? 1/2");
    EXPECT_EQ(seen.rows.front(), L"Mill Lane,\r\nArea 0");
    EXPECT_EQ(seen.texts.size(), 6u);
}

} // namespace
