/*
 * Runs a navigation session: it opens a map, calculates routes on it, and turns GPS fixes and
 * traffic messages into events. Start builds the modules and the worker thread; the receiver and
 * store callbacks only queue jobs through Post, and RunWorker handles these one at a time in order
 * of arrival and fires the events. lock_ guards the map, route, guidance and traffic state,
 * routingLock_ the server's calculations and speed overrides, and queueLock_ the job queue. Where
 * routingLock_ and lock_ are held together, routingLock_ is taken first. Start must succeed before
 * the other methods are used.
 */
#include "onboardserver/OnboardServerImpl.h"

#include "framework/config/ProfileFunctions.h"
#include "framework/core/CriticalSectionGuard.h"
#include "framework/geo/GeoMath.h"
#include "guidance/CreateAdviceBuilder.h"
#include "guidance/RouteProgress.h"
#include "guidance/RouteStepReader.h"
#include "onboardserver/OnboardServerErrors.h"
#include "onboardserver/geometry/PointMath.h"
#include "platform/files/Files.h"
#include "platform/registry/Registry.h"
#include "platform/user/User.h"
#include "routing/MapDatasetLinkAdapter.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

// Passes the caller's observer on and stops a calculation when the server shuts down.
class OnboardServerImpl::Cancelling : public IRouteProgress {
public:
    // The observer may be null. The flag is held by reference, so a calculation that is already
    // running sees the shutdown; the object must not outlive the server and is made on the stack
    // for one calculation.
    Cancelling(IRouteProgress* observer, const std::atomic<bool>& stopping)
        : observer_(observer), stopping_(stopping) {}

    bool IsCancelled() override {
        return stopping_.load() || (observer_ != nullptr && observer_->IsCancelled());
    }
    void SetProgress(std::int32_t percent) override {
        if (observer_ != nullptr) {
            observer_->SetProgress(percent);
        }
    }

private:
    IRouteProgress* observer_;
    const std::atomic<bool>& stopping_;
};

// Without a drawer the engine passed here stays in retrieval_ for good; OpenMap replaces it only
// when there is a drawer.
OnboardServerImpl::OnboardServerImpl(const vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>& engine,
                                     const MapDatasetPtr& datasets)
    : datasets_(datasets), retrieval_(engine) {}

// With a drawer retrieval_ stays empty until OpenMap takes the engine from the drawer.
OnboardServerImpl::OnboardServerImpl(const vexo::IntfPtr<IMapDrawer>& drawer,
                                     const MapDatasetPtr& datasets)
    : drawer_(drawer), datasets_(datasets) {}

// Also cleans up after a Start that failed halfway, so each module and handle is tested before
// use. The order matters: cut the sources, stop the worker, empty the queue, and only then close
// the event the worker waits on.
OnboardServerImpl::~OnboardServerImpl() {
    // Nothing new reaches the queue once the module events are cut.
    if (receiver_) {
        receiver_->positionEvent.disconnect(this);
        receiver_->stop();
    }
    if (store_) {
        store_->MessageAdded().disconnect(this);
        store_->MessageRemoved().disconnect(this);
    }
    // Set before the event is signalled, so that the woken worker finds the flag and leaves. A
    // calculation in progress sees the same flag through Cancelling, which keeps the join from
    // waiting for a full search.
    stopping_.store(true);
    if (wake_ != nullptr) {
        SetEvent(wake_);
    }
    if (worker_.thread != nullptr) {
        worker_.Join();
    }
    {
        CriticalSectionGuard guard(queueLock_);
        // Post began one piece of pending work for each queued job, so each job left over needs
        // its own end to keep the count balanced.
        for (std::size_t left = queue_.size(); left > 0; --left) {
            platform::EndPendingWork(); // jobs the stopped worker never took
        }
        queue_.clear();
    }
    if (wake_ != nullptr) {
        CloseHandle(wake_);
    }
    // The entries are detached outside the server's lock: an activation holds its entry's
    // lock while it opens a map under the server's lock, so taking them the other way round
    // could deadlock. Detaching still waits for an activation that has begun.
    std::vector<DatabaseEntryPtr> entries;
    {
        CriticalSectionGuard guard(lock_);
        entries.swap(entries_);
        source_ = RDSDataSourcePtr();
    }
    for (const DatabaseEntryPtr& entry : entries) {
        entry->Detach();
    }
}

// Returns false with an error reported when a part cannot be made. What was already built stays in
// the members and is released by the destructor.
bool OnboardServerImpl::Start() {
    if (!datasets_) {
        OnboardServerError::Report(OnboardServerError::NoMap);
        return false;
    }
    roads_.reset(new (std::nothrow) MapDatasetRoads(*datasets_));
    // The GPS settings file the configuration names ([GPS] Settings), or the receiver's own.
    std::wstring gpsSettings;
    GetIniString(gpsSettings, L"GPS", L"Settings", ConfigurationPath(), L"");
    receiver_ = CreateGpsReceiverEx(roads_.get(), gpsSettings);
    store_ = TMCMessageStorePtr(new (std::nothrow) TMCMessageStore());
    // Routes take their shapes, attributes and street names from the map objects behind
    // their links.
    routeAccess_ = new (std::nothrow) MapDatasetRouteAccess(datasets_);
    routeMap_ = RouteMapAccessPtr(routeAccess_);
    linkAdapter_ = MapLinkAdapterPtr(new (std::nothrow) MapDatasetLinkAdapter(datasets_));
    streetNames_.reset(new (std::nothrow) LinkStreetNames(*datasets_, linkAdapter_));
    if (routeAccess_ && linkAdapter_) {
        CreateRoutingEngine(routing_, retrieval_, routeMap_, linkAdapter_);
    }
    // An auto-reset event, at first not signalled. Several signals before the worker wakes count
    // as one, which is why RunWorker empties the whole queue after each wait.
    wake_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!roads_ || !receiver_ || !store_ || !routing_ || !streetNames_ || wake_ == nullptr) {
        OnboardServerError::Report(OnboardServerError::OutOfMemory);
        return false;
    }
    worker_.thread =
        CreateThread(nullptr, 0, &OnboardServerImpl::WorkerMain, this, 0, &worker_.threadId);
    if (worker_.thread == nullptr) {
        OnboardServerError::Report(OnboardServerError::OutOfMemory);
        return false;
    }
    // Connected last: the handlers post jobs, and Post needs the wake event and a worker to take
    // them.
    receiver_->positionEvent.connect(this, &OnboardServerImpl::OnReceiverPosition);
    store_->MessageAdded().connect(this, &OnboardServerImpl::OnMessageAdded);
    store_->MessageRemoved().connect(this, &OnboardServerImpl::OnMessageRemoved);
    return true;
}

// The registry value wins when it is a non-empty plain string; a missing key, another value type
// or a path too long for the buffer falls back to the built-in file name.
std::wstring OnboardServerImpl::ConfigurationPath() const {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kConfigurationKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        wchar_t buffer[MAX_PATH] = {};
        DWORD type = 0;
        // One character is held back from the size. The registry does not guarantee a terminated
        // string, and the zeroed last character then ends it.
        DWORD size = sizeof buffer - sizeof(wchar_t);
        const LONG read = RegQueryValueExW(key, kConfigurationValue, nullptr, &type,
                                           reinterpret_cast<LPBYTE>(buffer), &size);
        RegCloseKey(key);
        if (read == ERROR_SUCCESS && type == REG_SZ && buffer[0] != L'\0') {
            return buffer;
        }
    }
    return kConfigurationFile;
}

// An empty name counts as no map, just like a null name with nothing configured. The routing data
// are optional: without them the call still succeeds and leaves a warning in the error record.
bool OnboardServerImpl::OpenMap(const wchar_t* name) {
    std::wstring path;
    if (name != nullptr) {
        path = name;
    } else {
        GetIniString(path, L"Map", L"Path", ConfigurationPath(), L"");
    }
    if (path.empty()) {
        OnboardServerError::Report(OnboardServerError::NoMapConfigured);
        return false;
    }
    // The drawer shows the map; the server's own dataset serves the street index, the
    // receiver's roads and the routes.
    if ((drawer_ && !drawer_->OpenMap(path.c_str(), 0)) || !datasets_->Open(path.c_str(), 0)) {
        OnboardServerError::Report(OnboardServerError::MapNotOpened);
        return false;
    }
    vexo::IntfPtr<RetrievalEngine::IRetrievalEngine> retrieval;
    if (drawer_) {
        // Scale 0 selects the first, most detailed level.
        const MapDatasetPtr level = drawer_->GetRetrievalEngine(0.0f, nullptr);
        retrieval = vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>(level);
    }
    // The street index is handed out open on the map; a map without address tables leaves
    // it closed, and its searches then find nothing.
    StreetIndexPtr index;
    CreateStreetIndex(index, datasets_);
    if (index) {
        index->Open(path.c_str());
    }
    // The routing data lie beside the map's level file or container.
    const std::size_t slash = path.find_last_of(L'\\');
    const std::wstring folder = slash == std::wstring::npos ? L"" : path.substr(0, slash);
    const std::wstring routeData = folder + L"\\" + kRouteDataName;
    RoutingGraphPtr graph;
    bool routable = false;
    {
        // Holding the routing lock makes the swap wait for a running calculation and keeps a new
        // one from starting between the close and the new graph.
        CriticalSectionGuard routing(routingLock_);
        routing_->Close();
        routable = routing_->OpenRouteData(routeData.c_str());
        routing_->GetRoutingGraph(graph);
        routeAccess_->SetGraph(graph);
    }
    // The receiver gets a plain pointer, so it is switched while graph_ still holds the previous
    // graph; that reference is given up only further down. The pointer is null when the engine
    // returned no graph.
    receiver_->setMatcherInterface(graph.get());
    // The old route's links belong to the previous map, so the route, its advices and its
    // collisions go before the new map's members are set.
    ClearRoute();
    CriticalSectionGuard guard(lock_);
    mapPath_ = path;
    if (drawer_) {
        retrieval_ = retrieval;
    }
    streetIndex_ = index;
    graph_ = graph;
    if (!routable) {
        // The map is open for display and search; routes cannot be calculated on it.
        OnboardServerError::Report(OnboardServerError::NoRoutingData, ErrorSeverity::Warning);
    }
    return true;
}

// The caller must hold lock_, since both entries_ and databases_ change here. A missing folder
// gives an empty list, which still counts as scanned until a rescan is asked for.
void OnboardServerImpl::Scan() {
    std::wstring folder;
    GetIniString(folder, L"Map", L"DatabaseFolder", ConfigurationPath(), kDefaultDatabaseFolder);
    std::vector<std::pair<std::wstring, std::wstring>> found;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || name == L"." ||
                name == L"..") {
                continue;
            }
            // A database folder holds a level file.
            WIN32_FIND_DATAW level;
            const std::wstring inside = folder + L"\\" + name + L"\\";
            // The first level file found stands for the whole folder; a folder without one is not
            // listed.
            HANDLE levels = FindFirstFileW((inside + L"*.lvl").c_str(), &level);
            if (levels != INVALID_HANDLE_VALUE) {
                found.emplace_back(name, inside + level.cFileName);
                FindClose(levels);
            }
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    // The file system promises no order, so the pairs are sorted by folder name, then by path.
    std::sort(found.begin(), found.end());
    std::vector<DatabaseEntryPtr> entries;
    for (const auto& [name, path] : found) {
        DatabaseEntryPtr entry(new (std::nothrow) DatabaseEntry(name, path, this));
        if (entry) {
            entries.push_back(entry);
            // entries_ gathers the entries of every scan, not just the latest. A caller may still
            // hold an older list whose entries were given this server, and the destructor has to
            // detach those too.
            entries_.push_back(entry);
        }
    }
    databases_ = DatabaseListPtr(new (std::nothrow) DatabaseList(std::move(entries)));
}

void OnboardServerImpl::GetDatabaseList(DatabaseListPtr& out, bool rescan) {
    CriticalSectionGuard guard(lock_);
    if (!databases_ || rescan) {
        Scan();
    }
    out = databases_;
}

bool OnboardServerImpl::ActivateDatabase(const std::wstring& path) {
    if (!OpenMap(path.c_str())) {
        return false;
    }
    // Written only after the map has opened, so a failed activation keeps the configured map. A
    // later OpenMap with null then opens this database again.
    PutIniString(L"Map", L"Path", path.c_str(), ConfigurationPath());
    return true;
}

void OnboardServerImpl::GetRetrievalEngine(vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>& out) {
    CriticalSectionGuard guard(lock_);
    out = retrieval_;
}

void OnboardServerImpl::GetStreetIndex(StreetIndexPtr& out) {
    CriticalSectionGuard guard(lock_);
    out = streetIndex_;
}

// No lock is needed here or in the next two getters: these pointers are set in Start and not
// replaced afterwards.
void OnboardServerImpl::GetRoutingEngine(RoutingEnginePtr& out) {
    out = routing_;
}

void OnboardServerImpl::GetGPSReceiver(GpsReceiverPtr& out) {
    out = receiver_;
}

void OnboardServerImpl::GetTMCMessageStore(TMCMessageStorePtr& out) {
    out = store_;
}

void OnboardServerImpl::GetTMCDataSource(RDSDataSourcePtr& out) {
    CriticalSectionGuard guard(lock_);
    // Created under the lock so that callers arriving together share one source. It works on the
    // server's own message store.
    if (!source_ && store_) {
        source_ = RDSDataSourcePtr(new (std::nothrow) RDSDataSource(*store_));
    }
    out = source_;
}

std::uint32_t OnboardServerImpl::GetGuidanceStatus() {
    CriticalSectionGuard guard(lock_);
    return guidanceStatus_;
}

// The settings are read when a route is installed. A route already under guidance keeps the
// parameters its advice builder was made with; the next route or recalculation takes the new ones.
void OnboardServerImpl::SetAdviceSettings(const AdviceSettings& settings) {
    CriticalSectionGuard guard(lock_);
    adviceSettings_ = settings;
    guidanceStatus_ = static_cast<std::uint32_t>(settings.language);
}

// Prefers the point matched to a road and falls back to the raw fix, with longitude as x and
// latitude as y.
GeoPointF OnboardServerImpl::PositionOf(const GPSPosition& position) {
    if (position.matchFlag != 0) {
        return position.matchedA;
    }
    return GeoPointF{static_cast<float>(position.fix.longitude),
                     static_cast<float>(position.fix.latitude)};
}

// Makes a result the active route and rebuilds the guidance for it. The caller must hold lock_,
// because the steps, builder and announcer have to change together with the route they describe.
void OnboardServerImpl::Install(const RouteResult& result, const RoutePointPtr& destination) {
    route_ = result;
    destination_ = destination;
    steps_ = RouteStepReader::Read(result.getRouteGeometry(), streetNames_.get());
    const AdviceParameters parameters{
        adviceSettings_.reserved, adviceSettings_.language, adviceSettings_.mode,
        static_cast<std::uint16_t>(adviceSettings_.flag | (adviceSettings_.extraFlag << 8))};
    builder_ = CreateAdviceBuilder(retrieval_, result, L"", parameters, streetNames_.get());
    announcer_.reset(builder_ ? new (std::nothrow) AdviceAnnouncer(builder_) : nullptr);
    // The collisions were found against the previous route. Rejected messages in ignored_ are kept
    // here, so a recalculation does not ask the driver about them again; CalculateRoute clears
    // them itself for a newly requested route.
    collisions_.clear();
}

// Runs on the caller's thread and blocks until the search ends. Any failure is told by the code in
// the result, and the route that was active before stays active.
void OnboardServerImpl::CalculateRoute(RouteResult& out, const GPSPosition& position,
                                       const std::list<RoutePointPtr>& points, std::uint8_t flag,
                                       std::uint32_t& outValue, IRouteProgress* observer,
                                       std::int32_t) {
    outValue = 0;
    const bool usable =
        !points.empty() && std::all_of(points.begin(), points.end(), [](const RoutePointPtr& p) {
            return p && p->GetCandidateCount() != 0;
        });
    if (!usable) {
        OnboardServerError::Report(OnboardServerError::BadRoutePoint);
        out = RouteResult(RouteResult::kNoRoute);
        return;
    }
    std::int32_t legIndex = 0;
    {
        CriticalSectionGuard routing(routingLock_);
        if (!routing_->IsOpen()) {
            OnboardServerError::Report(OnboardServerError::NoRoutingData);
            out = RouteResult(RoutingEngine::kNoRouteData);
            return;
        }
        // The route starts on the road nearest to the position.
        const GeoPointF from = PositionOf(position);
        RoutePointPtr start;
        routing_->CreateRoutePointAt(start, &from, nullptr);
        // The caller's list is copied because the start goes in front of it. With points A and B
        // the engine gets start, A, B, and the last leg begins at index 1; with a single
        // destination the index is 0.
        std::list<RoutePointPtr> all(points);
        all.push_front(start);
        Cancelling progress(observer, stopping_);
        // The search looks at the observer only now and then; a calculation already
        // cancelled does not start.
        if (progress.IsCancelled()) {
            out = RouteResult(RoutingEngine::kCancelled);
            return;
        }
        routing_->CalculateRoute(out, all, &legIndex, &progress, flag);
    }
    outValue = static_cast<std::uint32_t>(legIndex);
    if (out.code != RouteResult::kCalculated) {
        return;
    }
    {
        CriticalSectionGuard guard(lock_);
        Install(out, points.back());
        ignored_.clear();
    }
    // The job carries its own copy of the result, since the caller's may be gone when the worker
    // fires the event. Listeners can therefore hear of the route after this call has returned.
    Post(Job{Job::NewRoute, GPSPosition(), 0, {}, out});
}

void OnboardServerImpl::CalculateRouteFromPoints(RouteResult& out, const GPSPosition& position,
                                                 const RoutePointPtr& destination,
                                                 std::uint8_t flag, IRouteProgress* observer,
                                                 std::int32_t mode) {
    // The leg index is dropped: with one destination the only leg starts at the position. A null
    // destination is turned away by the point check in CalculateRoute.
    std::uint32_t ignored = 0;
    CalculateRoute(out, position, std::list<RoutePointPtr>{destination}, flag, ignored, observer,
                   mode);
}

// Fires no event. The speed overrides stay, as they follow the traffic messages and not the route.
void OnboardServerImpl::ClearRoute() {
    CriticalSectionGuard guard(lock_);
    route_ = RouteResult(RouteResult::kNoRoute);
    destination_ = RoutePointPtr();
    steps_ = RouteSteps();
    builder_ = AdviceBuilderPtr();
    announcer_.reset();
    collisions_.clear();
    ignored_.clear();
}

void OnboardServerImpl::GetCurrentPosition(AdvicePtr& out) {
    CriticalSectionGuard guard(lock_);
    out = AdvicePtr();
    if (!builder_ || !matched_ || steps_.steps.empty()) {
        return;
    }
    RouteProgress progress(steps_);
    const std::int32_t driven = progress.Locate(lastMatched_.matchedA);
    for (std::size_t i = 0; i < builder_->manoeuvreCount(); ++i) {
        // Takes the first manoeuvre not yet passed. With manoeuvres at 200, 500 and 900 and 500
        // driven, the second is chosen, because an equal distance still counts as ahead. Beyond
        // the last one the result stays empty.
        if (builder_->manoeuvreDistance(i) >= driven) {
            out = builder_->adviceFor(i, AdviceStage::Listed, driven);
            return;
        }
    }
}

void OnboardServerImpl::GetAdvices(AdvicePtr& out, IRouteProgress* observer, std::int32_t) {
    CriticalSectionGuard guard(lock_);
    out = AdvicePtr();
    if (builder_ && builder_->manoeuvreCount() > 0) {
        out = builder_->adviceFor(0, AdviceStage::Listed, 0);
    }
    if (observer != nullptr) {
        observer->SetProgress(100);
    }
}

std::int32_t OnboardServerImpl::SetTMCRouteMode(std::int32_t mode) {
    // Collected under lock_ but cleared after its release. ClearOverrides takes routingLock_, and
    // Recalculate takes lock_ while holding routingLock_, so nesting them the other way round here
    // could deadlock.
    std::vector<std::vector<Item16>> clear;
    {
        CriticalSectionGuard guard(lock_);
        tmcMode_.store(mode);
        if (mode == 0) {
            collisions_.clear();
            for (auto& [id, links] : overrides_) {
                clear.push_back(std::move(links));
            }
            overrides_.clear();
        }
    }
    ClearOverrides(clear);
    return 1;
}

// Returns 1 when a recalculation was queued, and 0 when the message is not an open collision or
// there is no destination. The collision stays recorded until a new route is installed, so after a
// failed recalculation the driver's answer can be given again.
std::int32_t OnboardServerImpl::QueryTMCRouteState(std::uint32_t messageId) {
    Job job{Job::Recalculation, GPSPosition(), messageId, {}};
    {
        CriticalSectionGuard guard(lock_);
        if (collisions_.count(messageId) == 0 || !destination_) {
            return 0;
        }
        // From the car, or from the route's start before the first matched fix.
        if (matched_) {
            job.position = lastMatched_;
        } else if (!steps_.steps.empty()) {
            job.position.matchedA = steps_.steps.front().start;
        }
    }
    // The driver accepted the message: the route is calculated anew from the car.
    Post(std::move(job));
    return 1;
}

std::int32_t OnboardServerImpl::ForwardTMCRequest(std::uint32_t messageId) {
    // A message the driver rejects no longer steers the routes either.
    std::vector<std::vector<Item16>> clear;
    {
        CriticalSectionGuard guard(lock_);
        if (collisions_.erase(messageId) == 0) {
            return 0;
        }
        // Remembered so that the same message, when it arrives again, does not raise another
        // collision on this route.
        ignored_.insert(messageId);
        const auto installed = overrides_.find(messageId);
        if (installed != overrides_.end()) {
            clear.push_back(std::move(installed->second));
            overrides_.erase(installed);
        }
    }
    ClearOverrides(clear);
    return 1;
}

void OnboardServerImpl::OnReceiverPosition(const GPSPosition* position) {
    if (position == nullptr) {
        return;
    }
    // Unmatched fixes are dropped here, so positionEvent and the off-route check see only
    // positions on a road.
    if (position->matchFlag != 0) {
        Post(Job{Job::Position, *position, 0, {}});
    }
}

void OnboardServerImpl::OnMessageAdded(const DecodedTMCMessage* message) {
    // With the route checks off, messages that arrive are not checked, even when the checks
    // are on again by the time the worker thread would reach them.
    if (message == nullptr || tmcMode_.load() == 0) {
        return;
    }
    // The id and the speed are worked out now and travel in the job, so the worker has no need of
    // the message object.
    Post(Job{Job::MessageOnRoute, GPSPosition(), message->GetId(), SpeedOf(*message)});
}

// With limit set, value is a speed, and 0 closes the road; otherwise value is the percentage of
// the normal speed that remains. HandleMessage picks the engine call by this flag.
OnboardServerImpl::TrafficSpeed OnboardServerImpl::SpeedOf(const DecodedTMCMessage& message) {
    // The events tell no speed. A closure (update class 5) closes the roads: a route through
    // a closed road is of no use. Queues and slow traffic (the flow events) leave a quarter
    // of the speed, any other event (roadworks, accidents, ...) half of it.
    constexpr int kClosures = 5;
    TrafficSpeed speed;
    if (message.GetUpdateClass() == kClosures) {
        speed.limit = true;
        speed.value = 0;
    } else {
        speed.value = message.GetEventClassFlag() != 0 ? 25 : 50;
    }
    speed.elements = message.GetLocationElements();
    if (message.GetBothDirectionsFlag() != 0) {
        for (Item16& element : speed.elements) {
            // Keeps the object id and replaces the direction in the top two bits, so that
            // OverrideLinks covers the whole link.
            element.word0 = element.ObjectId() | (Item16::kKindWholeLink << 30);
        }
    }
    return speed;
}

// Translates the map objects of a message into the links the routing engine knows. The caller must
// hold lock_, because graph_ can be replaced by OpenMap.
std::vector<Item16> OnboardServerImpl::OverrideLinks(const TrafficSpeed& speed) const {
    std::vector<Item16> out;
    for (const Item16& element : speed.elements) {
        // The message's direction code: 1 along the object's points, 3 against them; the
        // override names a direction by the link's first (kind 1) or last point (kind 3).
        const std::uint32_t code = element.Kind();
        const std::uint32_t kind = code == 1 || code == 3 ? code : Item16::kKindWholeLink;
        std::vector<std::uint32_t> links;
        if (graph_ && graph_->HasSegmentToObjectIndex()) {
            graph_->GetObjectLinks(links, element.ObjectId());
        } else {
            links.push_back(element.ObjectId()); // the links are the map's objects
        }
        // The index lists each piece twice, once each way; the even id runs along the
        // object's points.
        for (std::size_t i = 0; i < links.size(); ++i) {
            // Object links 8, 9, 14 and 15 leave 8 and 14. Without an index the id is the object's
            // own and must be kept even when it is odd.
            if (graph_ && graph_->HasSegmentToObjectIndex() && (links[i] & 1u) != 0) {
                continue;
            }
            Item16 item;
            // The low 30 bits hold the link and the top two the kind: link 12 with kind 3 becomes
            // 0xC000000C.
            item.word0 = (links[i] & Item16::kObjectIdMask) | (kind << 30);
            out.push_back(item);
        }
    }
    return out;
}

// Must not be called with lock_ held, since it takes routingLock_.
void OnboardServerImpl::ClearOverrides(const std::vector<std::vector<Item16>>& links) {
    CriticalSectionGuard routing(routingLock_);
    for (const std::vector<Item16>& l : links) {
        routing_->ClearSpeedOverride(l);
    }
}

void OnboardServerImpl::OnMessageRemoved(const DecodedTMCMessage* message) {
    if (message != nullptr) {
        // Queued even with the route checks off, because the worker still has to forget a rejected
        // message and take back an override.
        Post(Job{Job::MessageGone, GPSPosition(), message->GetId(), {}});
    }
}

// Can be called from any thread. Once the shutdown has begun, jobs are dropped without notice.
void OnboardServerImpl::Post(Job job) {
    if (stopping_.load()) {
        return;
    }
    {
        CriticalSectionGuard guard(queueLock_);
        queue_.push_back(std::move(job));
        // Begun inside the queue lock: the worker needs that lock to take the job, so it cannot
        // end the work before it has begun.
        platform::BeginPendingWork(); // until the worker has done the job
    }
    SetEvent(wake_);
}

DWORD OnboardServerImpl::WorkerMain(LPVOID self) {
    static_cast<OnboardServerImpl*>(self)->RunWorker();
    return 0;
}

void OnboardServerImpl::RunWorker() {
    while (!stopping_.load()) {
        WaitForSingleObject(wake_, INFINITE);
        for (;;) {
            // Checked before a job is taken, never after, so each job taken is also finished and
            // ended, and the destructor accounts for those still queued.
            if (stopping_.load()) {
                return;
            }
            Job job{Job::NewRoute, GPSPosition(), 0, {}, RouteResult(RouteResult::kNoRoute)};
            {
                CriticalSectionGuard guard(queueLock_);
                if (queue_.empty()) {
                    // Leaves the inner loop and goes back to waiting. A job posted just after this
                    // check has signalled the event, so the next wait returns at once.
                    break;
                }
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            switch (job.kind) {
            case Job::Position:
                HandlePosition(job.position);
                break;
            case Job::Recalculation:
                Recalculate(job.position);
                break;
            case Job::NewRoute:
                newRouteEvent.emit(&job.route);
                break;
            case Job::MessageOnRoute:
            case Job::MessageGone:
                HandleMessage(job);
                break;
            }
            platform::EndPendingWork();
        }
    }
}

// Runs on the worker. The events are fired with lock_ released, so a slow listener does not hold
// up callers on other threads.
void OnboardServerImpl::HandlePosition(const GPSPosition& position) {
    positionEvent.emit(&position);
    AdvicePtr advice;
    bool leftRoute = false;
    {
        CriticalSectionGuard guard(lock_);
        lastMatched_ = position;
        matched_ = true;
        if (announcer_) {
            advice = announcer_->update(position.matchedA);
        }
        // Without this test an empty route would be infinitely far away for DistanceToRoute, and
        // each fix would count as having left it.
        if (!steps_.steps.empty()) {
            const double nearest = DistanceToRoute(position.matchedA);
            leftRoute = nearest > kOffRouteDistance;
        }
    }
    if (advice) {
        newAdviceEvent.emit(advice);
    }
    if (leftRoute) {
        // While the car stays off the route, each further matched fix tries again until a new
        // route is installed.
        Recalculate(position);
    }
}

// Runs on the worker and fires its events directly. Without a destination it returns before the
// started event; after that event the finished event follows in every case, also when the search
// fails or is cancelled.
void OnboardServerImpl::Recalculate(const GPSPosition& from) {
    RoutePointPtr destination;
    std::int32_t previousTime = -1;
    {
        CriticalSectionGuard guard(lock_);
        if (!destination_) {
            return;
        }
        // Via points behind the car are not driven to again: the route goes on to the
        // destination.
        destination = destination_;
        previousTime = route_.travelTime;
    }
    recalculationStartedEvent.emit(RecalculationStart{0, 0});
    RouteResult result(RouteResult::kNoRoute);
    {
        CriticalSectionGuard routing(routingLock_);
        Cancelling progress(nullptr, stopping_);
        // OnLink takes lock_ while routingLock_ is held here, and this sets the lock order for the
        // whole class.
        routing_->RecalculateRoute(result, OnLink(from), destination, 1, &progress, previousTime);
    }
    if (result.code == RouteResult::kCalculated && !stopping_.load()) {
        {
            CriticalSectionGuard guard(lock_);
            // Only the destination is carried over, and a failed or cancelled search leaves the
            // old route and its guidance in place.
            Install(result, destination);
        }
        newRouteEvent.emit(&result);
    }
    recalculationFinishedEvent.emit();
}

// The receiver names the map object, which may be cut into several links, while the search needs
// one link. The link whose shape passes nearest to the matched point is put in elementId; if no
// link has a shape, the position comes back unchanged.
GPSPosition OnboardServerImpl::OnLink(const GPSPosition& position) const {
    RoutingGraphPtr graph;
    {
        CriticalSectionGuard guard(lock_);
        graph = graph_;
    }
    if (!graph || !graph->HasSegmentToObjectIndex() || position.elementId < 0) {
        return position;
    }
    std::vector<std::uint32_t> links;
    graph->GetObjectLinks(links, static_cast<std::uint32_t>(position.elementId));
    double nearest = std::numeric_limits<double>::max();
    GPSPosition out = position;
    std::vector<GeoPointF> shape;
    // The index lists each road twice, once each way; the shape is oriented by the caller.
    for (std::size_t i = 0; i < links.size(); i += 2) {
        if (!routeAccess_->GetShapePoints(links[i], shape)) {
            continue;
        }
        for (std::size_t j = 1; j < shape.size(); ++j) {
            const GeoPointF p = ProjectPointOnSegment(position.matchedA, shape[j - 1], shape[j]);
            const double d = FlatDistance(position.matchedA, p.x, p.y);
            if (d < nearest) {
                nearest = d;
                out.elementId = static_cast<std::int32_t>(links[i]);
            }
        }
    }
    return out;
}

// Gives the largest double when there are no steps. The caller must hold lock_.
double OnboardServerImpl::DistanceToRoute(const GeoPointF& point) const {
    // The lines of the route: each element's shape, or its start to the next start (or the
    // target) where the map gave none.
    double nearest = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < steps_.steps.size(); ++i) {
        std::vector<GeoPointF> line = steps_.steps[i].shape;
        if (line.size() < 2) {
            // For three steps without shapes the lines run from start 1 to start 2, start 2 to
            // start 3, and start 3 to the target.
            line = {steps_.steps[i].start,
                    i + 1 < steps_.steps.size() ? steps_.steps[i + 1].start : steps_.target};
        }
        for (std::size_t j = 1; j < line.size(); ++j) {
            const GeoPointF p = ProjectPointOnSegment(point, line[j - 1], line[j]);
            nearest = std::min(nearest, FlatDistance(point, p.x, p.y));
        }
    }
    return nearest;
}

// The caller must hold lock_. A link without a map object has a negative id and matches nothing.
bool OnboardServerImpl::OnRoute(const std::vector<Item16>& roads) const {
    // The route's links name the map objects they lie on; a road that only crosses the route
    // or meets it at a junction is none of them.
    for (const RouteStep& step : steps_.steps) {
        const std::int32_t object = linkAdapter_->MapObjectIdForLink(step.linkId);
        if (object >= 0 && std::any_of(roads.begin(), roads.end(), [object](const Item16& road) {
                return road.ObjectId() == static_cast<std::uint32_t>(object);
            })) {
            return true;
        }
    }
    return false;
}

void OnboardServerImpl::HandleMessage(const Job& job) {
    bool fire = false;
    std::vector<Item16> install;
    std::vector<std::vector<Item16>> clear;
    {
        CriticalSectionGuard guard(lock_);
        if (job.kind == Job::MessageOnRoute) {
            // The insert comes last, so a rejected message or one off the route is not recorded.
            // It reports false for a message already known, and a repeat then neither fires nor
            // installs again.
            fire = ignored_.count(job.messageId) == 0 && OnRoute(job.speed.elements) &&
                   collisions_.insert(job.messageId).second;
            if (fire) {
                install = OverrideLinks(job.speed);
                if (!install.empty()) {
                    overrides_[job.messageId] = install;
                }
            }
        } else {
            ignored_.erase(job.messageId);
            fire = collisions_.erase(job.messageId) != 0;
            // Looked up apart from the collision: installing a new route empties collisions_ but
            // leaves the overrides, so an override can need clearing when no event is due.
            const auto installed = overrides_.find(job.messageId);
            if (installed != overrides_.end()) {
                clear.push_back(installed->second);
                overrides_.erase(installed);
            }
        }
    }
    // The roads of a message on the route take its speed before anyone recalculates: the
    // driver's answer queues the recalculation behind this job.
    if (!install.empty()) {
        // Taken only after lock_ is released, in keeping with the lock order.
        CriticalSectionGuard routing(routingLock_);
        if (job.speed.limit) {
            routing_->SetSpeedLimitOnLinks(install, job.speed.value);
        } else {
            routing_->SetSpeedFactorOnLinks(install, job.speed.value);
        }
    }
    ClearOverrides(clear);
    if (!fire) {
        return;
    }
    if (job.kind == Job::MessageOnRoute) {
        // Fired after the speeds are in place, so a listener that accepts at once gets a route
        // that already reckons with them.
        routeCollisionEvent.emit(job.messageId);
    } else {
        collisionRemovedEvent.emit(job.messageId);
    }
}
