// The time zone panel on zones written into the registry as the system keeps them: the
// list in the order of the offsets (-03:30 before -03:00), broken zones left out, no key
// left open, the later of two equal zones preselected; applying the zone already set
// touches nothing, a new zone is set on the device, and daylight saving off sets both
// biases to 0.

#include "ui/dialogs/CTimeZonePanel.h"

#include "tests/support/ThreadedSuite.h"
#include "tests/support/platform/RegistryFileWriter.h"
#include "tests/support/ui/dialogs/DialogTestBed.h"
#include "tests/support/ui/shell/TimeZoneKeyWriter.h"
#include "tests/support/ui/views/RecordingPanelOwner.h"
#include "ui/dialogs/CVeskXtraPopup.h"
#include "ui/shell/CStrVanDoc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_support::DialogBed;
using test_support::RecordingPanelOwner;
using test_support::TextModule;

// Each test gets its own DialogBed, and WriteZones fills the bed's registry before the test body
// starts. StoreZone then puts Europe into the document's section, so a panel built on that section
// has a current zone to preselect. Commands go straight to the panel, and the zone list it opens
// is driven to its end by a handler registered beforehand. The panel edits a copy, so the tests
// look at the document, the prefs file and the device zone separately from the panel's own rows.
const std::wstring kPrefs = L"\\Config\\prefs.ini";
// Year 0 turns a SYSTEMTIME in zone data into a yearly rule: weekday 0 with day 5 is the last
// Sunday of the month, here in October at 03:00.
constexpr SYSTEMTIME kLastSundayOfOctober{0, 10, 0, 5, 3, 0, 0, 0};
constexpr SYSTEMTIME kLastSundayOfMarch{0, 3, 0, 5, 2, 0, 0, 0};

// A bias is the number of minutes to add to local time to reach UTC, so zones east of Greenwich
// are negative: GMT+01:00 is -60 and GMT-03:30 is 210.
TimeZoneKey Zone(const wchar_t* subkey, const wchar_t* display, LONG bias) {
    TimeZoneKey zone;
    zone.subkey = subkey;
    zone.display = display;
    zone.daylightName = L"Daylight Time";
    zone.bias = bias;
    zone.daylightBias = -60;
    zone.standardDate = kLastSundayOfOctober;
    zone.daylightDate = kLastSundayOfMarch;
    return zone;
}

const TimeZoneKey kEurope = Zone(L"W. Europe", L"(GMT+01:00) Amsterdam, Berlin, Rome", -60);
// The same zone under a second subkey: equal field by field.
const TimeZoneKey kEuropeAgain = Zone(L"W. Europe 2", L"(GMT+01:00) Amsterdam, Berlin, Rome", -60);
const TimeZoneKey kGreenwich = Zone(L"GMT", L"(GMT) Greenwich Mean Time: Dublin, London", 0);
const TimeZoneKey kBrasilia = Zone(L"E. South America", L"(GMT-03:00) Brasilia", 180);
const TimeZoneKey kNewfoundland = Zone(L"Newfoundland", L"(GMT-03:30) Newfoundland", 210);

// The good keys are written out of offset order, Brasilia (180) before Newfoundland (210), so the
// order the tests expect is not the order of writing.
void WriteZones(const TempDeviceRoot& root) {
    RegistryFileWriter writer;
    WriteTimeZoneKey(writer, kEurope);
    // This key has a display text but neither a daylight name nor a TZI value, so no bias can be
    // read for it.
    writer.Key(L"HKEY_LOCAL_MACHINE\\Time Zones\\Broken").String(L"Display", L"(GMT+04:00) x");
    WriteTimeZoneKey(writer, kGreenwich);
    std::vector<std::uint8_t> shortTzi = TziBytes(kEurope);
    // A full TZI value is 44 bytes: three LONGs and two SYSTEMTIMEs. At 40 bytes the bias is still
    // readable but the last date is cut, so the key is broken by its length alone.
    shortTzi.resize(40);
    writer.Key(L"HKEY_LOCAL_MACHINE\\Time Zones\\Short")
        .String(L"Display", L"(GMT+02:00) Athens")
        .String(L"Dlt", L"Daylight Time")
        .Binary(L"TZI", shortTzi);
    WriteTimeZoneKey(writer, kBrasilia);
    WriteTimeZoneKey(writer, kNewfoundland);
    WriteTimeZoneKey(writer, kEuropeAgain);
    writer.WriteTo(root);
}

TIME_ZONE_INFORMATION DeviceZone() {
    TIME_ZONE_INFORMATION zone{};
    GetTimeZoneInformation(&zone);
    return zone;
}

// Holds copies of what the list showed, for checks after it has closed.
struct Offered {
    std::vector<std::wstring> texts;
    std::vector<std::wstring> displays;
    std::size_t preselected = 0;
};

class CTimeZonePanelTest : public ::testing::Test {
protected:
    CTimeZonePanelTest() { WriteZones(bed_.Root()); }

    // Opens the zone list, moves `down` from the preselected entry and chooses it.
    Offered Choose(CTimeZonePanel& panel, int down) {
        Offered offered;
        // The handler must be registered before OnCommand, which opens the list. It fills
        // `offered` by reference, so it has to run before Choose returns.
        test_support::OnNextDialog([&offered, down](CDialog& dialog) {
            auto& popup = static_cast<CVeskXtraPopup&>(dialog);
            for (std::size_t i = 0; i < popup.GetItemCount(); ++i) {
                offered.texts.push_back(popup.GetItem(i)->m_text);
                offered.displays.push_back(popup.GetItem(i)->m_text2);
            }
            // Read before the moves below change the selection.
            offered.preselected = popup.GetSelectedIndex();
            for (int i = 0; i < down; ++i)
                popup.OnListDown();
            popup.OnChoose();
        });
        panel.OnCommand(CTimeZonePanel::kZoneId);
        return offered;
    }

    // The document's section holds and has stored the zone, daylight saving on.
    void StoreZone(const TimeZoneKey& zone) {
        TimeZoneList list;
        list.Rebuild();
        TimeZoneSection& document = bed_.Document()->timeZone;
        TimeZoneSection edited;
        edited.Assign(document);
        // The loop does not stop at a match: Europe's display text belongs to two keys, and the
        // later assignment stands. Both are equal field by field, so the result is the same.
        for (const TimeZoneEntry& entry : list.Zones())
            if (entry.GetDisplayText() == zone.display)
                edited.AssignFromZone(entry);
        edited.useDaylight = true;
        // Flush follows only when ApplyChanged returns true, so storing the zone already held
        // writes nothing here.
        if (document.ApplyChanged(edited))
            document.Flush();
        // ASSERT_EQ needs a function returning void, and a failure leaves only this helper, not
        // the calling test.
        ASSERT_EQ(document.displayName, zone.display);
    }

    // Declared first because owner_ takes its frame from the bed; members are destroyed in reverse
    // order, so the bed also goes last.
    DialogBed bed_;
    RecordingPanelOwner owner_{bed_.Frame()};
    TextModule texts_{"46 On\n47 Off\n303 Zone\n304 Daylight saving\n305 Time zone\n"};
};
// The document of the bed runs its power and light threads.
RUVATO_THREADED_SUITE(CTimeZonePanelTest);

TEST_F(CTimeZonePanelTest, ZonesInOffsetOrderWithoutBrokenOnesAndTheLaterEqualOnePreselected) {
    StoreZone(kEurope);
    CTimeZonePanel panel(&owner_, &bed_.Document()->timeZone);
    panel.SetResourceModule(texts_.Handle());
    EXPECT_EQ(panel.GetTitle(), L"Time zone");
    panel.Show(true);
    EXPECT_EQ(panel.ZoneRow().GetValue(), L"GMT+01:00");
    EXPECT_EQ(panel.ZoneRow().GetSplitLabel(), L"Zone");
    EXPECT_EQ(panel.DaylightRow().GetSplitLabel(), L"Daylight saving");
    EXPECT_EQ(panel.DaylightRow().GetValue(), L"On");

    // Counted just before the list is built, so a key left open while reading the zones shows up
    // as a difference.
    const DWORD openBefore = platform::OpenRegistryKeyCount();
    const Offered offered = Choose(panel, 0);
    EXPECT_EQ(platform::OpenRegistryKeyCount(), openBefore);
    // The biases run 210, 180, 0, -60, -60. The two broken keys would have added GMT+02:00 and
    // GMT+04:00 at the end.
    EXPECT_EQ(offered.texts, (std::vector<std::wstring>{L"GMT-03:30", L"GMT-03:00", L"GMT",
                                                        L"GMT+01:00", L"GMT+01:00"}));
    EXPECT_EQ(offered.displays,
              (std::vector<std::wstring>{kNewfoundland.display, kBrasilia.display,
                                         kGreenwich.display, kEurope.display, kEurope.display}));
    // The equal Europe entries stand at 3 and 4; the later one is taken.
    EXPECT_EQ(offered.preselected, 4u);
    // Choosing the entry that was already selected still reports one change to the owner.
    EXPECT_EQ(owner_.changes, std::vector<bool>{true});
}

TEST_F(CTimeZonePanelTest, TheZoneAlreadySetAppliedTouchesNothing) {
    StoreZone(kEurope);
    // Read after StoreZone, so the comparison below covers only what the panel does.
    const std::string stored = bed_.Root().ReadHostFile(kPrefs);
    const TIME_ZONE_INFORMATION before = DeviceZone();
    CTimeZonePanel panel(&owner_, &bed_.Document()->timeZone);
    panel.Show(true);
    Choose(panel, 0);
    EXPECT_EQ(panel.GetCopy().displayName, kEurope.display);
    panel.Apply();
    EXPECT_EQ(bed_.Root().ReadHostFile(kPrefs), stored);
    EXPECT_EQ(DeviceZone().Bias, before.Bias);
    EXPECT_EQ(DeviceZone().DaylightBias, before.DaylightBias);
}

TEST_F(CTimeZonePanelTest, ANewZoneIsSetOnTheDeviceAndDaylightOffZeroesBothBiases) {
    StoreZone(kEurope);
    CTimeZonePanel panel(&owner_, &bed_.Document()->timeZone);
    panel.SetResourceModule(texts_.Handle());
    panel.Show(true);
    // From the preselected second Europe up to Brasilia.
    test_support::OnNextDialog([](CDialog& dialog) {
        auto& popup = static_cast<CVeskXtraPopup&>(dialog);
        // Three steps up from index 4 end at index 1, where Brasilia stands behind Newfoundland.
        for (int i = 0; i < 3; ++i)
            popup.OnListUp();
        popup.OnChoose();
    });
    panel.OnCommand(CTimeZonePanel::kZoneId);
    EXPECT_EQ(panel.ZoneRow().GetValue(), L"GMT-03:00");
    // StoreZone left daylight saving on, so a single command turns it off.
    panel.OnCommand(CTimeZonePanel::kDaylightId);
    EXPECT_EQ(panel.DaylightRow().GetValue(), L"Off");
    EXPECT_EQ(owner_.changes, (std::vector<bool>{true, true}));
    EXPECT_EQ(bed_.Document()->timeZone.displayName, kEurope.display) << "only on Apply";

    panel.Apply();
    const TIME_ZONE_INFORMATION device = DeviceZone();
    // Only the daylight bias shows the effect of "Off": the zone was written with -60, and the
    // device gets 0, while the main bias stays Brasilia's 180.
    EXPECT_EQ(device.Bias, 180);
    EXPECT_EQ(device.StandardBias, 0);
    EXPECT_EQ(device.DaylightBias, 0);
    EXPECT_EQ(device.DaylightDate.wMonth, 3) << "the dates stay as read";
    EXPECT_EQ(device.StandardDate.wMonth, 10);
    const std::string stored = bed_.Root().ReadHostFile(kPrefs);
    EXPECT_NE(stored.find("(GMT-03:00) Brasilia"), std::string::npos) << stored;

    // A cancelled list changes nothing and reports no change.
    owner_.changes.clear();
    test_support::AnswerNextDialog(IDCANCEL);
    panel.OnCommand(CTimeZonePanel::kZoneId);
    EXPECT_EQ(panel.GetCopy().displayName, kBrasilia.display);
    EXPECT_TRUE(owner_.changes.empty());
}

} // namespace
