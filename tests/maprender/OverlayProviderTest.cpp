#include "maprender/OverlayProvider.h"

#include "platform/kernel/Kernel.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/maprender/FakeOverlayWindow.h"
#include "tests/support/maprender/FakeTrafficFeed.h"
#include "tests/support/platform/DibSurface.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using test_support::DibSurface;

constexpr DWORD kGenerous = 10000;

class RecordingPopup : public ITextPopup {
public:
    struct Log {
        int creates = 0;
        int destroys = 0;
        std::vector<std::wstring> shown;
        POINT at{};
        UINT format = 0;
        DWORD displayTime = 0;
    };
    explicit RecordingPopup(Log& log) : log_(log) {}
    bool Create(HWND, const wchar_t*, int) override { return ++log_.creates > 0; }
    void Destroy() override { ++log_.destroys; }
    void Hide() override {}
    void Show(POINT at, const std::wstring& text, UINT format) override {
        log_.shown.push_back(text);
        log_.at = at;
        log_.format = format;
    }
    void SetDisplayTime(DWORD ms) override { log_.displayTime = ms; }

private:
    Log& log_;
};

// Two road objects, A from pixel (40, 100) to (120, 100) and B on to (200, 60), and a
// message over both in the order B, A.
class OverlayProviderTest : public ::testing::Test {
protected:
    OverlayProviderTest() {
        window.AddLine(11, {window.At(40, 100), window.At(120, 100)});
        window.AddLine(12, {window.At(120, 100), window.At(160, 80), window.At(200, 60)});
        message.id = 4;
        message.text = L"Accident";
        message.elements = {FakeTrafficMessage::Element(1, 12), FakeTrafficMessage::Element(1, 11)};
        feedObject = new FakeTrafficFeed;
        feed = TrafficMessageFeedPtr(feedObject);
        provider = CreateOverlayProvider(std::make_unique<RecordingPopup>(popup));
    }

    FakeOverlayWindow window{13.0f, 53.0f, 1000.0, 300, 200};
    FakeTrafficMessage message;
    FakeTrafficFeed* feedObject;
    TrafficMessageFeedPtr feed;
    RecordingPopup::Log popup;
    OverlayProviderPtr provider;
};

RUVATO_THREADED_SUITE(OverlayProviderTest);

TEST_F(OverlayProviderTest, AnAddedMessageOfTwoChainedObjectsIsDrawnAsOnePath) {
    ASSERT_FALSE(provider.IsEmpty());
    provider->AttachMapWindow(&window);
    provider->AttachTMCStore(feed);
    feedObject->MessageAdded().emit(&message);

    DibSurface surface(300, 200, DibSurface::Format::Rgb32);
    surface.Fill(RGB(255, 255, 255));
    const DWORD flags = window.Draw(surface.Dc());
    EXPECT_EQ(flags, 6u) << "asks for end-draw and the closing group";
    ASSERT_EQ(window.polylines.size(), 1u) << "drawn once per drawing";
    const std::vector<GeoPointF>& path = window.polylines[0].second;
    ASSERT_EQ(path.size(), 4u) << "A's points, then B's without the joint again";
    EXPECT_EQ(window.GeoToScreen(path[0]).x, 40);
    EXPECT_EQ(window.GeoToScreen(path[1]).x, 120);
    EXPECT_EQ(window.GeoToScreen(path[3]).x, 200);
    // The sign pass put the direction arrow at the stretch's end.
    EXPECT_NE(surface.Pixel(195, 62), RGB(255, 255, 255));

    // Removed: nothing is drawn any more.
    feedObject->MessageRemoved().emit(&message);
    window.Draw(surface.Dc());
    EXPECT_EQ(window.polylines.size(), 1u);
    provider->DetachTMCStore(feed);
}

TEST_F(OverlayProviderTest, AttachingListsStoredMessagesAndEventsWithoutWindowAreDropped) {
    feedObject->stored.push_back(std::make_shared<FakeTrafficMessage>(message));
    provider->AttachTMCStore(feed); // no window yet: the listed message is dropped
    EXPECT_EQ(feedObject->listings, 1);
    EXPECT_EQ(feedObject->MessageListed().event()->connectionCount(), 0u);
    provider->AttachMapWindow(&window);
    EXPECT_EQ(popup.creates, 1);
    EXPECT_EQ(popup.displayTime, OverlayProvider::kPopupTime);
    window.Draw(nullptr);
    EXPECT_TRUE(window.polylines.empty());

    provider->AttachTMCStore(feed);
    window.Draw(nullptr);
    EXPECT_EQ(window.polylines.size(), 1u) << "the stored message came with the listing";

    // Replaced by a message over A alone.
    FakeTrafficMessage replacement = message;
    replacement.id = 5;
    replacement.elements = {FakeTrafficMessage::Element(1, 11)};
    feedObject->MessageReplaced().emit({feedObject->stored[0].get(), &replacement});
    window.Draw(nullptr);
    ASSERT_EQ(window.polylines.size(), 2u);
    EXPECT_EQ(window.polylines[1].second.size(), 2u);
    provider->DetachTMCStore(feed);
    EXPECT_EQ(feedObject->MessageAdded().event()->connectionCount(), 0u);
}

TEST_F(OverlayProviderTest, TapOnAVertexShowsTheTextAndMarksTheTapHandled) {
    provider->AttachMapWindow(&window);
    provider->AttachTMCStore(feed);
    feedObject->MessageAdded().emit(&message);
    window.Draw(nullptr);
    EXPECT_EQ(window.Tap(122, 102), 1) << "a vertex at (x - 2, y - 2)";
    ASSERT_EQ(popup.shown.size(), 1u);
    EXPECT_EQ(popup.shown[0], L"Accident");
    EXPECT_EQ(popup.at.x, 122);
    EXPECT_EQ(popup.format, ITextPopup::kCentred);
    EXPECT_EQ(window.Tap(80, 100), 0) << "between two vertices";
    EXPECT_EQ(window.Tap(117, 100), 0) << "a vertex at (x + 3, y)";
    EXPECT_EQ(popup.shown.size(), 1u);
    provider->DetachTMCStore(feed);
}

TEST_F(OverlayProviderTest, ModeOneStopsRedrawingPathsAndModeChangesInvalidate) {
    provider->AttachMapWindow(&window);
    provider->AttachTMCStore(feed);
    feedObject->MessageAdded().emit(&message);
    provider->SetOverlayMode(0);
    EXPECT_EQ(window.wholeInvalidations, 0) << "the same mode";
    provider->SetOverlayMode(1);
    EXPECT_EQ(window.wholeInvalidations, 1);
    EXPECT_EQ(provider->GetOverlayMode(), 1u);
    // The drawn flag starts clear: one more drawing draws the paths, then none.
    EXPECT_EQ(window.Draw(nullptr), 2u);
    EXPECT_EQ(window.Draw(nullptr), 2u);
    EXPECT_EQ(window.polylines.size(), 1u);
    provider->SetOverlayMode(0);
    window.Draw(nullptr);
    EXPECT_EQ(window.polylines.size(), 2u);
    provider->DetachTMCStore(feed);
}

// The store's thread is inside a handler of the provider when the map control detaches the
// store and lets the provider go: the detach waits for that handler to return.
TEST_F(OverlayProviderTest, DetachAndReleaseWaitForACallbackInFlight) {
    HANDLE entered = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE detached = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    window.onLookup = [&](std::uint32_t) {
        SetEvent(entered);
        WaitForSingleObject(release, kGenerous);
    };
    provider->AttachMapWindow(&window);
    provider->AttachTMCStore(feed);

    std::thread reception([&] { feedObject->MessageAdded().emit(&message); });
    ASSERT_EQ(WaitForSingleObject(entered, kGenerous), WAIT_OBJECT_0);
    std::thread control([&] {
        provider->DetachTMCStore(feed);
        provider.release(); // the last reference: the provider is destroyed
        SetEvent(detached);
    });
    // While the handler runs, the detach does not return.
    EXPECT_EQ(WaitForSingleObject(detached, 200), static_cast<DWORD>(WAIT_TIMEOUT));
    SetEvent(release);
    reception.join();
    EXPECT_EQ(WaitForSingleObject(detached, kGenerous), WAIT_OBJECT_0);
    control.join();
    EXPECT_EQ(feedObject->MessageAdded().event()->connectionCount(), 0u);
    window.onLookup = nullptr;
    feedObject->MessageAdded().emit(&message); // reaches no one
    EXPECT_EQ(window.GetBeginDrawList().event()->connectionCount(), 0u);
    CloseHandle(entered);
    CloseHandle(release);
    CloseHandle(detached);
}

TEST_F(OverlayProviderTest, ReleasingWithoutDetachLeavesTheStoreToo) {
    provider->AttachMapWindow(&window);
    provider->AttachTMCStore(feed);
    provider.release();
    EXPECT_EQ(feedObject->MessageAdded().event()->connectionCount(), 0u);
    EXPECT_EQ(popup.destroys, 1);
    feedObject->MessageAdded().emit(&message);
}

} // namespace
