// guide: calculates a route on a map and drives it by simulation through the routing
// manager, as the program's demo drive does, and prints what the driver is told: each
// advice's voice tokens and text, each signpost shown and each new speed limit; the voice
// speaks into a WAV file.
//
//   guide <map> <lon,lat> <lon,lat> <out.wav> [-voice <pack folder> <pack name>]
//
// <map>: the map's level file (its routing data "Route.rd" beside it). The voice pack is
// <pack folder>/<pack name>_waves.sfs or _sound.sfs (default: "english" in the current
// folder). The simulated drive is fed to the GPS receiver one fix at a time, each once the
// one before was handled, so the drive runs as fast as the machine allows and hears the same
// whatever its speed. The exit status is 0 when the destination was reached, 1 when not (or
// the map, the route or the voice failed), 2 for bad arguments.

#include "mapdata/cache/BlockCache.h"
#include "mapdata/dataset/MapDataset.h"
#include "navlib/IGPSManager.h"
#include "navlib/IRouteManager.h"
#include "navlib/RoutingImpl.h"
#include "navlib/SoundPlayer.h"
#include "onboardserver/CreateIOnboardServer.h"
#include "onboardserver/OnboardServerImpl.h"
#include "platform/crt/Utf8.h"
#include "platform/crt/WideFile.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "platform/sound/Sound.h"
#include "positioning/GpsReceiver.h"
#include "tools/ScratchFolder.h"

#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr wchar_t kProgram[] = L"\\Prog\\";
// Generous bounds: a fix is handled in milliseconds, a drive ends in seconds.
constexpr auto kFixWait = std::chrono::seconds(30);
constexpr auto kDriveWait = std::chrono::seconds(60);

int Usage() {
    std::fprintf(stderr, "usage: guide <map> <lon,lat> <lon,lat> <out.wav> "
                         "[-voice <pack folder> <pack name>]\n");
    return 2;
}

bool ParsePoint(const char* text, GeoPointF& out) {
    double lon = 0.0, lat = 0.0;
    char end = 0;
    if (std::sscanf(text, "%lf,%lf%c", &lon, &lat, &end) != 2 || lon < -180.0 || lon > 180.0 ||
        lat < -90.0 || lat > 90.0) {
        return false;
    }
    out = GeoPointF{static_cast<float>(lon), static_cast<float>(lat)};
    return true;
}

std::string Narrow(const std::wstring& text) {
    return platform::WideToUtf8(text);
}

bool WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// The two ends of the route, in order; each is reached once the drive arrives there.
class Target : public IRouteTarget {
public:
    Target(GeoPointF position, std::wstring text) : position_(position), text_(std::move(text)) {}
    bool getPosition(GeoPointF& out) override {
        out = position_;
        return true;
    }
    std::wstring getAddressText() override { return text_; }
    std::vector<IRouteTarget*> getViaTargets() override { return {}; }
    void setRouteResult(const RouteResult& r, std::uint8_t) override { result_ = r; }
    RouteResult getRouteResult() override { return result_; }
    bool isReached() override { return reached_; }
    void setReached(bool r) override { reached_ = r; }

private:
    GeoPointF position_;
    std::wstring text_;
    RouteResult result_{RouteResult::kNoRoute};
    bool reached_ = false;
};

class Route : public IRouteManager {
public:
    Route(GeoPointF from, GeoPointF to) {
        targets_.emplace_back(from, L"start");
        targets_.emplace_back(to, L"destination");
    }
    std::size_t getTargetCount() override { return targets_.size(); }
    IRouteTarget* getTarget(std::size_t i) override {
        return i < targets_.size() ? &targets_[i] : nullptr;
    }
    IRouteTarget* getNextTarget() override {
        for (Target& t : targets_) {
            if (!t.isReached()) {
                return &t;
            }
        }
        return nullptr;
    }
    void markNextTargetReached() override {
        if (IRouteTarget* t = getNextTarget()) {
            t->setReached(true);
        }
    }
    void resetReached() override {
        for (Target& t : targets_) {
            t.setReached(false);
            t.setRouteResult(RouteResult(RouteResult::kNoRoute), 0);
        }
    }
    void notifyChanged() override {}
    std::int32_t getTotalLength() override {
        std::int32_t total = 0;
        for (std::size_t i = 1; i < targets_.size(); ++i) {
            const RouteResult r = targets_[i].getRouteResult();
            if (r.code != RouteResult::kCalculated) {
                return -1;
            }
            total += r.length;
        }
        return total;
    }
    void clear() override {}
    CountedCriticalSection& lock() override { return lock_; }

private:
    std::vector<Target> targets_;
    CountedCriticalSection lock_;
};

// The GPS manager of the drive: the server's receiver, fed the simulation file's fixes one
// at a time through its feed source; the position is the last one the server handled.
class FedGps : public IGPSManager {
public:
    explicit FedGps(const OnboardServerPtr& server) : server_(server) {
        server_->GetGPSReceiver(receiver_);
        server_->positionEvent.connect(this, &FedGps::OnPosition);
        receiver_->positionEvent.connect(this, &FedGps::OnReport);
    }
    ~FedGps() override {
        receiver_->positionEvent.disconnect(this);
        server_->positionEvent.disconnect(this);
        receiver_->stop();
    }
    FedGps(const FedGps&) = delete;
    FedGps& operator=(const FedGps&) = delete;

    bool hasValidFix() override { return handled() > 0; }
    void getPosition(GPSPosition& out) override {
        std::lock_guard<std::mutex> lock(mutex_);
        out = position_;
    }
    bool isPortOpen() override { return false; }
    void reapplySettings() override {
        std::lock_guard<std::mutex> feed(feedMutex_);
        fixes_.clear();
        receiver_->setMode(0);
        std::lock_guard<std::mutex> lock(mutex_);
        ended_ = true;
        changed_.notify_all();
    }
    DWORD startReplayAndWait(const std::wstring& path, DWORD) override {
        std::vector<std::string> fixes;
        if (WFILE* file = _wfopen(path.c_str(), L"rb")) {
            char line[512];
            while (platform::stream::GetBytesLine(line, sizeof line, file) != nullptr) {
                const std::string text = line;
                if (text.rfind("$GPGGA,", 0) == 0 || fixes.empty()) {
                    fixes.emplace_back();
                }
                fixes.back() += text;
            }
            platform::stream::Close(file);
        }
        std::size_t before = 0;
        {
            std::lock_guard<std::mutex> feed(feedMutex_);
            receiver_->setMode(3);
            fixes_ = std::move(fixes);
            next_ = 0;
            std::lock_guard<std::mutex> lock(mutex_);
            ended_ = false;
            before = handled_;
        }
        while (handled() == before) {
            if (!step()) {
                return WAIT_TIMEOUT;
            }
        }
        return WAIT_OBJECT_0;
    }
    std::int32_t seekReplay(double) override { return 0; }
    std::int32_t setReplayState(std::int32_t) override { return 12; }

    // Feeds the rest of the drive until its file or the simulation ends.
    void drive() {
        while (step()) {
        }
    }
    vexo::ConnectionList& GetConnectionList() { return connections_; }

private:
    std::size_t handled() {
        std::lock_guard<std::mutex> lock(mutex_);
        return handled_;
    }
    bool step() {
        std::size_t reports = 0;
        {
            std::lock_guard<std::mutex> feed(feedMutex_);
            if (next_ >= fixes_.size()) {
                return false;
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                reports = reports_;
            }
            const std::string& text = fixes_[next_++];
            if (receiver_->feedSentence(platform::Utf8ToWide(text)) != GpsReceiver::kSuccess) {
                return false;
            }
        }
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, kFixWait, [&] {
            return ended_ || (reports_ > reports && handled_ >= matched_);
        }) && !ended_;
    }
    void OnReport(const GPSPosition* p) {
        std::lock_guard<std::mutex> lock(mutex_);
        ++reports_;
        matched_ += p->matchFlag != 0 ? 1 : 0;
        changed_.notify_all();
    }
    void OnPosition(const GPSPosition* p) {
        std::lock_guard<std::mutex> lock(mutex_);
        position_ = *p;
        ++handled_;
        changed_.notify_all();
    }

    OnboardServerPtr server_;
    GpsReceiverPtr receiver_;
    std::mutex feedMutex_;
    std::vector<std::string> fixes_;
    std::size_t next_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    GPSPosition position_;
    std::size_t reports_ = 0;
    std::size_t matched_ = 0;
    std::size_t handled_ = 0;
    bool ended_ = false;
    vexo::ConnectionList connections_;
};

// Prints what the routing manager tells the driver; the events come on the server's thread.
class Printer {
public:
    explicit Printer(RoutingImpl& routing) : routing_(routing) {
        routing_.adviceSentence.connect(this, &Printer::OnAdvice);
        routing_.signpostChanged.connect(this, &Printer::OnSignpost);
        routing_.speedLimitChanged.connect(this, &Printer::OnSpeedLimit);
        routing_.destinationReached.connect(this, &Printer::OnArrived);
    }
    ~Printer() {
        routing_.adviceSentence.disconnect(this);
        routing_.signpostChanged.disconnect(this);
        routing_.speedLimitChanged.disconnect(this);
        routing_.destinationReached.disconnect(this);
    }
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    void OnAdvice(AdviceSentencePtr s) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::printf("advice: %s | %s %s\n", Narrow(s->getTokenText()).c_str(),
                    Narrow(s->getPrimaryText()).c_str(), Narrow(s->getSecondaryText()).c_str());
        ++advices_;
    }
    void OnSignpost(const AdviceInfo* info) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (info->elementId == AdviceInfo::kNone) {
            return;
        }
        std::string destinations;
        for (const std::wstring& d : info->listTexts) {
            destinations += (destinations.empty() ? "" : ", ") + Narrow(d);
        }
        std::printf("signpost: %s [%s] to %s\n", Narrow(info->nameText).c_str(),
                    Narrow(info->roadNumber).c_str(), destinations.c_str());
    }
    void OnSpeedLimit(const AdviceDistanceInfo* info) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (info->speedLimit == limit_) {
            return;
        }
        limit_ = info->speedLimit;
        if (limit_ == AdviceDistanceInfo::kUnknown) {
            std::printf("speed limit: none\n");
        } else {
            std::printf("speed limit: %d %s\n", static_cast<int>(limit_),
                        info->milesCountry != 0 ? "mph" : "km/h");
        }
    }
    void OnArrived() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::printf("destination reached\n");
        arrived_ = true;
        changed_.notify_all();
    }
    bool waitForArrival() {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, kDriveWait, [&] { return arrived_; });
    }
    int advices() {
        std::lock_guard<std::mutex> lock(mutex_);
        return advices_;
    }
    vexo::ConnectionList& GetConnectionList() { return connections_; }

private:
    RoutingImpl& routing_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::int32_t limit_ = INT_MIN;
    int advices_ = 0;
    bool arrived_ = false;
    vexo::ConnectionList connections_;
};

// Drives the route in the device root that holds the map and the voice under "map" and
// "voice"; answers the exit status.
int Drive(const std::wstring& mapFile, const std::wstring& voiceName, GeoPointF from,
          GeoPointF to) {
    BlockCachePtr cache;
    CreateBlockCache(cache, 4096);
    MapDatasetPtr datasets;
    CreateDatasets(datasets, cache);
    OnboardServerPtr server =
        CreateIOnboardServer(vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>(datasets), datasets);
    const std::wstring map = L"\\map\\" + mapFile;
    if (!server || !server->OpenMap(map.c_str())) {
        std::fprintf(stderr, "guide: cannot open the map %s\n", Narrow(mapFile).c_str());
        return 1;
    }
    SoundPlayerPtr player(new SoundPlayer());
    if (!player->open(0, L"\\voice", voiceName)) {
        std::fprintf(stderr, "guide: no voice pack %s_waves.sfs or %s_sound.sfs\n",
                     Narrow(voiceName).c_str(), Narrow(voiceName).c_str());
        return 1;
    }
    player->setVolume(100);
    int status = 0;
    {
        RoutingImpl routing(kProgram);
        routing.setServer(server);
        routing.setSoundPlayer(player);
        auto gps = std::make_shared<FedGps>(server);
        routing.setGPSManager(gps);
        Printer printer(routing);
        RouteManagerPtr route(new Route(from, to));
        IRouteTarget* failed = nullptr;
        const std::int32_t code = routing.calculateRoute(route, failed, nullptr);
        std::printf("route: result %d, %d m\n", static_cast<int>(code),
                    static_cast<int>(route->getTotalLength()));
        if (code != RouteResult::kCalculated) {
            status = 1;
        } else if (!routing.startSimulation(route, INT_MAX, nullptr, true)) {
            std::fprintf(stderr, "guide: the simulated drive did not start\n");
            status = 1;
        } else {
            gps->drive();
            if (!printer.waitForArrival()) {
                std::fprintf(stderr, "guide: the drive ended before the destination\n");
                status = 1;
            }
        }
        routing.disconnect();
        routing.joinThreads();
    }
    // Every prompt plays at once into the file; what is queued ends within the bound.
    const auto end = std::chrono::steady_clock::now() + kDriveWait;
    while (!player->isIdle() && std::chrono::steady_clock::now() < end) {
        Sleep(5);
    }
    player->close();
    return status;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 8) {
        return Usage();
    }
    GeoPointF from, to;
    if (!ParsePoint(argv[2], from) || !ParsePoint(argv[3], to)) {
        return Usage();
    }
    fs::path voiceFolder = ".";
    std::string voiceName = "english";
    if (argc == 8) {
        if (std::string(argv[5]) != "-voice") {
            return Usage();
        }
        voiceFolder = argv[6];
        voiceName = argv[7];
    }
    std::error_code ec;
    const fs::path mapPath = fs::absolute(argv[1], ec);
    if (ec || !fs::is_regular_file(mapPath, ec)) {
        std::fprintf(stderr, "guide: %s: no such file\n", argv[1]);
        return 1;
    }
    // A device root of its own: the map's and the voice's folders linked in, the server's and
    // the receiver's settings written.
    ScratchFolder scratch("guide", "Windows/Quorin.ini");
    if (scratch.Path().empty()) {
        std::fprintf(stderr, "guide: no scratch folder\n");
        return 1;
    }
    const fs::path root = scratch.Path();
    fs::create_directories(root / "Windows", ec);
    fs::create_directories(root / "Prog", ec);
    fs::create_directory_symlink(mapPath.parent_path(), root / "map", ec);
    fs::create_directory_symlink(fs::absolute(voiceFolder), root / "voice", ec);
    const std::string mapFile = mapPath.filename().string();
    const bool written =
        !ec &&
        WriteText(root / "Windows" / "Quorin.ini",
                  "[Map]\r\nPath=\\map\\" + mapFile + "\r\n[GPS]\r\nSettings=\\gps.ini\r\n") &&
        WriteText(root / "gps.ini",
                  "[Operation]\r\nOperationTimeOut=1\r\nPredictionActive=0\r\n"
                  "[Parser]\r\nAutoDetectEnabled=0\r\n"
                  "[Default GPS]\r\nNmeaTimeOut=3600000\r\n"
                  "[NMEA]\r\nInput1=GPGGA,utctime,latitude,ns,longitude,ew,quality,satellites,"
                  "hdop,altitude,,,,,\r\nInput2=GPVTG,course,,,,,,speed,\r\n");
    if (!written) {
        std::fprintf(stderr, "guide: cannot prepare the scratch folder %s\n", root.c_str());
        return 1;
    }
    platform::SetDeviceRoot(root.string());
    if (!platform::SetSoundFile(fs::absolute(argv[4]).string())) {
        std::fprintf(stderr, "guide: cannot write %s\n", argv[4]);
        return 1;
    }
    platform::StartSoundOutput(); // heard as well with RUVATO_SOUND=sdl
    const int status =
        Drive(platform::Utf8ToWide(mapFile), platform::Utf8ToWide(voiceName), from, to);
    platform::SetSoundFile("");
    int prompts = 0;
    for (const platform::SoundEvent& event : platform::TakeSoundEvents()) {
        prompts += event.kind == platform::SoundEvent::Played ? 1 : 0;
    }
    std::printf("%s: %d prompt(s)\n", argv[4], prompts);
    return status;
}
