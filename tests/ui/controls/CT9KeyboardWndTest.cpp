/*
 * Taps keys on a real CT9KeyboardWnd by posting mouse messages, and moves a fake clock to decide
 * when a pending letter is delivered. Characters arrive as WM_CHAR at the recording parent, while
 * the selection messages go to a second recording window, the target. The fixture writes the
 * keyboard skin first, then loads the layout, creates the window, selects a pad, sets the target,
 * and positions and shows the keyboard. The tests then compare the typed text, the pending key,
 * the key grid and the state button that lists the characters of the current key.
 */
#include "ui/controls/CT9KeyboardWnd.h"

#include "platform/kernel/Kernel.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/ui/controls/ControlHost.h"
#include "tests/support/ui/controls/KeyboardSkin.h"
#include "ui/controls/CLayoutResolution.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Width and height of a key in pixels. The skin is written with the same size, so that a column
// and a row can be turned into a mouse position.
constexpr int kKey = 10;

// The default vertical letters pad, 4 x 3: keys one to four, five to eight, then nine,
// SWITCH, NULL, BACKSPACE.
struct Key {
    int column;
    int row;
};
constexpr Key kOne{0, 0};
constexpr Key kTwo{1, 0};
constexpr Key kThree{2, 0};
constexpr Key kFive{0, 1}; // "J" in the test layout: one character
constexpr Key kSix{1, 1};
constexpr Key kSwitch{1, 2};
constexpr Key kNull{2, 2};
constexpr Key kBackspace{3, 2};

// One step of a sequence: a tap, a tap held for some time, or a pause.
struct Step {
    // The time means how long the key stays down for a hold and how long nothing happens for a
    // pause; for a tap it is 0.
    enum Kind { kTap, kHold, kPause } kind;
    Key key{};
    DWORD ms = 0;
};
Step Tap(Key key) {
    return {Step::kTap, key, 0};
}
Step Hold(Key key, DWORD ms) {
    return {Step::kHold, key, ms};
}
Step Pause(DWORD ms) {
    return {Step::kPause, {}, ms};
}

class CT9KeyboardWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is faked before the keyboard exists, so the keyboard never sees a jump from
        // real to fake time.
        platform::SetFakeTickCount(now);
        // Gives key five a single character, for the cases where tapping again has nothing to
        // cycle to. It must be set before Write puts the layout on disk.
        skin.Layout().Set(L"Keys", L"T9FIVE", L"J");
        skin.Write(root, kKey, kKey);
        MakeKeyboard();
    }
    // A new keyboard in the popup's calling order.
    void MakeKeyboard() {
        // The old keyboard goes first, so that anything its windows send while closing is wiped
        // with the recorded messages and not counted for the new one.
        keyboard.reset();
        parent.messages.clear();
        keyboard = std::make_unique<CT9KeyboardWnd>();
        keyboard->LoadLayout();
        ASSERT_TRUE(keyboard->Create(&parent, 50));
        ASSERT_NE(keyboard->GetStateButton().GetSafeHwnd(), nullptr);
        keyboard->SelectPad(CT9KeyboardWnd::kVertical, CT9KeyboardWnd::kLetters, false);
        keyboard->SetTargetWindow(target.GetSafeHwnd());
        keyboard->SetPosition(0, 0, true);
        keyboard->ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        // Destroyed while the fake clock is still in force and the parent and target windows still
        // exist.
        keyboard.reset();
        platform::UseRealTickCount();
        platform::SetScreenSize(240, 320);
        CLayoutResolution::Instance().Init(L"resolutionlt.ini");
    }

    static void Pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    void Advance(DWORD ms) {
        // The clock moves before the queue is emptied, so whatever falls due at the new time is
        // handled before this returns.
        now += ms;
        platform::SetFakeTickCount(now);
        Pump();
    }
    void Run(const Step& step) {
        // The middle of the key, with x in the low word and y in the high word: column 3, row 2
        // gives x = 35 and y = 25.
        const LPARAM at = static_cast<LPARAM>((step.key.column * kKey + kKey / 2) |
                                              (step.key.row * kKey + kKey / 2) << 16);
        switch (step.kind) {
        case Step::kPause:
            Advance(step.ms);
            return;
        case Step::kTap:
        case Step::kHold:
            PostMessageW(keyboard->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
            // The press is handled before the clock moves, so the keyboard sees the full holding
            // time between button down and button up.
            Pump();
            Advance(step.ms);
            PostMessageW(keyboard->GetSafeHwnd(), WM_LBUTTONUP, 0, at);
            Pump();
            return;
        }
    }
    // What the keyboard's parent was sent.
    std::wstring Typed() const {
        std::wstring typed;
        for (const auto& m : parent.Of(WM_CHAR))
            typed += static_cast<wchar_t>(m.wParam);
        return typed;
    }

    // Runs on through a whole test, also when MakeKeyboard builds a new keyboard, so time never
    // goes backwards.
    DWORD now = 20000;
    TempDeviceRoot root;
    test_support::KeyboardSkin skin;
    test_support::RecordingParent parent;
    test_support::RecordingParent target;
    std::unique_ptr<CT9KeyboardWnd> keyboard;
};

// A letter is chosen by tapping its key repeatedly and is delivered when 700 ms pass or another
// letter key is used. The cases at 699 and 700 ms pin that limit from both sides.
TEST_F(CT9KeyboardWndTest, TapSequencesDeliverTheirCharacters) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::wstring typed;
        Key pending;            // (-1, -1): none
        bool stateShown;        // the state button
        std::wstring stateText; // empty: not looked at
        int highlight;
    };
    const Key none{-1, -1};
    // The state text puts a space after each character, so the highlight is twice the character's
    // index: C, the third, is at 4. Key three has seven characters, so nine taps end on index (9 -
    // 1) % 7 = 1, which is E with highlight 2.
    const Case cases[] = {
        {"two three times, then the pause",
         {Tap(kTwo), Tap(kTwo), Tap(kTwo), Pause(700)},
         L"C",
         none,
         false,
         L"A B C Ä Á À Å Ã Â Æ Ç ",
         4},
        {"two three times, not yet the pause",
         {Tap(kTwo), Tap(kTwo), Tap(kTwo), Pause(699)},
         L"",
         kTwo,
         true,
         L"A B C Ä Á À Å Ã Â Æ Ç ",
         4},
        {"two, then three", {Tap(kTwo), Tap(kThree)}, L"A", kThree, true, L"D E F É È Ë Ê ", 0},
        {"a one-character key stays pending",
         {Tap(kFive), Tap(kFive), Tap(kFive)},
         L"",
         kFive,
         true,
         L"J ",
         0},
        {"a one-character key, then the pause",
         {Tap(kFive), Tap(kFive), Pause(700)},
         L"J",
         none,
         false,
         L"J ",
         0},
        {"the cycle starts again past the last character",
         {Tap(kThree), Tap(kThree), Tap(kThree), Tap(kThree), Tap(kThree), Tap(kThree), Tap(kThree),
          Tap(kThree), Tap(kThree), Pause(700)},
         L"E",
         none,
         false,
         L"D E F É È Ë Ê ",
         2},
        {"backspace with a letter pending",
         {Tap(kTwo), Tap(kBackspace), Pause(700)},
         L"\b",
         none,
         false,
         L"",
         0},
        {"null ends the cycle", {Tap(kTwo), Tap(kNull), Pause(700)}, L"", none, false, L"", 0},
        {"a held key delivers the pending character and counts as a tap",
         {Tap(kTwo), Hold(kSix, 600)},
         L"A",
         kSix,
         true,
         L"M N O Ö Ò Ó Ô Õ Ø Ñ ",
         0},
        {"a held key with nothing pending types nothing",
         {Tap(kBackspace), Hold(kSix, 600), Pause(700)},
         L"\bM",
         none,
         false,
         L"M N O Ö Ò Ó Ô Õ Ø Ñ ",
         0},
        {"the numbers pad types at once",
         {Tap(kSwitch), Tap({0, 0}), Tap({2, 2}), Pause(700), Tap(kSwitch), Tap(kOne)},
         L"10",
         kOne,
         true,
         L"* - _ . , # § ! $ & ",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh keyboard for each case, so that no pending letter, selected pad or typed text
        // carries over from the one before.
        MakeKeyboard();
        for (const Step& step : c.steps)
            Run(step);
        EXPECT_EQ(Typed(), c.typed);
        EXPECT_EQ(keyboard->GetLastColumn(), c.pending.column);
        EXPECT_EQ(keyboard->GetLastRow(), c.pending.row);
        CT9StateButton& state = keyboard->GetStateButton();
        EXPECT_EQ(state.IsWindowVisible(), c.stateShown);
        CString text;
        state.GetWindowText(text);
        // An empty expected text skips the highlight check as well, so the highlight given in
        // those cases has no effect.
        if (!c.stateText.empty()) {
            EXPECT_EQ(text, c.stateText);
            EXPECT_EQ(state.GetHighlight(), c.highlight);
        }
    }
}

TEST_F(CT9KeyboardWndTest, SwitchAndNullConfirmTheTargetsSelection) {
    // Null with a letter pending causes the first group of three messages, and the switch away
    // from the letters pad causes the second. The switch back adds none, hence six in all.
    Run(Tap(kTwo));
    Run(Tap(kNull));
    Run(Tap(kSwitch));
    EXPECT_EQ(keyboard->GetPad(), CT9KeyboardWnd::kNumbers);
    Run(Tap(kSwitch)); // from the numbers pad: no confirmation
    EXPECT_EQ(keyboard->GetPad(), CT9KeyboardWnd::kLetters);
    std::vector<UINT> asked;
    // The target records other messages too, so only those that concern the selection are kept, in
    // their order of arrival.
    for (const auto& m : target.messages)
        if (m.message == EM_GETSEL || m.message == EM_SETSEL || m.message == EM_SCROLLCARET)
            asked.push_back(m.message);
    EXPECT_EQ(asked, (std::vector<UINT>{EM_GETSEL, EM_SETSEL, EM_SCROLLCARET, EM_GETSEL, EM_SETSEL,
                                        EM_SCROLLCARET}));
}

TEST_F(CT9KeyboardWndTest, KeyListsFillTheGridAndStartAgainWhenUsedUp) {
    struct Case {
        int orientation;
        int pad;
        std::vector<std::vector<std::wstring>> cells;
    };
    // The full character lists of keys one and two, named because they come up again where a list
    // is used up before the grid is full.
    const std::wstring t1 = L"*-_.,#§!$&";
    const std::wstring t2 = L"ABCÄÁÀÅÃÂÆÇ";
    const Case cases[] = {
        {10,
         10,
         {{t1, t2, L"DEFÉÈËÊ", L"GHIÌÍÎÏ"},
          {L"J", L"MNOÖÒÓÔÕØÑ", L"PQRSß", L"TUVÜÙÚÛ"},
          {L"WXYZÝ", L"SWITCH", L"NULL", L"BACKSPACE"}}},
        {10,
         20,
         {{L"1", L"2", L"3", L"4"},
          {L"5", L"6", L"7", L"8"},
          {L"9", L"SWITCH", L"0", L"BACKSPACE"}}},
        // Ten entries in twelve cells: keys one and two come again.
        {20,
         10,
         {{t1, t2, L"DEFÉÈËÊ", L"GHIÌÍÎÏ"},
          {L"J", L"MNOÖÒÓÔÕØÑ", L"PQRSß", L"TUVÜÙÚÛ"},
          {L" ", L"NULL", t1, t2}}},
        {20,
         20,
         {{L"1", L"2", L"3", L"BACKSPACE"},
          {L"4", L"5", L"6", L"SWITCH"},
          {L"7", L"8", L"9", L"0"}}},
    };
    // The same keyboard goes through all the pads, so each SelectPad has to replace the whole grid
    // left by the one before.
    for (const Case& c : cases) {
        keyboard->SelectPad(c.orientation, c.pad, false);
        EXPECT_EQ(keyboard->GetKeyCells(), c.cells) << c.orientation << "/" << c.pad;
    }
    // An unknown pad keeps the grid and takes no bitmaps.
    keyboard->SelectPad(20, 30, false);
    // The three rows of the last valid pad remain, but the bitmap is null, so after an unknown pad
    // the grid alone does not show that the selection failed.
    EXPECT_EQ(keyboard->GetKeyCells().size(), 3u);
    EXPECT_EQ(keyboard->GetNormalBitmap(), nullptr);
}

TEST_F(CT9KeyboardWndTest, TheStateButtonIsAHiddenDisabledSiblingPlacedByTheLayout) {
    CT9StateButton& state = keyboard->GetStateButton();
    EXPECT_EQ(state.GetParent(), &parent);
    // The keyboard was created with id 50 and its state button takes the next one, so the parent
    // must keep both free.
    EXPECT_EQ(state.GetDlgCtrlID(), 51);
    EXPECT_FALSE(state.IsWindowVisible());
    EXPECT_FALSE(state.IsWindowEnabled());
    EXPECT_EQ(state.GetHighlight(), -1);
    RECT rect{};
    GetWindowRect(state.GetSafeHwnd(), &rect);
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.top, 134);
    EXPECT_EQ(rect.right, 193);
    EXPECT_EQ(rect.bottom, 154);
    EXPECT_EQ(state.GetTextFlags() & (DT_SINGLELINE | DT_CENTER | DT_VCENTER),
              static_cast<UINT>(DT_SINGLELINE | DT_CENTER | DT_VCENTER));

    // On a landscape screen twice the design size: the landscape rectangle, scaled.
    platform::SetScreenSize(640, 480);
    // The new scale has to be in place before the second keyboard loads its layout. That keyboard
    // gets id 60, clear of the 50 and 51 in use under the same parent.
    CLayoutResolution::Instance().Init(L"resolutionlt.ini");
    CT9KeyboardWnd landscape;
    landscape.LoadLayout();
    ASSERT_TRUE(landscape.Create(&parent, 60));
    GetWindowRect(landscape.GetStateButton().GetSafeHwnd(), &rect);
    const float x = CLayoutResolution::Instance().GetScaleX();
    const float y = CLayoutResolution::Instance().GetScaleY();
    // Each edge is scaled on its own and cut to a whole number. At a scale of 2 the left edge 7
    // becomes 14 and the right edge 216 becomes 432.
    EXPECT_EQ(rect.left, static_cast<int>(7 * x));
    EXPECT_EQ(rect.top, static_cast<int>(121 * y));
    EXPECT_EQ(rect.right, static_cast<int>(216 * x));
    EXPECT_EQ(rect.bottom, static_cast<int>(141 * y));
}

} // namespace
