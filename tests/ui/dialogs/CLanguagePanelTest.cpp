// The language panel: the names of the language table, the list of the installed sound
// packs (empty without any, which leaves the language as it is) and a new choice marking
// the panel changed.

#include "ui/dialogs/CLanguagePanel.h"

#include "tests/support/ThreadedSuite.h"
#include "tests/support/ui/dialogs/DialogTestBed.h"
#include "tests/support/ui/views/RecordingPanelOwner.h"
#include "ui/dialogs/CVeskXtraPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using test_support::DialogBed;
using test_support::RecordingPanelOwner;
using test_support::TextModule;

// Drives the language panel as a user would: a command opens the list popup, and a callback
// registered beforehand reads its entries, moves the selection and chooses. The languages offered
// depend on the sound pack files that a test has put on the simulated storage card. A choice is
// held by the panel and reported to the recording owner, and Discard returns to the document's
// language. The members are declared in the order they depend on each other, the panel last, since
// it takes the owner and the document.
class CLanguagePanelTest : public ::testing::Test {
protected:
    CLanguagePanelTest() {
        // The text module comes before Show, so that the texts can be found when the panel
        // appears.
        panel_.SetResourceModule(texts_.Handle());
        panel_.Show(true);
    }
    // The entries the popup offers, chosen after `down` steps down from the preselected one.
    std::vector<std::pair<std::wstring, int>> Choose(int down) {
        std::vector<std::pair<std::wstring, int>> offered;
        // Must be registered before the command below, which opens the popup. The callback fills
        // `offered` by reference, so the popup has to be over by the time the command returns.
        test_support::OnNextDialog([&offered, down](CDialog& dialog) {
            auto& popup = static_cast<CVeskXtraPopup&>(dialog);
            for (std::size_t i = 0; i < popup.GetItemCount(); ++i)
                offered.emplace_back(popup.GetItem(i)->m_text, popup.GetItem(i)->m_value1);
            for (int i = 0; i < down; ++i)
                popup.OnListDown();
            popup.OnChoose();
        });
        panel_.OnCommand(1200);
        return offered;
    }
    void InstallSoundPack(const std::wstring& name) {
        // The file name alone announces the language; the content is a single filler byte.
        bed_.Root().WriteHostFile(L"\\Storage Card\\Ruvato\\Sound\\" + name + L"_sound.sfs", "x");
    }

    DialogBed bed_;
    RecordingPanelOwner owner_{bed_.Frame()};
    TextModule texts_{"60 Language\n61 German\n62 English\n461 French\n471 Czech\n472 Greek\n"
                      "478 Flemish\n789 Languages\n"};
    CLanguagePanel panel_{&owner_, bed_.Document()};
};
// The document of the bed runs its power and light threads.
RUVATO_THREADED_SUITE(CLanguagePanelTest);

TEST_F(CLanguagePanelTest, NamesOfTheLanguageTable) {
    // The table has gaps: 13 and 20 are named while 14 and 19 are not. The indices just outside
    // it, 0 and 27, and the negative one get the fallback text as well.
    const std::vector<std::pair<int, std::wstring>> names{{1, L"English"},
                                                          {2, L"German"},
                                                          {3, L"French"},
                                                          {13, L"Czech"},
                                                          {20, L"Greek"},
                                                          {26, L"Flemish"},
                                                          {0, L"Unknown Language"},
                                                          {14, L"Unknown Language"},
                                                          {19, L"Unknown Language"},
                                                          {27, L"Unknown Language"},
                                                          {-1, L"Unknown Language"}};
    for (const auto& [index, name] : names)
        EXPECT_EQ(panel_.GetLanguageName(index), name) << index;
    EXPECT_EQ(panel_.GetTitle(), L"Languages");
    EXPECT_EQ(panel_.Row().GetSplitLabel(), L"Language");
}

TEST_F(CLanguagePanelTest, WithoutSoundPacksTheListIsEmptyAndTheLanguageStays) {
    const int language = bed_.Document()->GetLanguage();
    const std::wstring shown = panel_.Row().GetValue();
    EXPECT_EQ(shown, panel_.GetLanguageName(language));
    // The popup still opens and "choose" is pressed on an empty list, which must neither change
    // the language nor report a change.
    EXPECT_TRUE(Choose(0).empty());
    EXPECT_EQ(panel_.GetLanguage(), language);
    EXPECT_EQ(panel_.Row().GetValue(), shown);
    EXPECT_TRUE(owner_.changes.empty());
}

TEST_F(CLanguagePanelTest, AnotherInstalledLanguageMarksTheChange) {
    // The steps below count from German, so the test makes sense only if the document starts with
    // language 2.
    ASSERT_EQ(bed_.Document()->GetLanguage(), 2);
    InstallSoundPack(L"german");
    InstallSoundPack(L"french");
    InstallSoundPack(L"english");
    // Sorted by name, German preselected and last: a step down stays on it.
    EXPECT_EQ(Choose(1), (std::vector<std::pair<std::wstring, int>>{
                             {L"English", 1}, {L"French", 3}, {L"German", 2}}));
    EXPECT_EQ(panel_.GetLanguage(), 2) << "the same language again";
    EXPECT_TRUE(owner_.changes.empty());

    test_support::OnNextDialog([](CDialog& dialog) {
        auto& popup = static_cast<CVeskXtraPopup&>(dialog);
        // From German at index 2 one step up lands on French at index 1, whose value is 3.
        popup.OnListUp();
        popup.OnChoose();
    });
    panel_.OnCommand(1200);
    EXPECT_EQ(panel_.GetLanguage(), 3);
    EXPECT_EQ(panel_.Row().GetValue(), L"French");
    EXPECT_EQ(owner_.changes, std::vector<bool>{true});
    // The choice was never applied, so the panel falls back to the document's language 2.
    panel_.Discard();
    EXPECT_EQ(panel_.GetLanguage(), 2);
}

} // namespace
