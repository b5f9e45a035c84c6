// The document's new-document and close steps and its services for views and dialogs, on
// the recording facade, with the targets and dialogs answered by the test.

#include "ui/shell/CStrVanDoc.h"

#include "framework/core/NullLock.h"
#include "navlib/StoredTargetRecord.h"
#include "navlib/TargetImpl.h"
#include "navlib/records/AddressRecord.h"
#include "platform/crt/Utf8.h"
#include "platform/mfc/CView.h"
#include "platform/mfc/CWinApp.h"
#include "platform/user/MessageBox.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/navlib/RecordingNavLibCore.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "ui/shell/IDocumentDialogs.h"
#include "ui/shell/IDocumentTargets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A recent-targets storage of names and places: a target is "name@place" (place empty:
// no city). The storage answers as the library's does, or always with forcedAnswer.
class FakeTargets : public IDocumentTargets {
public:
    // Entries run from oldest to newest: additions go to the back, and overflow is taken from the
    // front.
    std::vector<std::wstring> stored;
    // Zero means no bound; a positive limit passed to LoadStorage sets it.
    int capacity = 0;
    // Zero lets the real checks decide. Any other value is returned before stored is looked at, so
    // such an attempt counts in adds but stores nothing.
    int forcedAnswer = 0;
    int adds = 0;
    int saves = 0;
    // The handles passed in are ignored, so a test can pass empty ones and pick the target by
    // setting this text.
    std::wstring target; // what every target handle stands for
    std::wstring recordLine = L"Bramwick|Mill Lane|12|";

    // Fills neither the handle nor the entries. A limit of zero or less keeps the capacity noted
    // before, so loading an unbounded storage does not wipe out the bound of the recent targets.
    void LoadStorage(vexo::IntfPtr<TargetStorageImpl>&, int limit) override {
        if (limit > 0)
            capacity = limit; // the recent targets' storage
    }
    void SaveStorage(vexo::IntfPtr<TargetStorageImpl>&) override { ++saves; }
    // Answers 1 when the target was added, 2 when an entry has its name and 3 when an entry has
    // its place. After 2 or 3 nothing is stored, and the caller has to remove the entry in the way
    // before trying again.
    int AddTarget(vexo::IntfPtr<TargetStorageImpl>&, vexo::IntfPtr<TargetImpl>&,
                  bool skipCheck) override {
        ++adds;
        if (forcedAnswer != 0)
            return forcedAnswer;
        if (!skipCheck) {
            // The oldest entry that clashes decides, with its name tested before its place. For
            // the target B@P1 and the entries A@P1, B@P2 the answer is 3, although the second
            // entry has the same name.
            for (const std::wstring& entry : stored) {
                if (Name(entry) == Name(target))
                    return 2;
                if (Place(entry) == Place(target))
                    return 3;
            }
        }
        stored.push_back(target);
        // One addition can exceed the bound by one at most, so dropping a single entry is enough:
        // with capacity 30, the 31st entry pushes out the first.
        if (capacity > 0 && static_cast<int>(stored.size()) > capacity)
            stored.erase(stored.begin());
        return 1;
    }
    bool RemoveNamed(vexo::IntfPtr<TargetStorageImpl>&, const std::wstring& name) override {
        return Remove([&](const std::wstring& entry) { return Name(entry) == name; });
    }
    bool RemoveSamePlace(vexo::IntfPtr<TargetStorageImpl>&, vexo::IntfPtr<TargetImpl>&) override {
        return Remove([&](const std::wstring& entry) { return Place(entry) == Place(target); });
    }
    int StorageCount(vexo::IntfPtr<TargetStorageImpl>&) override {
        return static_cast<int>(stored.size());
    }
    std::wstring TargetName(vexo::IntfPtr<TargetImpl>&) override { return Name(target); }
    bool TargetHasCity(vexo::IntfPtr<TargetImpl>&) override { return !Place(target).empty(); }
    // Notes the line and accepts any text but an empty one; the record handle stays as it was
    // passed in.
    bool ParseRecord(vexo::IntfPtr<StoredTargetRecord>&, const std::wstring& line) override {
        parsed.push_back(line);
        return !line.empty();
    }
    std::wstring FormatRecord(vexo::IntfPtr<StoredTargetRecord>&) override { return recordLine; }
    bool AssignRecord(vexo::IntfPtr<StoredTargetRecord>&, vexo::IntfPtr<TargetImpl>&) override {
        return true;
    }
    int FillFromMapData(vexo::IntfPtr<StoredTargetRecord>&, vexo::IntfPtr<TargetImpl>&, int,
                        int) override {
        return 2;
    }
    void ClearRoute(vexo::IntfPtr<RouteManagerImpl>&) override { ++routeClears; }
    std::vector<std::wstring> parsed;
    int routeClears = 0;

private:
    static std::wstring Name(const std::wstring& entry) { return entry.substr(0, entry.find('@')); }
    // Without an '@' the whole entry is both name and place, because npos + 1 wraps round to 0.
    // With "C@" the place is empty, which TargetHasCity reports as no city.
    static std::wstring Place(const std::wstring& entry) {
        return entry.substr(entry.find('@') + 1);
    }
    // Takes out the first match, so several entries of one name need as many calls. The false
    // answer is what tells the caller that trying again is pointless.
    template <typename Match> bool Remove(Match match) {
        auto found = std::find_if(stored.begin(), stored.end(), match);
        if (found == stored.end())
            return false;
        stored.erase(found);
        return true;
    }
};

// Opens no window: each request is noted for the test to check, and the answers come from fields
// the test sets beforehand.
class FakeDialogs : public IDocumentDialogs {
public:
    void UpdateAllDialogs(int hint) override { dialogHints.push_back(hint); }
    INT_PTR MessageBox(CWnd*, UINT textId) override {
        boxes.push_back(textId);
        return IDOK;
    }
    INT_PTR ShowStoreTargetPopup(vexo::IntfPtr<StoredTargetRecord>&, CWnd*, UINT titleId) override {
        popupTitles.push_back(titleId);
        return popupAnswer;
    }
    void SetSkinStyle(CSkinStyle* style) override { skinStyle = style; }
    int ShowMultiResultPopup(const std::wstring& title,
                             const std::vector<MultiResultEntry>& entries) override {
        listTitles.push_back(title);
        listed = entries;
        // The count is read while the list would be open, since it can differ again once the call
        // has returned. Without an application object it stays at -1.
        if (CWinApp* app = AfxGetApp())
            listWaitCount = app->m_nWaitCursorCount;
        return listAnswer;
    }
    std::vector<int> dialogHints;
    std::vector<UINT> boxes;
    std::vector<UINT> popupTitles;
    INT_PTR popupAnswer = IDOK;
    CSkinStyle* skinStyle = nullptr;
    std::vector<std::wstring> listTitles;
    std::vector<MultiResultEntry> listed;
    // The index of the entry picked; -1 stands for a list closed without OK.
    int listAnswer = -1;
    int listWaitCount = -1;
};

// Records the update hints the document sends.
class HintView : public CView {
public:
    void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(hint); }
    void OnDraw(CDC*) override {}
    std::vector<LPARAM> hints;
};

// A map control with a visible area and a night style, without a window.
class FixedMapControl : public MapControlImpl {
public:
    std::wstring getViewStateText() override { return L"7.1|50.2|7.3|50.1|"; }
};

// Each test runs on a document that either Open or the test itself creates. The fixture deletes
// whatever document_ still points to, so a test that disposes of its document has to set the
// pointer to null.
class CStrVanDocServicesTest : public ::testing::Test {
protected:
    static constexpr const wchar_t* kPrefs = L"\\prefs.ini";

    void SetUp() override {
        // Message boxes are answered with OK at once, so no test waits for a user.
        platform::SetMessageBoxHandler([](LPCWSTR, LPCWSTR, UINT) { return IDOK; });
        RecordingNavLibCore::Calls().clear();
        // The factory, targets and dialogs have to be in place before a document is opened, since
        // opening already uses them.
        CStrVanDoc::SetNavLibFactory(&RecordingNavLibCore::Make);
        IDocumentTargets::Set(&targets_);
        IDocumentDialogs::Set(&dialogs_);
    }
    void TearDown() override {
        // The document goes while the fakes are still installed, so calls made on its way out
        // still reach them. The view is a member of the fixture and is detached first, so the
        // document does not hold it while being deleted.
        if (document_ != nullptr) {
            document_->RemoveView(&view_);
            delete document_;
        }
        IDocumentTargets::Set(nullptr);
        IDocumentDialogs::Set(nullptr);
        CStrVanDoc::SetNavLibFactory(nullptr);
        // The list of calls is shared by all tests of the process; emptying it keeps one test's
        // calls out of the next.
        RecordingNavLibCore::Calls().clear();
        platform::SetMessageBoxHandler(nullptr);
    }

    // A new, opened document with the settings file given; the calls so far are cleared.
    CStrVanDoc& Open(const char* prefs = nullptr) {
        // The file has to exist before OnNewDocument reads the settings. Without a text no file is
        // written and the document starts on its defaults.
        if (prefs != nullptr)
            root_.WriteHostFile(kPrefs, prefs);
        document_ = new CStrVanDoc;
        EXPECT_TRUE(document_->OnNewDocument());
        // The view joins after the opening, so hints sent while opening do not show up in
        // view_.hints.
        document_->AddView(&view_);
        core_ = RecordingNavLibCore::Last();
        RecordingNavLibCore::Calls().clear();
        return *document_;
    }
    static std::vector<std::string> Calls() { return RecordingNavLibCore::Calls(); }
    // Compares the whole text with its arguments: "setVolume" would not match "setVolume(50)".
    static int Count(const std::string& call) {
        const auto& calls = RecordingNavLibCore::Calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    // Declared first and so destroyed last: the device folder outlives the other members.
    TempDeviceRoot root_;
    FakeTargets targets_;
    FakeDialogs dialogs_;
    HintView view_;
    CStrVanDoc* document_ = nullptr;
    RecordingNavLibCore* core_ = nullptr;
};

RUVATO_THREADED_SUITE(CStrVanDocServicesTest);

TEST_F(CStrVanDocServicesTest, NewDocumentOpensLoadsAppliesAndMakesTheTargets) {
    document_ = new CStrVanDoc;
    ASSERT_TRUE(document_->OnNewDocument());
    // The full list is compared in order, so an extra, missing or swapped call fails the test as
    // well.
    EXPECT_EQ(
        Calls(),
        (std::vector<std::string>{
            "CreateNavLibCore(1024)", "Open",
            // ReloadPreferences
            "getSoundLanguage", "setSoundLanguage(2)", "getInstanceValue", "getTMCManager(create)",
            "setVolume(50)", "loadOverlayMaps()",
            // ApplySettings
            "getInstanceValue", "getTMCManager(create)", "setAdviceMode(0)", "setAdviceFlag(0)",
            // targets
            "RouteManagerFactory", "TargetStorageFactory(\\recent.txt)",
            "TargetStorageFactory(\\favorites.txt)", "StoredTargetFactory", "TargetFactory"}));
    EXPECT_EQ(targets_.parsed, std::vector<std::wstring>{StrVanSection::kNoTarget})
        << "the home target from [StrVan] hometarget";
    // Checked first, because the comparison below would also hold for two null pointers.
    EXPECT_NE(dialogs_.skinStyle, nullptr);
    EXPECT_EQ(dialogs_.skinStyle, document_->GetSkinStyle());
    EXPECT_TRUE(document_->ThreadsRunning()) << "started once the facade exists";
}

TEST_F(CStrVanDocServicesTest, ApplySettingsFollowsTheSections) {
    struct Case {
        const char* prefs;
        std::vector<std::string> calls;
    };
    // Each list names what one further ApplySettings asks of the facade. Mute changes both advice
    // calls from 0 to 1, and autostart adds the request for the log; the meters setting causes no
    // call of its own here.
    const Case cases[] = {
        {"[format]\r\nmeters=0\r\n[radiomute]\r\nradiomute=1\r\n",
         {"getInstanceValue", "getTMCManager(create)", "setAdviceMode(1)", "setAdviceFlag(1)"}},
        {"[driverlog]\r\nautostart=1\r\n",
         {"getInstanceValue", "getTMCManager(create)", "setAdviceMode(0)", "setAdviceFlag(0)",
          "getLogFacility(create)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefs);
        // Open clears the calls made while opening, so the list compared next holds those of this
        // ApplySettings alone.
        Open(c.prefs).ApplySettings();
        EXPECT_EQ(Calls(), c.calls);
        document_->RemoveView(&view_);
        // Each case needs a document that has read its own settings, so the old one is taken down
        // here the way TearDown does it. The null pointer keeps TearDown from deleting it again.
        delete document_;
        document_ = nullptr;
    }
}

// Answers the log book's start question with yes and counts the questions.
class StartAnswer {
public:
    // The event passes a pointer to the asker's own variable, so the answer is given by writing
    // through it.
    void OnQuestion(bool* const& answer) {
        ++questions;
        *answer = true;
    }
    vexo::ConnectionList& GetConnectionList() { return connections_; }
    int questions = 0;

private:
    vexo::ConnectionList connections_;
};

TEST_F(CStrVanDocServicesTest, DriverLogAutostartStartsATripOnceNotWhileRecording) {
    auto* log = new LogFacilityImpl(L"\\Log");
    // Hands the log to the facade as its next log facility. The reference takes over the object,
    // so the test must not delete log itself.
    RecordingNavLibCore::NextLogFacility() = vexo::RefCntPtr<LogFacilityImpl, vexo::MTModel>(log);
    StartAnswer answer;
    log->StartQuestion()->connect(&answer, &StartAnswer::OnQuestion);
    GPSInfo fix;
    fix.status = GPSInfo::kValidFix;
    fix.longitude = 13.41F;
    fix.latitude = 52.5F;
    // The position has to be known before Open, because opening applies the settings and autostart
    // begins the trip right there.
    log->OnGpsStatus(fix);
    CStrVanDoc& document = Open("[driverlog]\r\nautostart=1\r\n");
    RecordingNavLibCore::NextLogFacility() = {};
    // Start mode 1 at the valid fix, under the default trip name (the texts were empty).
    EXPECT_TRUE(log->isRecording());
    EXPECT_EQ(answer.questions, 1);
    const std::string trip = root_.ReadHostFile(L"\\Log\\DriverLog.tmp");
    // Without this check, two empty reads would make the later comparison pass with no trip at
    // all.
    EXPECT_FALSE(trip.empty());
    // The second run asks for the log facility again, once since Open cleared the calls, but finds
    // it recording: no new question is put and the trip file keeps its content.
    document.ApplySettings();
    EXPECT_EQ(Count("getLogFacility(create)"), 1);
    EXPECT_EQ(answer.questions, 1);
    EXPECT_EQ(root_.ReadHostFile(L"\\Log\\DriverLog.tmp"), trip) << "the trip goes on as it was";
    // The listener is a local object while the document is deleted later, in TearDown, so the
    // connection has to end before answer does.
    log->StartQuestion()->disconnect(&answer);
}

TEST_F(CStrVanDocServicesTest, VolumeStepsClampAndSpeakOnlyWhenTheLevelMoves) {
    struct Case {
        int stored;
        bool up;
        int level;
        int prompts;
    };
    // A step is 10, held within 0 to 100: 95 goes up to 105 and is cut to 100, 5 goes down to -5
    // and is cut to 0. At 100 upwards and at 0 downwards nothing moves, so no prompt is spoken.
    const Case cases[] = {
        {95, true, 100, 1}, {100, true, 100, 0}, {50, true, 60, 1},
        {5, false, 0, 1},   {0, false, 0, 0},    {50, false, 40, 1},
    };
    CStrVanDoc& document = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(document.SetVolume(c.stored));
        // Drops the calls caused by setting the starting level, leaving those of the step to be
        // counted.
        RecordingNavLibCore::Calls().clear();
        if (c.up)
            document.VolumeUp();
        else
            document.VolumeDown();
        EXPECT_EQ(document.volume.volume, c.level);
        EXPECT_EQ(core_->volume, c.level);
        EXPECT_EQ(Count(c.up ? "announceLouder" : "announceQuieter"), c.prompts);
    }
    // Levels out of range are refused and change nothing, so the 40 left by the last case (50 one
    // step down) is still there. A case appended to the table would change the level expected from
    // here on.
    EXPECT_FALSE(document.SetVolume(101));
    EXPECT_FALSE(document.SetVolume(-2));
    EXPECT_EQ(document.volume.volume, 40);
    EXPECT_NE(root_.ReadHostFile(kPrefs).find("volume = 40"), std::string::npos)
        << "the level is written at once";

    document.Mute();
    EXPECT_TRUE(document.IsMuted());
    EXPECT_EQ(document.volume.volume, 40) << "muting keeps the stored level";
    // Unmuting gives the sound player the stored level back, which is why Mute must not overwrite
    // it.
    document.Unmute();
    EXPECT_FALSE(document.IsMuted());
    EXPECT_EQ(core_->volume, 40);
    // The facade reports -1 when there is no player, which must not be mistaken for silence.
    core_->volume = -1;
    EXPECT_FALSE(document.IsMuted()) << "no sound player is not muted";
}

TEST_F(CStrVanDocServicesTest, RecentTargetsReplaceAndStayBounded) {
    CStrVanDoc& document = Open();
    // Opening the document loaded the storage with this limit, and the fake noted it.
    EXPECT_EQ(targets_.capacity, CStrVanDoc::kRecentCapacity);
    vexo::IntfPtr<TargetImpl> target; // the fake answers for it by its text

    // 30 entries stay 30: the oldest goes.
    for (int i = 0; i < 30; ++i)
        targets_.stored.push_back(L"T" + std::to_wstring(i) + L"@P" + std::to_wstring(i));
    targets_.target = L"New@Elsewhere";
    EXPECT_TRUE(document.AddRecentTarget(target));
    ASSERT_EQ(targets_.stored.size(), 30u);
    EXPECT_EQ(targets_.stored.front(), L"T1@P1");
    EXPECT_EQ(targets_.stored.back(), L"New@Elsewhere");

    // The same name replaces that entry; the same place replaces that one.
    targets_.target = L"T5@Other";
    // The first attempt is answered with 2 because of T5@P5. That entry is removed by name and the
    // second attempt succeeds, so 29 + 1 entries are left and the oldest one stays.
    EXPECT_TRUE(document.AddRecentTarget(target));
    EXPECT_EQ(std::count(targets_.stored.begin(), targets_.stored.end(), L"T5@P5"), 0);
    EXPECT_EQ(targets_.stored.back(), L"T5@Other");
    targets_.target = L"Renamed@P7";
    // Here the answer is 3, as T7@P7 has the same place under another name; it is removed by
    // place.
    EXPECT_TRUE(document.AddRecentTarget(target));
    EXPECT_EQ(std::count(targets_.stored.begin(), targets_.stored.end(), L"T7@P7"), 0);
    EXPECT_EQ(targets_.stored.size(), 30u);

    // A target without a city is added without the place comparison, losing nothing.
    targets_.stored = {L"A@", L"B@"};
    // All three entries have an empty place. With the comparison on, C@ would clash with A@ as the
    // same place and push it out.
    targets_.target = L"C@";
    EXPECT_TRUE(document.AddRecentTarget(target));
    EXPECT_EQ(targets_.stored, (std::vector<std::wstring>{L"A@", L"B@", L"C@"}));

    // A storage that answers 2 forever: the attempt ends, each answer removing at most one.
    targets_.stored = {L"X@1", L"X@2", L"X@3"};
    targets_.target = L"X@4";
    targets_.forcedAnswer = 2;
    targets_.adds = 0;
    // The target's name is X, so each answer of 2 removes one of the three entries. The fourth
    // attempt finds nothing left to remove and ends it, hence at most 4 adds.
    EXPECT_FALSE(document.AddRecentTarget(target));
    EXPECT_LE(targets_.adds, 4);
    EXPECT_TRUE(targets_.stored.empty());
    // ... and one whose removals find nothing stops at once.
    targets_.stored = {L"Y@1"};
    targets_.adds = 0;
    // The target is still X@4 and no entry is named X, so the first removal fails and Y@1
    // survives.
    EXPECT_FALSE(document.AddRecentTarget(target));
    EXPECT_EQ(targets_.adds, 1);
    EXPECT_EQ(targets_.stored, std::vector<std::wstring>{L"Y@1"});
    EXPECT_GT(targets_.saves, 0);
}

TEST_F(CStrVanDocServicesTest, StoreTargetAsFavoriteOpensTheNamingPopup) {
    CStrVanDoc& document = Open();
    vexo::IntfPtr<TargetImpl> target;
    EXPECT_TRUE(document.StoreTargetAsFavorite(target, nullptr));
    EXPECT_EQ(Count("StoredTargetFactory"), 1);
    // 759 is the text id the document passes as the popup's title.
    EXPECT_EQ(dialogs_.popupTitles, std::vector<UINT>{759});
    dialogs_.popupAnswer = IDCANCEL;
    // The popup's answer decides the result: anything the driver cancels is not reported as
    // stored.
    EXPECT_FALSE(document.StoreTargetAsFavorite(target, nullptr));
}

TEST_F(CStrVanDocServicesTest, LastFederalStateAllNeedsNoSearch) {
    for (const char* text : {"all", "ALL", "All"}) {
        SCOPED_TRACE(text);
        // The joined text is a temporary that lives until the end of this statement, long enough
        // for Open to write it to the file.
        CStrVanDoc& document = Open(
            (std::string("[StrVan]\r\nLastCountry=3\r\nLastFederal=") + text + "\r\n").c_str());
        EXPECT_EQ(document.GetLastCountry(), 3);
        EXPECT_EQ(document.GetLastFederalState(), 0);
        EXPECT_EQ(Count("getAdressSearch(create)"), 0);
        document_->RemoveView(&view_);
        delete document_;
        document_ = nullptr;
    }
    // A state's name, unlike "all", has to be turned into its number by an address search, so one
    // is requested here.
    CStrVanDoc& document = Open("[StrVan]\r\nLastCountry=3\r\nLastFederal=Hessen\r\n");
    document.GetLastCountry();
    EXPECT_EQ(document.GetLastFederalState(), 0) << "the fake has no address search";
    EXPECT_EQ(Count("getAdressSearch(create)"), 1);
    // The 0 from the failed search is remembered too, so asking again does not repeat the search.
    document.GetLastFederalState();
    EXPECT_EQ(Count("getAdressSearch(create)"), 1) << "known from then on";
}

TEST_F(CStrVanDocServicesTest, LanguageChangeWritesNavLibIniAndShowsText741) {
    root_.MakeHostFolder(L"\\Storage Card\\Ruvato");
    CStrVanDoc& document = Open();
    const int language = document.GetLanguage();
    // Setting the language already in use is no change: no message box, and nothing written to
    // NavLib.ini.
    document.SetLanguage(language);
    EXPECT_TRUE(dialogs_.boxes.empty());
    const std::wstring ini = L"\\Storage Card\\Ruvato\\NavLib.ini";
    EXPECT_EQ(root_.ReadHostFile(ini).find("Language"), std::string::npos);
    // This needs a language other than the one the document opened with; otherwise the call would
    // be the no-op tested above.
    document.SetLanguage(1);
    EXPECT_EQ(document.GetLanguage(), 1);
    EXPECT_EQ(dialogs_.boxes, std::vector<UINT>{741});
    EXPECT_NE(root_.ReadHostFile(ini).find("Language = 1"), std::string::npos);
}

TEST_F(CStrVanDocServicesTest, OpenMapSendsHintsAroundTheSwitch) {
    CStrVanDoc& document = Open();
    core_->openMap = L"Bramwick";
    // Asking for the map already open succeeds without a switch, so views hear nothing and the
    // facade is not asked to select.
    EXPECT_TRUE(document.OpenMap(L"Bramwick"));
    EXPECT_TRUE(view_.hints.empty());
    EXPECT_EQ(Count("selectMap(Bramwick)"), 0);

    EXPECT_TRUE(document.OpenMap(L"Farleigh"));
    // Hint 3 goes out before the switch and hint 4 after it has worked. A successful switch also
    // resets the map state and clears the route.
    EXPECT_EQ(view_.hints, (std::vector<LPARAM>{3, 4}));
    EXPECT_EQ(Count("resetMapState"), 1);
    EXPECT_EQ(targets_.routeClears, 1);
    EXPECT_EQ(document.GetLastCountry(), 0);

    view_.hints.clear();
    core_->selectResult = false;
    EXPECT_FALSE(document.OpenMap(L"Nowhere"));
    // Hint 3 is sent before the outcome is known, so a failed switch leaves it without the closing
    // 4.
    EXPECT_EQ(view_.hints, std::vector<LPARAM>{3});
}

TEST_F(CStrVanDocServicesTest, DisplayChangeSendsHintOneToViewsAndDialogs) {
    CStrVanDoc& document = Open();
    // The file changes underneath the open document, and the reload has to notice the difference.
    root_.WriteHostFile(kPrefs, "[Display]\r\nbrightnessday=6\r\n");
    document.ReloadPreferences(false);
    EXPECT_EQ(view_.hints, std::vector<LPARAM>{1});
    EXPECT_EQ(dialogs_.dialogHints, std::vector<int>{1});
    view_.hints.clear();
    // The brightness is repeated with the same value, so the skin name is the one thing that
    // differs from the last reload.
    root_.WriteHostFile(kPrefs, "[Display]\r\nbrightnessday=6\r\nlastskin=Night\r\n");
    document.ReloadPreferences(false);
    EXPECT_TRUE(view_.hints.empty()) << "a changed skin name sends no hint";
    document.ApplySettingsAndNotify();
    // The skin reaches the views through this call, with a hint of its own, 5 instead of 1.
    EXPECT_EQ(view_.hints, std::vector<LPARAM>{5});
}

TEST_F(CStrVanDocServicesTest, SoundPacksOfTheSoundFolder) {
    // Two of the five entries count. The name is matched regardless of case, klingon is no known
    // language, the French pack lies one folder too deep and the Dutch one is a folder, not a
    // file.
    root_.WriteHostFile(L"\\Storage Card\\Ruvato\\Sound\\german_sound.sfs", "x");
    root_.WriteHostFile(L"\\Storage Card\\Ruvato\\Sound\\ENGLISH_SOUND.SFS", "x");
    root_.WriteHostFile(L"\\Storage Card\\Ruvato\\Sound\\klingon_sound.sfs", "x");
    root_.WriteHostFile(L"\\Storage Card\\Ruvato\\Sound\\Deeper\\french_sound.sfs", "x");
    root_.MakeHostFolder(L"\\Storage Card\\Ruvato\\Sound\\dutch_sound.sfs");
    std::vector<int> languages = Open().ListSoundPackLanguages();
    // The order of a folder listing is not fixed, so the result is sorted before comparing.
    std::sort(languages.begin(), languages.end());
    EXPECT_EQ(languages, (std::vector<int>{1, 2}));
}

TEST_F(CStrVanDocServicesTest, FolderQueryAnswersTheConfigurationFolder) {
    Open();
    std::wstring text = L"old";
    document_->GetNavLibCore()->notificationEvent.emit({4, &text});
    EXPECT_EQ(text, L"\\");
    // The text still holds the folder from the query before, so the empty result shows that kind 2
    // overwrites it too.
    document_->GetNavLibCore()->notificationEvent.emit({2, &text});
    EXPECT_EQ(text, L"");
}

TEST_F(CStrVanDocServicesTest, CloseStoresLastTargetAndVisibleArea) {
    CStrVanDoc& document = Open();
    core_->mapControl = vexo::RefCntPtr<MapControlImpl, vexo::MTModel>(new FixedMapControl);
    // Asked for before closing so that there is a last target to store; its line comes from the
    // fake's recordLine.
    document.GetLastTarget();
    document.RemoveView(&view_);
    // Closing deletes the document, so the fixture has to let go of it first or TearDown would
    // delete it a second time. The reference document stays valid up to the call.
    document_ = nullptr;
    document.OnCloseDocument(); // deletes the document
    const std::string prefs = root_.ReadHostFile(kPrefs);
    EXPECT_NE(prefs.find("lasttarget = Bramwick|Mill Lane|12|"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("LastVisibleArea = 7.1|50.2|7.3|50.1|"), std::string::npos) << prefs;
    EXPECT_EQ(view_.hints, std::vector<LPARAM>{}) << "the view had left";
}

} // namespace

namespace {

TEST_F(CStrVanDocServicesTest, ANewScreenShapeReachesViewsAndDialogs) {
    // Hint 2 goes to views and dialogs alike, so both can lay themselves out again.
    Open().ReloadLayout();
    EXPECT_EQ(view_.hints, std::vector<LPARAM>{2});
    EXPECT_EQ(dialogs_.dialogHints, std::vector<int>{2});
}

} // namespace

namespace {

// Places a handed-over line as the library does, on the candidates given: the record parses
// the line for real; placing it asks its listeners to choose among the candidates of the
// kind given, with the library's default choice, and goes on with the candidate chosen (the
// target is labelled with its name and areas) or declines without one.
class ChoosingTargets : public FakeTargets {
public:
    // The record is created on first use and then reused. A line that parseLine refuses gives
    // false, and the caller must not go on to look it up.
    bool ParseRecord(vexo::IntfPtr<StoredTargetRecord>& record, const std::wstring& line) override {
        if (!record)
            record = StoredTargetRecord::Make(nullptr);
        return record->parseLine(line);
    }
    int FillFromMapData(vexo::IntfPtr<StoredTargetRecord>& record,
                        vexo::IntfPtr<TargetImpl>& target, int, int) override {
        ++fills;
        if (CWinApp* app = AfxGetApp())
            fillWaitCount = app->m_nWaitCursorCount;
        // The default is the first candidate for a house number and none for the other kinds. A
        // listener that does nothing therefore accepts the first house number but declines
        // everything else.
        chosen = kind == StoredTargetChoice::kHouseNumber ? 0 : -1;
        // The question carries pointers, so a listener reads the candidates in place and writes
        // its choice straight into chosen.
        StoredTargetChoice question{kind, &candidates, &chosen};
        StoredTargetChoice* argument = &question;
        NullLock none;
        record->ChoiceEvent()->fire(&argument, none);
        // Covers both a choice of -1 and one past the list: with two candidates, 2 is declined
        // just as -1 is. The target handle is left alone in that case.
        if (chosen < 0 || static_cast<std::size_t>(chosen) >= candidates.size())
            return StoredTargetRecord::kDeclined;
        target = TargetImpl::Make(nullptr);
        target->setLabel(candidates[chosen].m_name + L"/" + candidates[chosen].m_houseNumberAreas);
        return StoredTargetRecord::kFilled;
    }

    std::uint32_t kind = StoredTargetChoice::kHouseNumber;
    std::vector<AddressRecord> candidates;
    // Starts at a value no case here answers with, so a question that was never put does not look
    // like a choice.
    std::int32_t chosen = 99;
    int fills = 0;
    int fillWaitCount = -1;
};

class CStrVanDocCommandLineTest : public CStrVanDocServicesTest {
protected:
    void SetUp() override {
        // The base installs its own targets, so it has to run first; in the other order it would
        // replace choosing_ again.
        CStrVanDocServicesTest::SetUp();
        IDocumentTargets::Set(&choosing_);
        // The titles of the choice in the program's language library (German by default).
        root_.WriteHostFile(L"\\Storage Card\\Ruvato\\langGER.dll",
                            "250 Several places are called %s.\n"
                            "251 %s in %s is found several times.\n"
                            "252 Number %s in %s is found several times.\n");
    }
    static std::wstring Line(const std::wstring& city, const std::wstring& street,
                             const std::wstring& houseNumber) {
        // The line is written by the library's own record, so the format matches what parseLine
        // reads back.
        StoredTargetRecord line(nullptr);
        line.countryId = 49;
        line.cityName = city;
        line.streetName = street;
        line.houseNumber = houseNumber;
        return line.formatLine();
    }
    static AddressRecord Candidate(const wchar_t* name, const wchar_t* areas, const wchar_t* extra,
                                   const wchar_t* area1, const wchar_t* area3,
                                   const wchar_t* area8) {
        AddressRecord candidate;
        candidate.m_name = name;
        candidate.m_houseNumberAreas = areas;
        candidate.m_extraText = extra;
        candidate.m_area1 = area1;
        candidate.m_area3 = area3;
        candidate.m_area8 = area8;
        return candidate;
    }
    // A selected target the test can recognise.
    vexo::IntfPtr<TargetImpl> SelectSomething() {
        vexo::IntfPtr<TargetImpl> before = TargetImpl::Make(nullptr);
        before->setLabel(L"before");
        // SetSelectedTarget takes a reference it could change, so it gets a second handle, and
        // before still names the object for a later comparison.
        vexo::IntfPtr<TargetImpl> held = before;
        document_->SetSelectedTarget(held);
        return before;
    }

    ChoosingTargets choosing_;
    // With an application object alive the wait cursor count can be read; without one,
    // fillWaitCount and listWaitCount would stay at -1.
    CWinApp app_{L"ruvato"};
};

RUVATO_THREADED_SUITE(CStrVanDocCommandLineTest);

TEST_F(CStrVanDocCommandLineTest, AHouseNumberOfSeveralPlacesListsThemWithTheNumber) {
    CStrVanDoc& document = Open();
    choosing_.candidates = {
        Candidate(L"Mill Lane", L"North", L"", L"Bramwick", L"Harwick County", L""),
        // The extra text is not shown for house numbers; an area named as the place is left out.
        Candidate(L"Mill Lane", L"", L"10115", L"Mill Lane", L"", L"Westland")};
    const std::wstring line = Line(L"Bramwick", L"Mill Lane", L"12");
    struct Case {
        const char* what;
        int answer;
        bool accepted;
        const wchar_t* selected; // the selected target's label afterwards
    };
    for (const Case& c : {Case{"the second chosen", 1, true, L"Mill Lane/"},
                          Case{"the first chosen", 0, true, L"Mill Lane/North"},
                          Case{"closed without OK", -1, false, L"before"},
                          Case{"an answer past the list", 2, false, L"before"}}) {
        SCOPED_TRACE(c.what);
        dialogs_.boxes.clear();
        dialogs_.listed.clear();
        dialogs_.listAnswer = c.answer;
        // Selected anew for each case, so a refusal shows as the label "before" and not as the
        // target accepted by the case ahead of it.
        SelectSomething();
        EXPECT_EQ(document.HandleCommandLine(line), c.accepted);
        ASSERT_EQ(dialogs_.listed.size(), 2u);
        EXPECT_EQ(dialogs_.listed[0].text, L"Mill Lane (12)");
        // The detail text is the name with the number and its areas, followed by the wider areas
        // one per line. Empty parts are skipped, as is an area equal to the name, so the second
        // entry goes straight to Westland.
        EXPECT_EQ(dialogs_.listed[0].text2,
                  L"Mill Lane (12) North,\r\nBramwick,\r\nHarwick County");
        EXPECT_EQ(dialogs_.listed[1].text, L"Mill Lane (12)");
        EXPECT_EQ(dialogs_.listed[1].text2, L"Mill Lane (12),\r\nWestland");
        EXPECT_EQ(dialogs_.listTitles.back(), L"Number 12 in Mill Lane is found several times.");
        // The document has to write -1 over the default of 0; leaving it untouched would accept
        // the first place although the driver closed the list.
        EXPECT_EQ(choosing_.chosen, c.accepted ? c.answer : -1)
            << "the default choice of a house number (0) is not taken without OK";
        EXPECT_EQ(document.GetSelectedTarget()->getLabel(), c.selected);
        EXPECT_EQ(dialogs_.boxes, c.accepted ? std::vector<UINT>{} : std::vector<UINT>{110});
        // The place is looked up under the wait cursor; the driver chooses without it.
        EXPECT_EQ(choosing_.fillWaitCount, 1);
        EXPECT_EQ(dialogs_.listWaitCount, 0);
        // The count is back to zero after accepted and refused lines alike, so no path leaves the
        // wait cursor on.
        EXPECT_EQ(app_.m_nWaitCursorCount, 0);
    }
}

TEST_F(CStrVanDocCommandLineTest, TheTitleShowsTheHandedOverTextsAsTyped) {
    CStrVanDoc& document = Open();
    choosing_.candidates = {Candidate(L"Bramwick", L"", L"10115", L"", L"", L""),
                            Candidate(L"Bramwick", L"", L"", L"", L"", L"")};
    struct Case {
        std::uint32_t kind;
        const wchar_t* title;
        const wchar_t* first; // the first entry's text
    };
    // Each kind fills its own title: 0 the city, 1 street and city, 2 number and street; 3 has
    // none, yet the list is still shown. The percent signs in the texts must come out as typed, so
    // an inserted text may not be read again as a pattern. Kind 2 shows the house number in
    // brackets where the others show the extra text.
    for (const Case& c :
         {Case{0, L"Several places are called %s%n%x.", L"Bramwick (10115)"},
          Case{1, L"%d Road% in %s%n%x is found several times.", L"Bramwick (10115)"},
          Case{2, L"Number %n in %d Road% is found several times.", L"Bramwick (%n)"},
          Case{3, L"", L"Bramwick (10115)"}}) {
        SCOPED_TRACE(c.kind);
        choosing_.kind = c.kind;
        dialogs_.listTitles.clear();
        // The list's answer is still the preset -1, so each of these lines is declined after its
        // title has been noted.
        EXPECT_FALSE(document.HandleCommandLine(Line(L"%s%n%x", L"%d Road%", L"%n")));
        EXPECT_EQ(dialogs_.listTitles, std::vector<std::wstring>{c.title});
        ASSERT_FALSE(dialogs_.listed.empty());
        EXPECT_EQ(dialogs_.listed[0].text, c.first);
    }
}

TEST_F(CStrVanDocCommandLineTest, ALineThatIsNoStoredTargetShowsText110AndChangesNothing) {
    CStrVanDoc& document = Open();
    // The first text has no separators at all and the second stops before its remaining fields;
    // both fail while being parsed.
    for (const wchar_t* text : {L"Bramwick Mill Lane 12", L"49|Bramwick|Mill Lane|"}) {
        SCOPED_TRACE(platform::WideToUtf8(text));
        dialogs_.boxes.clear();
        vexo::IntfPtr<TargetImpl> before = SelectSomething();
        EXPECT_FALSE(document.HandleCommandLine(text));
        EXPECT_EQ(dialogs_.boxes, std::vector<UINT>{110});
        EXPECT_EQ(choosing_.fills, 0) << "nothing is looked up";
        EXPECT_TRUE(dialogs_.listTitles.empty());
        // Compares the objects and not their labels: the selection must be the very same target,
        // not an equal copy.
        EXPECT_EQ(document.GetSelectedTarget().get(), before.get());
        EXPECT_EQ(app_.m_nWaitCursorCount, 0);
    }
}

} // namespace
