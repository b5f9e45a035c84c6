// The GPS status dialog and the wait-for-GPS dialog: the fix's local time by the zone's
// daylight dates, angles in degrees, minutes and seconds, the display refreshed from
// updates on another thread, "save" only with a valid fix and offering the GPS manager's
// position as a favourite, the wait dialog ended once by
// the first valid fix, and the dialog reached through the status controls' services.

#include "ui/dialogs/CGpsDialog.h"
#include "ui/dialogs/CWaitForGpsDialog.h"

#include "navlib/StoredTargetRecord.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/ui/dialogs/DialogTestBed.h"
#include "tests/support/ui/views/RouteCalculationFakes.h"
#include "ui/controls/CUnitFormatter.h"
#include "ui/shell/IDocumentDialogs.h"
#include "ui/shell/ShellStatusServices.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using test_support::DialogBed;
using test_support::PumpUntil;
using test_support::RunModal;
using test_support::TextModule;

// Exercises the two GPS dialogs from the outside: first the static format helpers with plain
// values, then dialogs run modally through RunModal, with a lambda that acts as the user. Records
// are mostly handed over from a short-lived std::thread, and the lambda then pumps messages until
// the display has followed, because the windows belong to the test's own thread. DialogBed
// supplies the frame, the document and the layout files, and TextModule the texts by number. The
// save test puts StoringDialogs in place of the registered document dialogs, so the record offered
// to the store popup can be checked afterwards.
const char* const kTexts = "98 Cancel\n118 Close\n119 Save\n120 GPS status\n129 Street: %s\n"
                           "130 City: %s\n131 Country: %s\n234 Waiting for a fix\n";

SYSTEMTIME Date(int year, int month, int day) {
    SYSTEMTIME date{};
    date.wYear = static_cast<WORD>(year);
    date.wMonth = static_cast<WORD>(month);
    date.wDay = static_cast<WORD>(day);
    return date;
}

// One hour east; with daylight saving from the last Sunday of March to the last of October.
TIME_ZONE_INFORMATION Zone(int bias, int daylightBias, bool dates) {
    // Zero-initialised, so without `dates` both months stay 0, which Windows reads as a zone
    // without daylight saving. Bias is in minutes and is added to local time to get UTC: -60 lies
    // an hour east, 300 five hours west.
    TIME_ZONE_INFORMATION zone{};
    zone.Bias = bias;
    zone.DaylightBias = daylightBias;
    if (dates) {
        zone.DaylightDate.wMonth = 3;
        // With wYear left at 0 this is a yearly rule and not a date: wDay 5 means the last such
        // weekday of the month, and the zero wDayOfWeek is Sunday.
        zone.DaylightDate.wDay = 5;
        zone.DaylightDate.wHour = 2;
        zone.StandardDate.wMonth = 10;
        zone.StandardDate.wDay = 5;
        zone.StandardDate.wHour = 3;
    }
    return zone;
}

TEST(CGpsDialogFormatTest, TheFixTimeIsShownInTheZoneByItsDaylightDates) {
    struct Case {
        TIME_ZONE_INFORMATION zone;
        SYSTEMTIME date;
        std::wstring shown;
    };
    const Case cases[] = {
        {Zone(-60, 0, false), Date(2026, 7, 15), L"02:00:00"},
        {Zone(300, 0, false), Date(2026, 7, 15), L"20:00:00"}, // the day before
        {Zone(-60, -60, true), Date(2026, 7, 15), L"03:00:00"},
        {Zone(-60, -60, true), Date(2026, 1, 15), L"02:00:00"}, // no daylight saving in winter
    };
    for (const Case& c : cases) {
        GPSInfo info;
        // 3600 seconds after midnight is 01:00:00 UTC. A bias of -60 gives 02:00:00, the daylight
        // bias of another -60 in July gives 03:00:00, and 300 goes back five hours across midnight
        // to 20:00:00.
        info.utcTime = 3600;
        info.utcDateTime = c.date;
        EXPECT_EQ(CGpsDialog::LocalFixTime(info, c.zone), c.shown)
            << c.zone.Bias << " " << c.date.wMonth;
    }
}

TEST(CGpsDialogFormatTest, AnglesReadInDegreesMinutesAndSeconds) {
    struct Case {
        float value;
        float limit;
        std::wstring shown;
    };
    // The fraction is split in base 60: 52.5125 leaves 0.5125 * 60 = 30.75 minutes, so 30 minutes
    // and 0.75 * 60 = 45 seconds. The sign shows only in the letter, and 0 and both ends of the
    // limit get no letter. The 90 rows are given E and W as well, hence the E after 52.5125.
    const Case cases[] = {
        {8.5f, 180, L"08\u00b030'00\"E"},   {-0.25f, 180, L"00\u00b015'00\"W"},
        {0.0f, 180, L"00\u00b000'00\""},    {123.75f, 180, L"123\u00b045'00\"E"},
        {180.0f, 180, L"180\u00b000'00\""}, {52.5125f, 90, L"52\u00b030'45\"E"},
        {-90.0f, 90, L"90\u00b000'00\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGpsDialog::FormatAngle(c.value, c.limit, L"E", L"W"), c.shown) << c.value;
}

TEST(CGpsDialogFormatTest, LanguageFormatsTakeOnlyTheirText) {
    EXPECT_EQ(CGpsDialog::FormatText(L"Street: %s", L"Hauptstr."), L"Street: Hauptstr.");
    // Only the first %s takes the text and %% becomes one percent sign. A later %s or %d is copied
    // as it stands, so a language text with too many placeholders asks for no further argument.
    EXPECT_EQ(CGpsDialog::FormatText(L"%s 100%% %s %d", L"A"), L"A 100% %s %d");
    EXPECT_EQ(CGpsDialog::FormatText(L"no place", L"A"), L"no place");
}

class CGpsDialogTest : public ::testing::Test {
protected:
    CGpsDialogTest() {
        // Written in the constructor so that both layouts are in place before a test body
        // constructs a dialog.
        bed_.WriteLayout(L"gpsdlglt.ini", "[size]\r\nx=0\r\ny=0\r\ncx=240\r\ncy=320\r\n");
        bed_.WriteLayout(L"waitforgpsdlglt.ini", "[size]\r\nx=0\r\ny=0\r\ncx=200\r\ncy=100\r\n");
    }
    DialogBed bed_;
    TextModule texts_{kTexts};
};
RUVATO_THREADED_SUITE(CGpsDialogTest);

TEST_F(CGpsDialogTest, UpdatesFromTheGpsThreadRefreshTheDisplayAndSaveFollowsTheFix) {
    TimeZoneSection& zone = bed_.Document()->timeZone;
    // Set before the dialog exists. With daylight saving off, the July fix at 01:00:00 UTC below
    // must read 02:00:00.
    zone.bias = -60;
    zone.useDaylight = false;
    CGpsDialog dialog(bed_.Frame(), texts_.Handle());
    const INT_PTR result = RunModal(dialog, [&] {
        EXPECT_EQ(std::wstring(dialog.Static(L"title")->GetText()), L"GPS status");
        // The empty record: no fix, nothing to save.
        EXPECT_FALSE(dialog.SaveButton().IsWindowEnabled());
        EXPECT_EQ(std::wstring(dialog.Static(L"street")->GetText()), L"Street: ");

        GPSInfo fix;
        fix.status = GPSInfo::kValidFix;
        fix.utcTime = 3600;
        fix.utcDateTime = Date(2026, 7, 15);
        fix.longitude = 8.5f;
        fix.latitude = -0.25f;
        fix.satellites = 7;
        fix.hdop = 1.25f;
        fix.speed = 50;
        fix.street = L"Hauptstr.";
        fix.city = L"Berlin";
        fix.country = L"Germany";
        // The join blocks the thread that owns the dialog's windows, so SetGpsInfo has to return
        // without waiting for that thread to handle a message; a synchronous send from here would
        // hang. The display can change only once messages are pumped again.
        std::thread([&] { dialog.SetGpsInfo(fix); }).join();
        // The enabled button is the sign that the record has arrived. It is an ASSERT because the
        // texts checked next would otherwise still be those of the empty record.
        ASSERT_TRUE(PumpUntil([&] { return dialog.SaveButton().IsWindowEnabled(); }));
        EXPECT_EQ(std::wstring(dialog.Static(L"GMTvalue")->GetText()), L"02:00:00");
        EXPECT_EQ(std::wstring(dialog.Static(L"longvalue")->GetText()), L"08\u00b030'00\"E");
        EXPECT_EQ(std::wstring(dialog.Static(L"latvalue")->GetText()), L"00\u00b015'00\"S");
        EXPECT_EQ(std::wstring(dialog.Static(L"satellitesvalue")->GetText()), L"7");
        // 1.25 is exact in binary and lies halfway between two one-decimal values; the expected
        // text is the lower one, 1.2.
        EXPECT_EQ(std::wstring(dialog.Static(L"hdopvalue")->GetText()), L"1.2");
        EXPECT_EQ(std::wstring(dialog.Static(L"speedvalue")->GetText()),
                  CUnitFormatter::FormatSpeed(50, false));
        EXPECT_EQ(std::wstring(dialog.Static(L"street")->GetText()), L"Street: Hauptstr.");
        EXPECT_EQ(std::wstring(dialog.Static(L"city")->GetText()), L"City: Berlin");
        EXPECT_EQ(std::wstring(dialog.Static(L"country")->GetText()), L"Country: Germany");

        // The fix is lost while "save" has the focus: the focus goes to "close".
        dialog.SaveButton().SetFocus();
        // A copy in which only the status differs, so it is the lost fix alone that disables
        // "save". Windows does not move the focus off a window that gets disabled, so the dialog
        // has to do it or the keyboard would be left on a dead button.
        GPSInfo lost = fix;
        lost.status = GPSInfo::kNoFix;
        std::thread([&] { dialog.SetGpsInfo(lost); }).join();
        ASSERT_TRUE(PumpUntil([&] { return !dialog.SaveButton().IsWindowEnabled(); }));
        EXPECT_EQ(::GetFocus(), dialog.CloseButton().m_hWnd);
        dialog.CloseButton().SendMessage(BM_CLICK, 0, 0);
    });
    EXPECT_EQ(result, IDOK);
}

TEST_F(CGpsDialogTest, TheStatusControlsGetTheDialogThroughTheirServices) {
    ShellStatusServices services;
    // The dialog is only created, not run: what counts is that the object behind the interface is
    // a CGpsDialog.
    std::unique_ptr<IGpsDialog> dialog = services.CreateGpsDialog(bed_.Frame());
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dynamic_cast<CGpsDialog*>(dialog.get()), nullptr);
}

// Counts the closing messages that reach the dialog.
class CountingWaitDialog : public CWaitForGpsDialog {
public:
    using CWaitForGpsDialog::CWaitForGpsDialog;
    int arrivals = 0;

protected:
    // Counts before the base class acts, so a message that arrives after the dialog has already
    // ended is counted too.
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        if (message == kFixArrived)
            ++arrivals;
        return CWaitForGpsDialog::OnWndMsg(message, wParam, lParam, result);
    }
};

GPSInfo Record(int status) {
    GPSInfo info;
    info.status = status;
    return info;
}

TEST_F(CGpsDialogTest, TheWaitDialogEndsOnceAtTheFirstValidFix) {
    CountingWaitDialog dialog(bed_.Frame(), 234, texts_.Handle());
    const INT_PTR result = RunModal(dialog, [&] {
        EXPECT_EQ(std::wstring(dialog.Text().GetText()), L"Waiting for a fix");
        EXPECT_EQ(::GetFocus(), dialog.CancelButton().m_hWnd);
        std::thread([&] {
            dialog.OnGpsInfo(Record(GPSInfo::kNoData));
            dialog.OnGpsInfo(Record(GPSInfo::kNoFix));
        }).join();
        // Gives anything the two records might have posted the chance to be handled; without
        // pumping, the next check would pass even if they did end the dialog.
        test_support::PumpMessages();
        EXPECT_FALSE(dialog.IsModalEnded());
        // All three fixes come in before this thread pumps again, so none has been handled when
        // the next one arrives. The dialog must therefore remember on the sending side that it has
        // already reported a fix.
        std::thread([&] {
            for (int i = 0; i < 3; ++i)
                dialog.OnGpsInfo(Record(GPSInfo::kValidFix));
        }).join();
        ASSERT_TRUE(PumpUntil([&] { return dialog.IsModalEnded(); }));
        // One more round after the end, so that a surplus message would still reach the counter
        // before RunModal returns.
        test_support::PumpMessages();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.arrivals, 1);
}

TEST_F(CGpsDialogTest, WithoutAValidFixTheWaitDialogStaysUntilCancelled) {
    CWaitForGpsDialog dialog(bed_.Frame(), 234, texts_.Handle());
    const INT_PTR result = RunModal(dialog, [&] {
        // Sent from the dialog's own thread this time; a record without a valid fix must not end
        // it here either.
        dialog.OnGpsInfo(Record(GPSInfo::kNoFix));
        test_support::PumpMessages();
        EXPECT_FALSE(dialog.IsModalEnded());
        dialog.CancelButton().SendMessage(BM_CLICK, 0, 0);
    });
    EXPECT_EQ(result, IDCANCEL);
}

} // namespace

namespace {

// Keeps what the store popup was asked to name, and answers as set.
class StoringDialogs : public IDocumentDialogs {
public:
    // The former instance is saved in the initialiser list, before the body replaces it. The
    // destructor puts it back, so objects of this class must be destroyed in the reverse order of
    // their creation.
    StoringDialogs() : previous_(IDocumentDialogs::Get()) { IDocumentDialogs::Set(this); }
    ~StoringDialogs() override { IDocumentDialogs::Set(previous_); }
    void UpdateAllDialogs(int) override {}
    INT_PTR MessageBox(CWnd*, UINT) override { return IDOK; }
    // Passed on, so that the replaced instance still learns of the skin style while this one is
    // registered; there may be none.
    void SetSkinStyle(CSkinStyle* style) override {
        if (previous_ != nullptr)
            previous_->SetSkinStyle(style);
    }
    INT_PTR ShowStoreTargetPopup(vexo::IntfPtr<StoredTargetRecord>& record, CWnd* parent,
                                 UINT) override {
        // Stores a copy of the record, so the test can inspect it after the dialog has let go of
        // its own. It is stored before the answer is given, so declined offers are kept as well.
        stored.push_back(*record);
        parents.push_back(parent);
        return answer;
    }
    std::vector<StoredTargetRecord> stored;
    std::vector<CWnd*> parents;
    INT_PTR answer = IDOK;

private:
    IDocumentDialogs* previous_;
};

// Empty because the test builds its own bed: the bed is given the factory of the route fakes,
// which have to exist first.
class CGpsDialogSaveTest : public ::testing::Test {};
RUVATO_THREADED_SUITE(CGpsDialogSaveTest);

TEST_F(CGpsDialogSaveTest, SaveOffersTheGpsManagersPositionAsAFavouriteAndTheDialogStays) {
    test_support::RouteFakes fakes;
    DialogBed bed("", &test_support::RouteFakes::Make);
    TextModule texts(kTexts);
    // Declared after the bed, so it replaces whatever is registered by then and is removed again
    // before the bed is destroyed.
    StoringDialogs dialogs;
    GPSInfo& current = fakes.gps->info;
    current.status = GPSInfo::kValidFix;
    current.longitude = 13.4125f;
    current.latitude = 52.5075f;
    current.street = L"Mill Lane";
    current.city = L"Bramwick";
    CGpsDialog dialog(bed.Frame(), texts.Handle());
    const INT_PTR result = RunModal(dialog, [&] {
        // The dialog's own record says nothing of the place: the manager's is taken.
        GPSInfo shown;
        // Enables "save" but names another city and sets no coordinates, so a record built from it
        // would fail the checks at the end.
        shown.status = GPSInfo::kValidFix;
        shown.city = L"Elsewhere";
        std::thread([&] { dialog.SetGpsInfo(shown); }).join();
        ASSERT_TRUE(PumpUntil([&] { return dialog.SaveButton().IsWindowEnabled(); }));
        dialog.SaveButton().SendMessage(BM_CLICK, 0, 0);
        test_support::PumpMessages();
        EXPECT_FALSE(dialog.IsModalEnded()) << "the dialog stays open";
        // Declined the second time: nothing else happens.
        dialogs.answer = IDCANCEL;
        dialog.SaveButton().SendMessage(BM_CLICK, 0, 0);
        test_support::PumpMessages();
        EXPECT_FALSE(dialog.IsModalEnded());
        dialog.CloseButton().SendMessage(BM_CLICK, 0, 0);
    });
    EXPECT_EQ(result, IDOK);
    // Both clicks reached the popup, the declined one included.
    ASSERT_EQ(dialogs.stored.size(), 2u);
    const StoredTargetRecord& record = dialogs.stored[0];
    EXPECT_EQ(record.cityName, L"Bramwick");
    EXPECT_EQ(record.streetName, L"Mill Lane");
    // x is the longitude and y the latitude.
    EXPECT_FLOAT_EQ(record.x, 13.4125f);
    EXPECT_FLOAT_EQ(record.y, 52.5075f);
    EXPECT_TRUE(record.label.empty()) << "the driver names it";
    EXPECT_TRUE(record.houseNumber.empty());
    EXPECT_EQ(dialogs.parents[0], &dialog);
}

} // namespace
