// The address action popup: the address cut to three lines, the five actions (the first
// one choosing the home address when that is the purpose), and the ways out that choose
// nothing.

#include "ui/dialogs/CVeskScrollPopup.h"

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

// Gives the popup a place with a fixed address and a language module with known texts, then checks
// the address shown, the captions and the action reported after each way out. The document's
// destinationPurpose links the tests: it is set before a popup is made, and the value 2 turns the
// first button into the choice of the home address. Each case makes its own popup, runs it with
// RunModal and reads the result and the action afterwards.
const char* const kTexts = "132 Append to route\n134 Insert into route\n135 Nearby\n"
                           "136 Navigate\n750 Address\n812 Use as home\n";

// A place whose address text is given.
class AddressedTarget : public TargetImpl {
public:
    explicit AddressedTarget(std::wstring text) : TargetImpl(nullptr), text_(std::move(text)) {}
    // The single line form is a fixed text that appears in no expected result, so a popup asking
    // for the wrong form would show it and fail.
    std::wstring getAddressText(bool multiLine) override {
        return multiLine ? text_ : L"single line";
    }
    // The copy carries the same text, so the address is the same whether the place itself or its
    // clone is asked.
    TargetHandle clone() override { return TargetHandle(TargetPtr(new AddressedTarget(text_))); }

private:
    std::wstring text_;
};

TargetHandle Place(const std::wstring& text) {
    return TargetHandle(TargetPtr(new AddressedTarget(text)));
}

std::wstring Caption(CWnd& button) {
    CString text;
    button.GetWindowText(text);
    return std::wstring(text);
}

// In place of the document, whose language library is not there.
class LanguageShell : public IShellServices {
public:
    // Registers itself for as long as it lives. The destructor clears the registration and does
    // not bring back an earlier shell.
    explicit LanguageShell(HINSTANCE module) : module_(module) { IShellServices::Set(this); }
    ~LanguageShell() override { IShellServices::Set(nullptr); }
    void RestartDemoTimer() override {}
    HINSTANCE GetLanguageModule() override { return module_; }

private:
    HINSTANCE module_;
};

class CVeskScrollPopupTest : public ::testing::Test {
protected:
    // The order of these members matters: the module must exist before the shell takes its handle,
    // and the shell must come after the bed so that it replaces the document's. They are destroyed
    // in reverse order.
    TextModule texts_{kTexts};
    DialogBed bed_;
    LanguageShell shell_{texts_.Handle()};
};
RUVATO_THREADED_SUITE(CVeskScrollPopupTest);

TEST_F(CVeskScrollPopupTest, TheAddressShowsItsFirstThreeLines) {
    struct Case {
        const wchar_t* address;
        const wchar_t* shown;
    };
    // Five lines are cut to three, without a trailing line break; three lines, one line and an
    // empty text stay as they are.
    const Case cases[] = {
        {L"Mill Street 4\r\n12345 Bramwick\r\nNorthshire\r\nTestland\r\nEurope",
         L"Mill Street 4\r\n12345 Bramwick\r\nNorthshire"},
        {L"Mill Street 4\r\n12345 Bramwick\r\nNorthshire",
         L"Mill Street 4\r\n12345 Bramwick\r\nNorthshire"},
        {L"Mill Street 4", L"Mill Street 4"},
        {L"", L""},
    };
    for (const Case& c : cases) {
        CVeskScrollPopup popup(bed_.Frame());
        popup.SetAddress(Place(c.address));
        EXPECT_EQ(std::wstring(popup.Address().GetText()), c.shown)
            << testing::PrintToString(std::wstring(c.address));
    }
    // A null place is accepted and shows as an empty address. As above, the text is there without
    // the popup being opened.
    CVeskScrollPopup popup(bed_.Frame());
    popup.SetAddress(TargetHandle());
    EXPECT_EQ(std::wstring(popup.Address().GetText()), L"");
}

TEST_F(CVeskScrollPopupTest, EachButtonReportsItsActionAndTheWaysBackNone) {
    struct Case {
        const char* name;
        std::int32_t purpose;
        std::function<void(CVeskScrollPopup&)> act;
        INT_PTR result;
        std::int32_t action;
    };
    // Turns the accessor of a button into an action. The table can name a button before any popup
    // exists, since the accessor is called later, on the popup of the case.
    auto click = [](CLinkedButton& (CVeskScrollPopup::*button)()) {
        return [button](CVeskScrollPopup& p) { (p.*button)().SendMessage(BM_CLICK, 0, 0); };
    };
    // Purpose 2 changes the action of the first button from 1 to 6, while insertroute run with the
    // same purpose still reports 5. The ways that cancel leave the action at 0.
    const Case cases[] = {
        {"startnavigation", 0, click(&CVeskScrollPopup::StartNavigationButton), IDOK, 1},
        {"startnavigation choosing home", 2, click(&CVeskScrollPopup::StartNavigationButton), IDOK,
         6},
        {"poinear", 0, click(&CVeskScrollPopup::PoiNearButton), IDOK, 2},
        {"storetarget", 0, click(&CVeskScrollPopup::StoreTargetButton), IDOK, 3},
        {"appendroute", 0, click(&CVeskScrollPopup::AppendRouteButton), IDOK, 4},
        {"insertroute", 2, click(&CVeskScrollPopup::InsertRouteButton), IDOK, 5},
        {"back", 0, click(&CVeskScrollPopup::BackButton), IDCANCEL, 0},
        {"Back key", 0,
         [](CVeskScrollPopup& p) { p.SendMessage(WM_HOTKEY, 0xC3, MAKELONG(0, 0xC3)); }, IDCANCEL,
         0},
        {"closed from outside", 0, [](CVeskScrollPopup&) { CBaseDialog::CancelAllDialogs(); },
         IDCANCEL, 0},
        // Return clicks the focused button, the first one (posted).
        {"Return", 0, [](CVeskScrollPopup& p) { p.OnHotKeyReturn(); }, IDOK, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bed_.Document()->destinationPurpose = c.purpose;
        CVeskScrollPopup popup(bed_.Frame());
        popup.SetAddress(Place(L"Mill Street 4\r\n12345 Bramwick"));
        const INT_PTR result = RunModal(popup, [&] {
            EXPECT_EQ(::GetFocus(), popup.StartNavigationButton().m_hWnd);
            c.act(popup);
            // Needed for Return, whose click may still be in the queue when act comes back;
            // pumping delivers it before the checks.
            EXPECT_TRUE(test_support::PumpUntil([&] { return popup.IsModalEnded(); }));
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(popup.GetAction(), c.action);
    }
    bed_.Document()->destinationPurpose = 0;
}

TEST_F(CVeskScrollPopupTest, CaptionsAndTitleFollowThePurpose) {
    for (std::int32_t purpose : {0, 2}) {
        SCOPED_TRACE(purpose);
        bed_.Document()->destinationPurpose = purpose;
        CVeskScrollPopup popup(bed_.Frame());
        RunModal(popup, [&] {
            // Only this caption depends on the purpose; the others and the title must be the same
            // in both runs.
            EXPECT_EQ(Caption(popup.StartNavigationButton()),
                      purpose == 2 ? L"Use as home" : L"Navigate");
            EXPECT_EQ(Caption(popup.PoiNearButton()), L"Nearby");
            // The store button has no caption text in either run.
            EXPECT_EQ(Caption(popup.StoreTargetButton()), L"");
            EXPECT_EQ(Caption(popup.AppendRouteButton()), L"Append to route");
            EXPECT_EQ(Caption(popup.InsertRouteButton()), L"Insert into route");
            EXPECT_EQ(std::wstring(popup.Title().GetText()), L"Address");
            popup.OnCancel();
        });
    }
    bed_.Document()->destinationPurpose = 0;
}

} // namespace
