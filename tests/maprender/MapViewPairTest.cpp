#include "maprender/MapViewPair.h"

#include "maprender/LinearProjection.h"
#include "maprender/PerspectiveProjection.h"
#include "tests/maprender/ViewEventRecorder.h"
#include "tests/support/ThreadedSuite.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

const GeoRect kWorld{10000000, 46000000, 12000000, 50000000};

// A pair as the map window makes it: its painting event, the world, a 320 x 240 screen.
struct PairFixture {
    PairFixture() : event(CreateManualResetEvent()), pair(event) {
        EXPECT_FALSE(event.IsEmpty());
        EXPECT_TRUE(pair.Init(kWorld));
        pair.Active()->SetViewportSize(320, 240);
    }

    void BeginPaint() { SetEvent(event->Get()); }
    void EndPaint() { ResetEvent(event->Get()); }

    CountedEventHandle event;
    MapViewPair pair;
};

// Runs work on another thread and waits for it with a generous time-out.
void OnOtherThread(const std::function<void()>& work) {
    std::packaged_task<void()> task(work);
    std::future<void> done = task.get_future();
    std::thread thread(std::move(task));
    const bool finished = done.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    EXPECT_TRUE(finished);
    thread.join();
}

} // namespace

RUVATO_THREADED_SUITE(MapViewPairTest);

TEST(MapViewPairTest, NoTransformsBeforeInit) {
    MapViewPair pair(CreateManualResetEvent());
    EXPECT_EQ(nullptr, pair.Active());
    EXPECT_EQ(nullptr, pair.Front());
    EXPECT_TRUE(pair.GetWorldRect() == (GeoRect{0, 0, 0, 0}));
    // Nothing to commit or change: no effect, no crash.
    pair.Commit();
    pair.SetView(GeoPoint{1, 1}, 10.0, 5.0);
    pair.UnlockFront(true);
}

TEST(MapViewPairTest, InitStartsBothTransformsAtTheWorldCentre) {
    PairFixture f;
    MapViewTransform* front = f.pair.Front();
    MapViewMirror* mirror = f.pair.Mirror();
    ASSERT_NE(nullptr, front);
    ASSERT_NE(nullptr, mirror);
    EXPECT_TRUE(f.pair.GetWorldRect() == kWorld);
    for (MapViewTransform* t : {static_cast<MapViewTransform*>(mirror), front}) {
        EXPECT_EQ(11000000, t->GetCenter().x);
        EXPECT_EQ(48000000, t->GetCenter().y);
        EXPECT_NEAR(10.0, t->GetScale(), 1e-9);
        EXPECT_EQ(0.0, t->GetHeading());
        EXPECT_TRUE(t->Projection()->GetViewport() == (ViewportSize{320, 240}));
    }
    // The mirror copies the projection: equal results, another object.
    EXPECT_NE(front->Projection(), mirror->Projection());
}

TEST(MapViewPairTest, ActiveIsTheMirrorOnlyWhilePainting) {
    PairFixture f;
    EXPECT_EQ(f.pair.Front(), f.pair.Active());
    f.BeginPaint();
    EXPECT_EQ(f.pair.Mirror(), f.pair.Active());
    f.EndPaint();
    EXPECT_EQ(f.pair.Front(), f.pair.Active());
    // Without a painting event the front is always active.
    MapViewPair plain{CountedEventHandle()};
    ASSERT_TRUE(plain.Init(kWorld));
    EXPECT_EQ(plain.Front(), plain.Active());
}

// The interpolation thread changes the scale while the window paints: readers keep seeing
// the old view until the paint commits, and the new one right after.
TEST(MapViewPairTest, ScaleChangedDuringAPaintAppearsOnlyAfterTheCommit) {
    PairFixture f;
    ViewEventRecorder frontEvents(*f.pair.Front());
    f.BeginPaint();
    OnOtherThread([&] { f.pair.Active()->SetScale(25.0); });
    EXPECT_NEAR(10.0, f.pair.Front()->GetScale(), 1e-9);
    EXPECT_NEAR(25.0, f.pair.Mirror()->GetScale(), 1e-9);
    EXPECT_TRUE(frontEvents.names.empty());
    f.pair.Commit();
    f.EndPaint();
    EXPECT_NEAR(25.0, f.pair.Front()->GetScale(), 1e-9);
    ASSERT_EQ(1u, frontEvents.scales.size());
    EXPECT_NEAR(25.0, frontEvents.scales[0], 1e-9);
    // The centre did not change, so it was not set again.
    EXPECT_TRUE(frontEvents.centers.empty());
}

// SetView on the interpolation thread while the window holds the front (a paint reading
// it): the change waits in the mirror without blocking, and the commit brings it over.
TEST(MapViewPairTest, SetViewWhileTheFrontIsHeldWaitsForTheCommit) {
    PairFixture f;
    MapViewTransform* front = f.pair.Front();
    ASSERT_NE(nullptr, front->LockProjection());
    OnOtherThread([&] { f.pair.SetView(GeoPoint{11100000, 47900000}, 30.0, 40.0); });
    EXPECT_EQ(11000000, front->GetCenter().x);
    EXPECT_EQ(0.0, front->GetHeading());
    EXPECT_NEAR(10.0, front->GetScale(), 1e-9);
    front->UnlockProjection();
    f.pair.Commit();
    EXPECT_EQ(11100000, front->GetCenter().x);
    EXPECT_EQ(47900000, front->GetCenter().y);
    EXPECT_EQ(30.0, front->GetHeading());
    EXPECT_NEAR(40.0, front->GetScale(), 1e-9);
}

TEST(MapViewPairTest, SetViewCommitsAtOnceWhenTheFrontIsFree) {
    PairFixture f;
    f.pair.SetView(GeoPoint{-1, -1}, -360.0, 20.0);
    EXPECT_NEAR(20.0, f.pair.Front()->GetScale(), 1e-9);
    EXPECT_EQ(11000000, f.pair.Front()->GetCenter().x);
    f.pair.SetView(GeoPoint{10500000, 47000000}, -360.0, 0.0);
    EXPECT_EQ(10500000, f.pair.Front()->GetCenter().x);
    EXPECT_NEAR(20.0, f.pair.Front()->GetScale(), 1e-9);
    EXPECT_EQ(0.0, f.pair.Front()->GetHeading());

    // All three "unchanged" values change nothing, but the commit still runs: a change
    // left in the mirror's projection reaches the front.
    MapProjection* mirrored = f.pair.Mirror()->LockProjection();
    mirrored->SetHeading(15.0);
    f.pair.Mirror()->UnlockProjection();
    EXPECT_EQ(0.0, f.pair.Front()->GetHeading());
    f.pair.SetView(GeoPoint{-1, -1}, -360.0, 0.0);
    EXPECT_EQ(15.0, f.pair.Front()->GetHeading());
    EXPECT_EQ(10500000, f.pair.Front()->GetCenter().x);
}

TEST(MapViewPairTest, CommitCopiesOnlyWhatDiffers) {
    struct Case {
        const char* name;
        std::function<void(MapViewTransform&)> change;
        bool committed;
    };
    const Case cases[] = {
        {"tiny scale", [](MapViewTransform& m) { m.SetScale(m.GetScale() + 5e-8); }, false},
        {"scale", [](MapViewTransform& m) { m.SetScale(m.GetScale() + 1e-6); }, true},
        {"tiny heading", [](MapViewTransform& m) { m.SetHeading(1e-9); }, true},
        {"centre",
         [](MapViewTransform& m) {
             m.SetCenter(GeoPoint{11000001, 48000000});
         },
         true},
        {"viewport", [](MapViewTransform& m) { m.SetViewportSize(321, 240); }, true},
    };
    for (const Case& c : cases) {
        PairFixture f;
        ViewEventRecorder frontEvents(*f.pair.Front());
        f.BeginPaint();
        c.change(*f.pair.Active());
        f.pair.Commit();
        f.EndPaint();
        EXPECT_EQ(c.committed, !frontEvents.names.empty()) << c.name;
        if (c.committed) {
            MapProjection* front = f.pair.Front()->Projection();
            MapProjection* mirror = f.pair.Mirror()->Projection();
            EXPECT_EQ(mirror->GetHeading(), front->GetHeading()) << c.name;
            EXPECT_NEAR(mirror->GetScale(), front->GetScale(), 1e-7) << c.name;
            EXPECT_TRUE(mirror->GetViewport() == front->GetViewport()) << c.name;
            EXPECT_EQ(mirror->GetCenter().x, front->GetCenter().x) << c.name;
        }
    }
}

TEST(MapViewPairTest, CommitCarriesThePerspectiveOver) {
    PairFixture f;
    PerspectiveSettings on;
    on.enabled = 1;
    on.tilt = 45;
    f.BeginPaint();
    f.pair.Active()->SetPerspectiveSettings(on);
    EXPECT_EQ(0, f.pair.Front()->GetPerspectiveSettings().enabled);
    f.pair.Commit();
    f.EndPaint();
    EXPECT_TRUE(f.pair.Front()->GetPerspectiveSettings() == on);
    auto* tilted = dynamic_cast<PerspectiveProjection*>(f.pair.Front()->Projection());
    ASSERT_NE(nullptr, tilted);
    // Tilted once, not wrapped twice.
    EXPECT_NE(nullptr, dynamic_cast<LinearProjection*>(&tilted->Inner()));
    EXPECT_EQ(45, tilted->GetTilt());
}

// After a commit the mirror follows the front again: a change of the front made outside
// a paint reaches it.
TEST(MapViewPairTest, MirrorFollowsTheFrontAfterACommit) {
    PairFixture f;
    f.BeginPaint();
    f.pair.Active()->SetScale(30.0);
    f.pair.Commit();
    f.EndPaint();
    f.pair.Active()->SetHeading(12.0);
    f.pair.Active()->SetCenter(GeoPoint{10800000, 47500000});
    EXPECT_EQ(12.0, f.pair.Mirror()->GetHeading());
    EXPECT_EQ(10800000, f.pair.Mirror()->GetCenter().x);
    EXPECT_NEAR(30.0, f.pair.Mirror()->GetScale(), 1e-9);
}

TEST(MapViewPairTest, UnlockFrontAnnouncesDirectProjectionChangesOnRequest) {
    PairFixture f;
    MapProjection* p = f.pair.Front()->LockProjection();
    p->SetScale(42.0);
    f.pair.UnlockFront(false);
    EXPECT_EQ(0u, f.pair.Front()->HolderCount());
    EXPECT_NEAR(10.0, f.pair.Mirror()->GetScale(), 1e-9); // not announced

    ViewEventRecorder frontEvents(*f.pair.Front());
    p = f.pair.Front()->LockProjection();
    p->SetScale(43.0);
    f.pair.UnlockFront(true);
    EXPECT_EQ(0u, f.pair.Front()->HolderCount());
    EXPECT_NEAR(43.0, f.pair.Mirror()->GetScale(), 1e-9);
    EXPECT_EQ(std::vector<std::string>{"projection"}, frontEvents.names);
}

TEST(MapViewPairTest, LockProjectionNestsAndIgnoresForeignReleases) {
    PairFixture f;
    MapViewTransform* front = f.pair.Front();
    EXPECT_EQ(0u, front->HolderCount());
    front->LockProjection();
    front->LockProjection();
    EXPECT_EQ(2u, front->HolderCount());
    // Another thread cannot release what this one holds.
    OnOtherThread([&] { front->UnlockProjection(); });
    EXPECT_EQ(2u, front->HolderCount());
    front->UnlockProjection();
    front->UnlockProjection();
    EXPECT_EQ(0u, front->HolderCount());
    // A release without a hold changes nothing.
    front->UnlockProjection();
    EXPECT_EQ(0u, front->HolderCount());
    // Still usable from another thread afterwards.
    OnOtherThread([&] { front->SetScale(12.0); });
    EXPECT_NEAR(12.0, front->GetScale(), 1e-9);
}

// While one thread holds the projection, another thread's operation on the transform waits
// for the release. The short wait below can only pass early if the lock is broken.
TEST(MapViewPairTest, LockedProjectionKeepsOtherThreadsOut) {
    PairFixture f;
    MapViewTransform* front = f.pair.Front();
    MapProjection* p = front->LockProjection();
    std::packaged_task<void()> task([&] { front->SetScale(30.0); });
    std::future<void> done = task.get_future();
    std::thread thread(std::move(task));
    EXPECT_EQ(std::future_status::timeout, done.wait_for(std::chrono::milliseconds(200)));
    EXPECT_NEAR(10.0, p->GetScale(), 1e-9);
    front->UnlockProjection();
    EXPECT_EQ(std::future_status::ready, done.wait_for(std::chrono::seconds(30)));
    thread.join();
    EXPECT_NEAR(30.0, front->GetScale(), 1e-9);
}

TEST(MapViewPairTest, FitWorldFillsHeightOrWidth) {
    PairFixture f;
    MapViewTransform* front = f.pair.Front();
    front->FitWorldHeight();
    EXPECT_EQ(11000000, front->GetCenter().x);
    // The world's 4,000,000 micro-degrees of latitude fill about 240 pixels.
    const GeoRect visible = front->GetVisibleArea();
    EXPECT_NEAR(4000000.0, visible.y1 - visible.y0, 4000000.0 * 0.05);
    front->FitWorldWidth();
    EXPECT_EQ(48000000, front->GetCenter().y);
    const GeoRect wide = front->GetVisibleArea();
    EXPECT_NEAR(2000000.0, wide.x1 - wide.x0, 2000000.0 * 0.05);
}

TEST(MapViewPairTest, TransformEventsReachSubscribersUntilTheyLeave) {
    PairFixture f;
    MapViewTransform* front = f.pair.Front();
    ViewEventRecorder recorder(*front);
    front->SetScale(11.0);
    EXPECT_FALSE(recorder.names.empty());
    recorder.Clear();
    front->Disconnect(front->ViewChanged(), &recorder);
    front->SetScale(12.0);
    EXPECT_EQ((std::vector<std::string>{"projection", "scale", "scroll"}), recorder.names);
}
