// The search popup and its thread on a fake address search manager: typing starts one
// thread and wakes it, a new letter breaks a running fetch off, results come one and then a
// hundred at a time, the nearby search widens, an emptied name stops the search.

#include "ui/dialogs/CVeskSearchPopup.h"

#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/navlib/FixedTarget.h"
#include "tests/support/platform/PumpUntilIdle.h"
#include "tests/support/ui/dialogs/DialogTestBed.h"
#include "tests/support/ui/dialogs/FakeAddressSearch.h"
#include "ui/controls/IShellServices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace {

using test_support::FakeAddressSearch;
using test_support::LanguageShell;
using test_support::PumpUntil;
using test_support::RunModal;

// The thread's pauses: counted, and held while the test says so.
class Pauses {
public:
    void Pause(DWORD milliseconds) {
        std::unique_lock<std::mutex> guard(lock_);
        durations_.push_back(milliseconds);
        paused_ = true;
        changed_.notify_all();
        changed_.wait_for(guard, std::chrono::seconds(30), [&] { return !hold_; });
        paused_ = false;
    }
    void Hold(bool hold) {
        std::lock_guard<std::mutex> guard(lock_);
        hold_ = hold;
        changed_.notify_all();
    }
    bool IsPaused() {
        std::lock_guard<std::mutex> guard(lock_);
        return paused_;
    }
    // Waits, without pumping messages, until the thread is in a pause.
    bool WaitPaused() {
        std::unique_lock<std::mutex> guard(lock_);
        return changed_.wait_for(guard, std::chrono::seconds(30), [&] { return paused_; });
    }
    std::vector<DWORD> Durations() {
        std::lock_guard<std::mutex> guard(lock_);
        return durations_;
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<DWORD> durations_;
    bool hold_ = false;
    bool paused_ = false;
};

class CVeskSearchPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake_ = new FakeAddressSearch;
        test_support::SearchNavLibCore::Manager() =
            vexo::RefCntPtr<AdressSearchImpl, vexo::MTModel>(fake_);
        bed_ = std::make_unique<test_support::DialogBed>("", &test_support::SearchNavLibCore::Make);
        // After the document, which registers its own shell.
        shell_ = std::make_unique<LanguageShell>(texts_.Handle());
        CVeskSearchPopup::SetSleepFunction([this](DWORD ms) { pauses_.Pause(ms); });
        platform::SetDebugOutputSink([this](const wchar_t* text) {
            if (std::wstring(text).find(L"SearchThreadContinue.DetermineNextState") == 0)
                ++waits_;
        });
    }
    void TearDown() override {
        pauses_.Hold(false);
        shell_.reset();
        bed_.reset();
        CVeskSearchPopup::SetSleepFunction(nullptr);
        platform::SetDebugOutputSink({});
        test_support::SearchNavLibCore::Manager() = {};
    }
    static void Type(CVeskSearchPopup& popup, const std::wstring& text) {
        for (wchar_t c : text)
            popup.SendMessage(WM_CHAR, c, 0);
    }
    static std::wstring Caption(CWnd& window) {
        CString text;
        window.GetWindowText(text);
        return text;
    }
    static std::vector<std::wstring> Numbered(const std::wstring& text, int first, int last) {
        std::vector<std::wstring> out;
        for (int i = first; i <= last; ++i)
            out.push_back(text + L" " + std::to_wstring(i));
        return out;
    }

    test_support::TextModule texts_{"770 More results\n745 List\n746 ABC\n747 Sym\n748 123\n"};
    std::unique_ptr<LanguageShell> shell_;
    FakeAddressSearch* fake_ = nullptr;
    std::unique_ptr<test_support::DialogBed> bed_;
    Pauses pauses_;
    std::atomic<int> waits_{0};
};
RUVATO_THREADED_SUITE(CVeskSearchPopupTest);

TEST_F(CVeskSearchPopupTest, ThreeQuickLettersStartOneThreadWokenTwice) {
    CVeskSearchPopup popup(bed_->Frame(), nullptr);
    popup.SetSearchMode(CVeskSearchPopup::kCity);
    RunModal(popup, [&] {
        Type(popup, L"abc");
        EXPECT_EQ(popup.ThreadStarts(), 1);
        EXPECT_EQ(popup.Wakes(), 2);
        ASSERT_TRUE(PumpUntil([&] { return fake_->Exhausted() == L"abc" && waits_ > 0; }));
        test_support::PumpMessages();
        // Only results of the three letters, however the wakes met the thread: a wake
        // with an unchanged text fetches on and starts the list anew.
        const std::vector<std::wstring> texts = popup.ResultTexts();
        ASSERT_FALSE(texts.empty());
        for (const std::wstring& text : texts)
            EXPECT_EQ(text.rfind(L"abc ", 0), 0u) << text;
        EXPECT_EQ(texts.back(), L"abc 3");
        EXPECT_EQ(fake_->Searches().back(), L"abc");
        for (const std::wstring& searched : fake_->Searches())
            EXPECT_TRUE(std::wstring(L"abc").rfind(searched, 0) == 0) << searched;
        EXPECT_TRUE(popup.Controls().listCenter.IsWindowEnabled());
        EXPECT_FALSE(popup.Controls().listUp.IsWindowEnabled());
        for (std::size_t i = 0; i <= texts.size(); ++i)
            popup.OnListDown();
        EXPECT_EQ(popup.CurrentIndex(), texts.size() - 1);
        EXPECT_FALSE(popup.Controls().listDown.IsWindowEnabled());
        EXPECT_EQ(std::wstring(popup.Controls().listBottom.GetText()), L"");
        popup.OnChoose();
    });
    ASSERT_NE(popup.GetSelectedItem().get(), nullptr);
    EXPECT_EQ(popup.GetSelectedItem()->m_text, L"abc 3");
    EXPECT_EQ(popup.GetSelectedItem()->m_value1, 3);
    EXPECT_GE(fake_->EndSearches(), 1);
    EXPECT_FALSE(popup.IsSearchThreadRunning());
}

TEST_F(CVeskSearchPopupTest, AFourthLetterBreaksTheFetchOffAfterOneFetchAndPause) {
    fake_->countOf = [](const std::wstring&) { return 1000; };
    fake_->onFetch = [this](const std::wstring& text, int number) {
        if (text == L"abc" && number == 2)
            pauses_.Hold(true); // the pause after this fetch waits for the test
    };
    CVeskSearchPopup popup(bed_->Frame(), nullptr);
    RunModal(popup, [&] {
        Type(popup, L"abc");
        ASSERT_TRUE(PumpUntil([&] { return pauses_.IsPaused() && fake_->FetchesOf(L"abc") >= 2; }));
        const int fetched = fake_->FetchesOf(L"abc");
        Type(popup, L"d");
        pauses_.Hold(false);
        ASSERT_TRUE(PumpUntil([&] { return fake_->Searches().back() == L"abcd"; }));
        EXPECT_LE(fake_->FetchesOf(L"abc") - fetched, 1);
        for (DWORD ms : pauses_.Durations())
            EXPECT_EQ(ms, 50u);
    });
}

TEST_F(CVeskSearchPopupTest, ResultsComeOneThenAHundredAndAWakeReplacesThem) {
    fake_->countOf = [](const std::wstring&) { return 250; };
    CVeskSearchPopup popup(bed_->Frame(), nullptr);
    RunModal(popup, [&] {
        popup.OnInputChanged(L"abc");
        ASSERT_TRUE(PumpUntil([&] { return waits_ == 1; }));
        test_support::PumpMessages();
        EXPECT_EQ(popup.ResultTexts(), Numbered(L"abc", 1, 101));
        // Woken with the same text: the next hundred, the list started anew.
        popup.OnInputChanged(L"abc");
        ASSERT_TRUE(PumpUntil([&] { return waits_ == 2; }));
        test_support::PumpMessages();
        EXPECT_EQ(popup.ResultTexts(), Numbered(L"abc", 102, 201));
        EXPECT_EQ(fake_->Searches().size(), 1u);
    });
}

TEST_F(CVeskSearchPopupTest, WideningTheNearbySearchAppendsOnlyNewResults) {
    fake_->poisWithin = [](int radius) { return radius <= 3000 ? 1 : radius <= 10000 ? 3 : 5; };
    CVeskSearchPopup popup(bed_->Frame(), nullptr);
    popup.SetSearchMode(CVeskSearchPopup::kPoiNearby);
    auto endsWith = [](const std::wstring& text, const std::wstring& end) {
        return text.size() >= end.size() &&
               text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    RunModal(popup, [&] {
        // Shown, the nearby popup searches at once, without a name.
        ASSERT_TRUE(PumpUntil([&] { return popup.ResultTexts().size() == 2 && waits_ >= 1; }));
        auto texts = popup.ResultTexts();
        EXPECT_TRUE(endsWith(texts[0], L"P1")) << texts[0];
        EXPECT_EQ(texts[1], L"More results");
        popup.OnListDown();
        popup.OnChoose(); // the more-results entry widens the search
        ASSERT_TRUE(PumpUntil([&] {
            auto now = popup.ResultTexts();
            return now.size() == 4 && now.back() == L"More results";
        }));
        texts = popup.ResultTexts();
        EXPECT_TRUE(endsWith(texts[0], L"P1"));
        EXPECT_TRUE(endsWith(texts[1], L"P2")) << texts[1];
        EXPECT_TRUE(endsWith(texts[2], L"P3")) << texts[2];
        EXPECT_EQ(fake_->Radii(), (std::vector<int>{3000, 10000}));
        EXPECT_EQ(popup.RadiusStep(), 1);
    });
}

// The main thread busy while the driver corrects a name: the failed search's news to empty
// the list waits in the queue until the thread has found the corrected text's results.
TEST_F(CVeskSearchPopupTest, AFailedSearchsNewsLeavesTheResultsOfTheTextTypedAfterIt) {
    std::mutex lock;
    std::condition_variable changed;
    bool failing = false;
    fake_->countOf = [&](const std::wstring& text) {
        if (text == L"Hx") {
            std::lock_guard<std::mutex> guard(lock);
            failing = true;
            changed.notify_all();
        }
        return text == L"H" ? 3 : 0;
    };
    pauses_.Hold(true); // the thread stops at its first pause: after "H"'s second result
    CVeskSearchPopup popup(bed_->Frame(), nullptr);
    RunModal(popup, [&] {
        popup.OnInputChanged(L"Hx");
        {
            std::unique_lock<std::mutex> guard(lock);
            ASSERT_TRUE(changed.wait_for(guard, std::chrono::seconds(30), [&] { return failing; }));
        }
        popup.OnInputChanged(L"H");
        ASSERT_TRUE(pauses_.WaitPaused());
        // Queued: "Hx" found nothing, then "H 1" and "H 2" were added.
        test_support::PumpMessages();
        EXPECT_EQ(popup.ResultTexts(), (std::vector<std::wstring>{L"H 1", L"H 2"}));
        EXPECT_EQ(Caption(popup.Controls().listCenter), L"H 1");
        EXPECT_EQ(std::wstring(popup.Controls().listBottom.GetText()), L"H 2");
        EXPECT_TRUE(popup.Controls().listCenter.IsWindowEnabled());
        pauses_.Hold(false);
        ASSERT_TRUE(PumpUntil([&] { return fake_->Exhausted() == L"H" && waits_ == 1; }));
        test_support::PumpMessages();
        EXPECT_EQ(popup.ResultTexts(), Numbered(L"H", 1, 3));
        // A failed search of the text in the input line empties the list.
        popup.OnInputChanged(L"Hy");
        ASSERT_TRUE(PumpUntil([&] { return popup.ResultTexts().empty(); }));
        EXPECT_FALSE(popup.Controls().listCenter.IsWindowEnabled());
        EXPECT_EQ(Caption(popup.Controls().listCenter), L"");
    });
}

// A script waits for the program to be idle: the thread's work counts until its news has
// been handled, also when that news is dropped for a text typed over.
TEST_F(CVeskSearchPopupTest, TheProgramIsBusyFromAKeystrokeUntilItsResultsAreShown) {
    CVeskSearchPopup popup(bed_->Frame(), nullptr);
    RunModal(popup, [&] {
        ASSERT_TRUE(test_support::PumpUntilIdle());
        pauses_.Hold(true);
        Type(popup, L"ab");
        ASSERT_TRUE(pauses_.WaitPaused());
        test_support::PumpMessages();
        EXPECT_FALSE(platform::IsMessageIdle()) << "the thread is fetching";
        // Typed while "ab"'s news waits in the queue.
        Type(popup, L"c");
        pauses_.Hold(false);
        ASSERT_TRUE(test_support::PumpUntilIdle());
        EXPECT_EQ(popup.ResultTexts(), Numbered(L"abc", 1, 3));
        EXPECT_EQ(Caption(popup.Controls().listCenter), L"abc 1");
        EXPECT_EQ(std::wstring(popup.Controls().listBottom.GetText()), L"abc 2");
        EXPECT_EQ(fake_->Exhausted(), L"abc");
    });
    EXPECT_TRUE(test_support::PumpUntilIdle()) << "the ended popup leaves no work open";
}

TEST_F(CVeskSearchPopupTest, DeletingTheLastLetterStopsTheSearchAndEmptiesTheList) {
    FixedTarget target(0, 7);
    CVeskSearchPopup popup(bed_->Frame(), &target);
    popup.SetSearchMode(CVeskSearchPopup::kStreet);
    RunModal(popup, [&] {
        Type(popup, L"m");
        ASSERT_TRUE(PumpUntil([&] { return popup.ResultTexts().size() == 3; }));
        EXPECT_EQ(fake_->streetCity, 7) << "the streets of the target's city";
        popup.OnBackspace();
        EXPECT_FALSE(popup.IsSearchThreadRunning());
        EXPECT_TRUE(popup.ResultTexts().empty());
        EXPECT_FALSE(popup.Controls().listCenter.IsWindowEnabled());
        EXPECT_FALSE(popup.Controls().showList.IsWindowEnabled());
        EXPECT_TRUE(popup.IsWindowEnabled());
    });
}

TEST_F(CVeskSearchPopupTest, StoppingAWaitingThreadReturnsAndAPostalCodeWaitsForThreeDigits) {
    FixedTarget target(49, TargetImpl::kNone);
    CVeskSearchPopup popup(bed_->Frame(), &target);
    RunModal(popup, [&] {
        Type(popup, L"20");
        ASSERT_TRUE(PumpUntil([&] { return waits_ == 0 && popup.IsSearchThreadRunning(); }));
        Type(popup, L"0");
        ASSERT_TRUE(PumpUntil([&] { return fake_->Exhausted() == L"200"; }));
        // "2" and "20" were not searched.
        EXPECT_EQ(fake_->Searches(), std::vector<std::wstring>{L"200"});
        popup.StopSearchThread();
        EXPECT_FALSE(popup.IsSearchThreadRunning());
        popup.OnBack();
    });
}

// The program under the popup runs the document's threads.
RUVATO_THREADED_SUITE(CVeskSearchPopupRecordsTest);

TEST(CVeskSearchPopupRecordsTest, PostalCodesAreDigitsOnlyWithACountry) {
    struct Case {
        std::wstring text;
        std::uint32_t country;
        bool postal;
    };
    const Case cases[] = {
        {L"12345", 49, true}, {L"12a", 49, false}, {L"", 49, false}, {L"123", 0, false}};
    test_support::DialogBed bed;
    CVeskSearchPopup popup(bed.Frame(), nullptr);
    for (const Case& c : cases)
        EXPECT_EQ(popup.IsPostalCode(c.text, c.country), c.postal);
}

} // namespace
