/*
 * Checks buttons that name their neighbours in four directions, and the focus search that follows
 * those names through a map. The first test covers where the names come from and when they are
 * kept. The others build rows of real windows under one parent, hide or disable some and watch
 * where the search lands. Unusable buttons are passed over up to a fixed number, which also ends
 * searches that run in a circle.
 */
#include "ui/controls/CLinkedButton.h"

#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/ui/controls/ControlHost.h"
#include "tools/writers/framework/IniTextWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

const std::wstring kLayout = L"\\Storage Card\\Ruvato\\Layout\\Keys.ini";
const std::wstring kSecond = L"\\Storage Card\\Ruvato\\Layout\\Other.ini";

TEST(CLinkedButtonTest, NeighboursComeFromTheLayoutAndKeepTheirNamesWithoutKeys) {
    TempDeviceRoot root;
    IniTextWriter().Set(L"Ok", L"below", L"cancel").WriteTo(root, kLayout);
    IniTextWriter().Set(L"Ok", L"x", 4).WriteTo(root, kSecond);
    CLinkedButton button(L"Ok");
    button.ReadLayout(kLayout);
    // The list is indexed by the direction constants: the key "below" fills place 2, and kLeft set
    // further down fills place 3.
    EXPECT_EQ(button.GetNeighbours(), (std::vector<std::wstring>{L"", L"", L"cancel", L""}));
    button.SetNeighbour(L"help", CLinkedButton::kLeft);
    button.SetNeighbour(L"", CLinkedButton::kAbove); // changes nothing
    // The directions run from 0 to 3, so 4 is out of range. The name is dropped, and reading 4 or
    // -1 gives an empty string.
    button.SetNeighbour(L"far", 4);
    // This layout has the section but no neighbour keys, so "cancel" from the first file and
    // "help" from the setter both stay.
    button.ReadLayout(kSecond);
    EXPECT_EQ(button.GetNeighbours(), (std::vector<std::wstring>{L"", L"", L"cancel", L"help"}));
    EXPECT_EQ(button.GetNeighbour(4), L"");
    EXPECT_EQ(button.GetNeighbour(-1), L"");
    EXPECT_STREQ(button.GetRuntimeClass()->m_lpszClassName, "CLinkedButton");
    EXPECT_TRUE(button.IsKindOf(RUNTIME_CLASS(CButton)));
    EXPECT_EQ(RUNTIME_CLASS(CLinkedButton)->CreateObject(), nullptr);
}

// A row of buttons linked rightwards: start -> b0 -> b1 -> ... ; each test hides some.
class FocusWalkTest : public ::testing::Test {
protected:
    // `owned` keeps the button alive while the map holds a plain pointer for the search. Moving
    // the unique_ptr leaves the button at its address, so that pointer and the returned reference
    // stay valid.
    CLinkedButton& Add(const std::wstring& name, const std::wstring& right) {
        auto button = std::make_unique<CLinkedButton>(name);
        EXPECT_TRUE(button->Create(name.c_str(), WS_VISIBLE, RECT{0, 0, 20, 20}, &parent, 1));
        button->SetNeighbour(right, CLinkedButton::kRight);
        CLinkedButton& added = *button;
        buttons[name] = button.get();
        owned.push_back(std::move(button));
        return added;
    }
    // start, then `count` buttons b0 ... b(count-1), the last one linking to `last`.
    CLinkedButton& Chain(int count, const std::wstring& last) {
        // A count of 3 gives start -> b0 -> b1 -> b2 -> last; an empty `last` ends the row.
        CLinkedButton& start = Add(L"start", L"b0");
        for (int i = 0; i < count; ++i)
            Add(L"b" + std::to_wstring(i), i + 1 < count ? L"b" + std::to_wstring(i + 1) : last);
        return start;
    }
    // The name must have been added before, since operator[] would insert a null pointer for an
    // unknown one.
    void Hide(const std::wstring& name) { buttons[name]->ShowWindow(SW_HIDE); }

    // Declared before `owned`, so the buttons are destroyed before their parent window.
    test_support::RecordingParent parent;
    std::vector<std::unique_ptr<CLinkedButton>> owned;
    std::map<std::wstring, CLinkedButton*> buttons;
};

TEST_F(FocusWalkTest, TwelveHiddenButtonsEndTheSearchWithoutAMove) {
    // b12 stays visible behind the twelve hidden buttons. A null result therefore comes from the
    // limit and not from the end of the row.
    CLinkedButton& start = Chain(13, L"");
    for (int i = 0; i < 12; ++i)
        Hide(L"b" + std::to_wstring(i));
    start.SetFocus();
    EXPECT_EQ(CLinkedButton::FindNeighbour(buttons, start, CLinkedButton::kRight), nullptr);
    EXPECT_FALSE(CLinkedButton::MoveFocus(buttons, start, CLinkedButton::kRight));
    EXPECT_EQ(CWnd::GetFocus(), &start);
}

TEST_F(FocusWalkTest, HiddenAndDisabledButtonsAreSkippedUpToTheLimit) {
    CLinkedButton& start = Chain(12, L"");
    Hide(L"b0");
    Hide(L"b1");
    Hide(L"b2");
    start.SetFocus();
    EXPECT_TRUE(CLinkedButton::MoveFocus(buttons, start, CLinkedButton::kRight));
    EXPECT_EQ(CWnd::GetFocus(), buttons[L"b3"]);
    // b3 is visible but disabled now, so the search starting again from `start` goes on to b4.
    buttons[L"b3"]->EnableWindow(false);
    EXPECT_EQ(CLinkedButton::FindNeighbour(buttons, start, CLinkedButton::kRight), buttons[L"b4"]);
    // Ten skipped buttons are still passed; the eleventh gives up.
    for (int i = 4; i < 10; ++i)
        Hide(L"b" + std::to_wstring(i));
    EXPECT_EQ(CLinkedButton::FindNeighbour(buttons, start, CLinkedButton::kRight), buttons[L"b10"]);
    // b0 to b10 are now eleven unusable buttons in a row, so b11 is not reached although it is
    // visible.
    Hide(L"b10");
    EXPECT_EQ(CLinkedButton::FindNeighbour(buttons, start, CLinkedButton::kRight), nullptr);
}

TEST_F(FocusWalkTest, TwoHiddenButtonsNamingEachOtherEndTheSearch) {
    // The names lead a -> b -> a without end, so nothing but the limit on skipped buttons can stop
    // this search.
    CLinkedButton& start = Add(L"start", L"a");
    Add(L"a", L"b");
    Add(L"b", L"a");
    Hide(L"a");
    Hide(L"b");
    EXPECT_EQ(CLinkedButton::FindNeighbour(buttons, start, CLinkedButton::kRight), nullptr);
}

TEST_F(FocusWalkTest, UnknownOrMissingNamesMeanNoMove) {
    // "nobody" is not in the map, and no name was set for below; both cases give null.
    CLinkedButton& start = Add(L"start", L"nobody");
    EXPECT_EQ(CLinkedButton::FindNeighbour(buttons, start, CLinkedButton::kRight), nullptr);
    EXPECT_EQ(CLinkedButton::FindNeighbour(buttons, start, CLinkedButton::kBelow), nullptr);
}

} // namespace
