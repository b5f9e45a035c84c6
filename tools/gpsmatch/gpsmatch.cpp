// gpsmatch: runs the GPS receiver over a replayed drive on the roads of a map and prints
// every matched position with its road and whether it was snapped onto the road.
//
//   gpsmatch <map> <log> [-rate N] [-fixes N] [-config DUZED.ini]
//
// <map>: the map's level file (in a map folder) or its ".map" container. <log>: an NMEA log
// of the drive; its sentence format is detected. -rate: sentences per second, every
// sentence of the log counted (default: as many a second as the format has input sentences;
// 0 reads as fast as the file reads, so several fixes can come as one batch). -fixes: stop
// after that many positions (default: one for each fix of the log after those that
// detecting its format reads, so that it stops at the log's end). -config:
// the GPS configuration (default: an empty one; it is never written).
//
// When the map's route data ("Route.rd") lie beside the map, the matcher runs with the map's
// routing graph and continues its paths over it ("graph: <file>" is printed first).

#include "mapdata/cache/BlockCache.h"
#include "mapdata/dataset/MapDataset.h"
#include "platform/crt/Utf8.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "positioning/GPSReceiverSettings.h"
#include "positioning/GpsReceiver.h"
#include "positioning/MapDatasetRoads.h"
#include "positioning/ParserSection.h"
#include "positioning/ReplaySource.h"
#include "routing/MapDatasetLinkAdapter.h"
#include "routing/RouteCacheBudget.h"
#include "routing/RouteDataLoader.h"
#include "routing/RoutingGraph.h"
#include "tools/ScratchFolder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>

namespace fs = std::filesystem;

namespace {

// How long the tool waits for the next position before it gives up (ms).
constexpr DWORD kQuietLimit = 30000;

int Usage() {
    std::fprintf(stderr, "usage: gpsmatch <map> <log> [-rate N] [-fixes N] [-config DUZED.ini]\n");
    return 2;
}

std::wstring ToDevicePath(const fs::path& hostPath) {
    std::wstring path = platform::Utf8ToWide(fs::absolute(hostPath).lexically_normal().string());
    for (wchar_t& c : path) {
        if (c == L'/')
            c = L'\\';
    }
    return path;
}

// Where the replay starts reading fixes: detecting the sentence format reads the log's
// start, as the receiver's replay does on the same log and configuration; -1 when no format
// fits.
long DetectionEnd(const std::wstring& log, const std::wstring& config) {
    GPSReceiverSettingsPtr settings(new GPSReceiverSettings);
    settings->load(config);
    settings->setWritable(false);
    ParserSection parser;
    settings->getParser(parser);
    parser.autoDetectEnabled = 1;
    settings->setParser(parser);
    ReplaySourcePtr source = CreateReplaySource(config);
    if (!source) {
        return -1;
    }
    source->ApplySettings(settings);
    source->OpenFile(log);
    return source->Tell();
}

// The fixes the replay gives once through the log: its GGA sentences (every receiver type
// reports a position in one) that end at or after `from`. Those detection read whole are
// spent; the detected format goes on with the sentence detection cut into.
long CountFixes(const std::string& hostPath, long from) {
    std::ifstream in(hostPath, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    long n = 0;
    for (size_t at = text.find("GGA,"); at != std::string::npos; at = text.find("GGA,", at + 4)) {
        const size_t end = std::min(text.find('\n', at), text.size());
        n += static_cast<long>(end) >= from ? 1 : 0;
    }
    return n;
}

class Printer {
public:
    explicit Printer(long limit)
        : limit_(limit), done_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          arrived_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
    ~Printer() {
        CloseHandle(done_);
        CloseHandle(arrived_);
    }

    void OnPosition(const GPSPosition* p) {
        std::lock_guard<std::mutex> lock(mutex_);
        SetEvent(arrived_);
        // An empty fix of the source (no data yet, or a stopping source) is no position.
        if (count_ >= limit_ || p->fix.hdop <= GPSFix::kHdopNoData)
            return;
        ++count_;
        const GPSFix& f = p->fix;
        std::printf("position %ld  fix %.6f %c %.6f %c", count_, std::fabs(f.latitude),
                    f.latitude < 0 ? 'S' : 'N', std::fabs(f.longitude),
                    f.longitude < 0 ? 'W' : 'E');
        if (p->elementId >= 0) {
            std::printf("  road %d  snapped %d  at %.6f %c %.6f %c  heading %d", p->elementId,
                        p->matchFlag, std::fabs(p->matchedA.y), p->matchedA.y < 0 ? 'S' : 'N',
                        std::fabs(p->matchedA.x), p->matchedA.x < 0 ? 'W' : 'E', p->matchValueA);
        } else {
            std::printf("  no road  snapped %d", p->matchFlag);
        }
        std::printf("\n");
        std::fflush(stdout);
        if (count_ >= limit_)
            SetEvent(done_);
    }
    void OnMatch(const MatchedData*) {}
    void OnStatus(ReceiverValue) {}

    vexo::ConnectionList& GetConnectionList() { return connections_; }
    HANDLE Done() const { return done_; }
    HANDLE Arrived() const { return arrived_; }

private:
    std::mutex mutex_;
    long limit_;
    long count_ = 0;
    HANDLE done_;
    HANDLE arrived_;
    vexo::ConnectionList connections_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return Usage();
    float rate = -1.0f;
    long fixes = -1;
    std::string config;
    for (int i = 3; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "-rate" && i + 1 < argc) {
            rate = std::strtof(argv[++i], nullptr);
            if (!(rate >= 0.0f))
                return Usage();
        } else if (option == "-fixes" && i + 1 < argc) {
            fixes = std::strtol(argv[++i], nullptr, 10);
            if (fixes < 1)
                return Usage();
        } else if (option == "-config" && i + 1 < argc) {
            config = argv[++i];
        } else {
            return Usage();
        }
    }
    platform::SetDeviceRoot("/");
    std::error_code ec;
    for (const char* file : {argv[1], argv[2]}) {
        if (!fs::is_regular_file(file, ec)) {
            std::fprintf(stderr, "gpsmatch: %s: no such file\n", file);
            return 1;
        }
    }
    std::unique_ptr<ScratchFolder> scratch;
    if (config.empty()) {
        scratch.reset(new ScratchFolder("gpsmatch", "DUZED.ini"));
        if (scratch->Path().empty()) {
            std::fprintf(stderr, "gpsmatch: cannot make a temporary folder\n");
            return 1;
        }
        config = scratch->File();
    } else if (!fs::is_regular_file(config, ec)) {
        std::fprintf(stderr, "gpsmatch: %s: no such file\n", config.c_str());
        return 1;
    }
    if (fixes < 0) {
        // Once through: the replay starts over at the log's end.
        const long from = DetectionEnd(ToDevicePath(argv[2]), ToDevicePath(config));
        fixes = CountFixes(argv[2], from < 0 ? 0 : from);
        if (fixes == 0) {
            std::fprintf(stderr, "gpsmatch: %s: no position sentences\n", argv[2]);
            return 1;
        }
    }

    int result = 0;
    {
        BlockCachePtr cache;
        CreateBlockCache(cache, 4096);
        MapDatasetPtr dataset;
        CreateDatasets(dataset, cache);
        const std::wstring mapPath = ToDevicePath(argv[1]);
        if (!dataset || !dataset->Open(mapPath.c_str(), 0)) {
            std::fprintf(stderr, "gpsmatch: %s: not a map this program reads\n", argv[1]);
            result = 1;
        } else {
            MapDatasetRoads roads(*dataset);
            // The routing graph of the route data beside the map, when there are any.
            RoutingGraphPtr graph;
            const fs::path routeData = fs::absolute(argv[1]).parent_path() / "Route.rd";
            if (fs::is_regular_file(routeData, ec)) {
                EnsureRouteCacheBudget(40);
                graph = RoutingGraphPtr(new RoutingGraph());
                const MapLinkAdapterPtr adapter(new MapDatasetLinkAdapter(dataset));
                if (LoadRouteData(*graph, ToDevicePath(routeData), adapter)) {
                    std::printf("graph: %s\n", routeData.string().c_str());
                } else {
                    std::fprintf(stderr,
                                 "gpsmatch: %s: cannot load the route data; matching "
                                 "without the routing graph\n",
                                 routeData.string().c_str());
                    graph = RoutingGraphPtr();
                }
            }
            GpsReceiverPtr receiver = CreateGpsReceiverEx(&roads, ToDevicePath(config));
            if (receiver && graph) {
                receiver->setMatcherInterface(graph.get());
            }
            GPSReceiverSettingsPtr settings;
            if (receiver) {
                receiver->getSettings(settings);
            }
            if (!receiver || !settings) {
                std::fprintf(stderr, "gpsmatch: cannot make the receiver\n");
                result = 1;
            } else {
                // Somebody else's configuration is only read; the log's format is detected.
                settings->setWritable(false);
                ParserSection parser;
                settings->getParser(parser);
                parser.autoDetectEnabled = 1;
                settings->setParser(parser);
                Printer printer(fixes);
                receiver->positionEvent.connect(&printer, &Printer::OnPosition);
                receiver->matchEvent.connect(&printer, &Printer::OnMatch);
                receiver->statusEvent.connect(&printer, &Printer::OnStatus);
                receiver->setMode(2);
                receiver->openReplayFile(ToDevicePath(argv[2]));
                if (receiver->tellReplay() < 0) {
                    std::fprintf(stderr, "gpsmatch: %s: no sentence format fits the log\n",
                                 argv[2]);
                    result = 1;
                } else {
                    if (rate >= 0.0f)
                        receiver->setReplayRate(rate);
                    // Until enough positions came, or the receiver went quiet.
                    HANDLE handles[2] = {printer.Done(), printer.Arrived()};
                    while (WaitForMultipleObjects(2, handles, FALSE, kQuietLimit) ==
                           WAIT_OBJECT_0 + 1) {
                    }
                    if (WaitForSingleObject(printer.Done(), 0) != WAIT_OBJECT_0) {
                        std::fprintf(stderr, "gpsmatch: the drive ended before %ld positions\n",
                                     fixes);
                        result = 1;
                    }
                }
                receiver->stop();
                receiver->positionEvent.disconnect(&printer);
                receiver->matchEvent.disconnect(&printer);
                receiver->statusEvent.disconnect(&printer);
            }
        }
    }
    return result;
}
