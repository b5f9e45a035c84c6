// The product information panel: the firmware version "INF1:" answers (major and minor,
// cut to six characters, "unknown" without the device), the build date with month numbers,
// and "intro" running the first-run assistant on the document's facade.

#include "ui/views/CProductInfoPanel.h"

#include "platform/crt/Utf8.h"
#include "platform/files/InfoDevice.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/platform/RegistryFileWriter.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/ui/controls/ControlHost.h"
#include "tests/support/ui/views/ProgramBed.h"
#include "tests/support/ui/views/RecordingPanelOwner.h"
#include "tests/support/ui/views/RecordingPanelServices.h"
#include "ui/shell/CStrVanDoc.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using test_support::RecordingPanelOwner;
using test_support::TextModule;

// Checks two static helpers directly, then the text composed by a shown panel, and last the
// introduction command inside a whole program bed. Firmware values are written under this key into
// a temporary device root, which has to be in place before the version is read. The panel tests
// set the resource module before showing the panel, then compare title and captions with its
// texts. The command test compares what the recording services noted with the objects of the bed.
const std::wstring kInfo = std::wstring(L"HKEY_LOCAL_MACHINE\\") + platform::kInfoDeviceKey;

TEST(CProductInfoPanelTest, TheFirmwareVersionIsMajorDotMinorCutToSixCharacters) {
    struct Case {
        const char* what;
        // Empty means that no registry file is written at all, unlike a writer that holds the key
        // without the value.
        std::optional<RegistryFileWriter> registry;
        std::wstring shown;
    };
    // The high word is the major number and the low word the minor: 0x000A0014 gives 10 and 20.
    // 0xFFFF0102 gives 65535 and 258, so "65535.258" is cut to "65535." and keeps its dot.
    const Case cases[] = {
        {"1 and 2", RegistryFileWriter().Key(kInfo).Dword(L"FirmwareVersion", 0x00010002), L"1.2"},
        {"10 and 20", RegistryFileWriter().Key(kInfo).Dword(L"FirmwareVersion", 0x000A0014),
         L"10.20"},
        {"longer than six", RegistryFileWriter().Key(kInfo).Dword(L"FirmwareVersion", 0xFFFF0102),
         L"65535."},
        {"no version listed", RegistryFileWriter().Key(kInfo), L"unknown"},
        {"no INF1:", std::nullopt, L"unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own root, so a version written for one case cannot answer for the
        // next.
        TempDeviceRoot root;
        if (c.registry)
            c.registry->WriteTo(root);
        EXPECT_EQ(CProductInfoPanel::ReadFirmwareVersion(), c.shown);
    }
}

TEST(CProductInfoPanelTest, TheBuildDateTakesMonthNumbersAndDots) {
    EXPECT_EQ(CProductInfoPanel::ConvertBuildDate(L"Apr 28 2006"), L"04.28.2006");
    // A one-digit day is padded with a second space in the form __DATE__ uses. The day comes out
    // without a leading zero, while the month keeps two digits.
    EXPECT_EQ(CProductInfoPanel::ConvertBuildDate(L"Dec  2 2026"), L"12.2.2026");
    EXPECT_EQ(CProductInfoPanel::ConvertBuildDate(L"Jan 10 2027"), L"01.10.2027");
}

TEST(CProductInfoPanelTest, TheInformationTextNamesVersionBuildAndFirmware) {
    TempDeviceRoot root;
    RegistryFileWriter().Key(kInfo).Dword(L"FirmwareVersion", 0x00010002).WriteTo(root);
    TextModule texts("238 Version\n239 Built\n241 Product information\n399 Introduction\n");
    test_support::RecordingParent window;
    RecordingPanelOwner owner(&window);
    CProductInfoPanel panel(&owner);
    panel.SetResourceModule(texts.Handle());
    panel.Show(true);

    EXPECT_EQ(panel.GetTitle(), L"Product information");
    const std::wstring text = panel.Information().GetText();
    const std::wstring date = CProductInfoPanel::ConvertBuildDate(platform::Utf8ToWide(__DATE__));
    // A search limited to position 0 finds only a prefix, so whatever follows the date and comma
    // is left open here.
    EXPECT_EQ(text.rfind(std::wstring(CProductInfoPanel::kProductName) +
                             L"\n\nVersion 1.05\nBuilt " + date + L", ",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find(L"\nFirmware Version: 1.2\n\n"), std::wstring::npos) << text;
    EXPECT_EQ(text.back(), L'\n');
    CString caption;
    panel.Button().GetWindowText(caption);
    EXPECT_EQ(std::wstring(caption), L"Introduction");
    EXPECT_FALSE(panel.HasApplyButton());
    EXPECT_EQ(panel.GetFirstRowName(), L"intro");
}

// Members are built in this order: the owner takes the frame of the bed, so the bed has to come
// first and is destroyed last.
class CProductInfoPanelIntroTest : public ::testing::Test {
protected:
    test_support::ProgramBed bed_;
    test_support::RecordingPanelServices services_;
    TextModule texts_{"399 Introduction\n"};
    RecordingPanelOwner owner_{bed_.Frame()};
};
// The document of the bed runs its power and light threads.
RUVATO_THREADED_SUITE(CProductInfoPanelIntroTest);

TEST_F(CProductInfoPanelIntroTest, IntroRunsTheAssistantOnTheDocumentsFacade) {
    CProductInfoPanel panel(&owner_);
    panel.SetResourceModule(texts_.Handle());
    panel.Show(true);
    // A command with another id must not start the assistant.
    panel.OnCommand(1200);
    EXPECT_TRUE(services_.calls.empty());
    panel.OnCommand(CProductInfoPanel::kIntroId);
    EXPECT_EQ(services_.calls, std::vector<std::string>{"RunFirstRunAssistant"});
    EXPECT_EQ(services_.core, bed_.Document()->GetNavLibCore().get());
    // Without this check, the comparison above would also pass if both pointers were null.
    EXPECT_NE(services_.core, nullptr);
    EXPECT_EQ(services_.module, texts_.Handle());
    EXPECT_TRUE(owner_.changes.empty());
}

} // namespace
