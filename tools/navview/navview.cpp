// navview: replays a drive through the onboard server's GPS receiver, as the program does
// in its replay mode, and writes what the map control shows at every matched position:
// the map following the vehicle in three views, each as a PNG file.
//
//   navview <map folder | level file> <NMEA log> <output folder> [-size WxH] [-rate N]
//
// The log holds one GGA and one VTG sentence per fix. For the n-th matched position the
// folder gets 2d-NNNN.png (heading up), 3d-NNNN.png (tilted, heading up) and
// northup-NNNN.png (2D, north up). -size: each picture's size (default 240x320). -rate: fixes
// replayed a second (default 5). Exit 0, 1 with a message when the map, the log or the
// folder cannot be used or no position was matched, 2 with the usage for bad arguments.

#include "mapdata/cache/BlockCache.h"
#include "mapdata/dataset/MapDataset.h"
#include "maprender/DrawStyleSetFactory.h"
#include "maprender/MapSetDrawer.h"
#include "navlib/MapControlImpl.h"
#include "onboardserver/CreateIOnboardServer.h"
#include "onboardserver/OnboardServerImpl.h"
#include "platform/crt/Utf8.h"
#include "platform/files/Files.h"
#include "platform/gdi/Gdi.h"
#include "positioning/GpsReceiver.h"
#include "tools/ScratchFolder.h"
#include "tools/png/Rgb565Png.h"
#include "tools/writers/framework/IniTextWriter.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kMaxSide = 4096;
constexpr std::uint32_t kCacheKB = 4096;
// Without a new matched position for this long the replay is taken as ended.
constexpr auto kQuietLimit = std::chrono::seconds(20);

int Usage() {
    std::fprintf(stderr, "usage: navview <map folder | level file> <NMEA log> <output folder> "
                         "[-size WxH] [-rate N]\n");
    return 2;
}

bool ParseWhole(const std::string& text, long low, long high, long& out) {
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 10);
    return end != text.c_str() && *end == '\0' && low <= out && out <= high;
}

bool ParseSize(const std::string& text, long& width, long& height) {
    const std::size_t x = text.find('x');
    return x != std::string::npos && ParseWhole(text.substr(0, x), 16, kMaxSide, width) &&
           ParseWhole(text.substr(x + 1), 16, kMaxSide, height);
}

// The map folder and its one level file; false with the reason.
bool FindLevel(const std::string& given, fs::path& folder, std::string& level, std::string& error) {
    std::error_code ec;
    const fs::path path = fs::absolute(given, ec);
    if (fs::is_regular_file(path, ec) && path.extension() == ".lvl") {
        folder = path.parent_path();
        level = path.filename().string();
        return true;
    }
    if (!fs::is_directory(path, ec)) {
        error = "no such map";
        return false;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(path, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".lvl") {
            if (!level.empty()) {
                error = "more than one level file (.lvl) in the map folder";
                return false;
            }
            level = entry.path().filename().string();
        }
    }
    folder = path;
    if (level.empty())
        error = "no level file (.lvl) in the map folder";
    return !level.empty();
}

// One view of the drive: a map control over an off-screen window whose pictures go to files.
class View {
public:
    View(const char* name, const std::shared_ptr<IMapDrawer>& drawer, long width, long height,
         const fs::path& folder)
        : name_(name), folder_(folder) {
        control_.setMapDrawer(drawer);
        ok_ = control_.createMapWindowEx(static_cast<std::int32_t>(width),
                                         static_cast<std::int32_t>(height), 24);
        if (ok_)
            control_.GetWindowHost()->Picture()->connect(this, &View::OnPicture);
    }
    ~View() {
        if (ok_)
            control_.GetWindowHost()->Picture()->disconnect(this);
        control_.destroyMapWindow();
    }
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    bool Ok() const { return ok_; }
    MapControlImpl& Control() { return control_; }
    vexo::ConnectionList& GetConnectionList() { return connections_; }
    // Paints the current view into the numbered file; false with the reason.
    bool Write(int index, std::string& error) {
        char file[64];
        std::snprintf(file, sizeof(file), "%s-%04d.png", name_, index);
        path_ = (folder_ / file).string();
        error_.clear();
        written_ = false;
        control_.invalidate();
        error = written_ ? error_ : "no picture";
        return written_ && error_.empty();
    }

private:
    void OnPicture(MapPaintArgs args) {
        written_ = true;
        BITMAPINFOHEADER header{};
        if (args.size < sizeof(header)) {
            error_ = "short picture";
            return;
        }
        std::memcpy(&header, args.block, sizeof(header));
        const int width = header.biWidth;
        const int height = header.biHeight;
        const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
        if (header.biBitCount != 24 || width < 1 || height < 1 ||
            args.size < sizeof(header) + rowBytes * static_cast<std::uint32_t>(height)) {
            error_ = "unexpected picture format";
            return;
        }
        const std::uint8_t* rows = args.block + sizeof(header);
        // Rows bottom-up, blue, green, red.
        auto pixel = [&](int x, int y) {
            const std::uint8_t* p = rows + static_cast<std::size_t>(height - 1 - y) * rowBytes +
                                    static_cast<std::size_t>(x) * 3;
            return static_cast<std::uint16_t>(((p[2] >> 3) << 11) | ((p[1] >> 2) << 5) |
                                              (p[0] >> 3));
        };
        WriteRgb565Png(path_, width, height, pixel, error_);
    }

    const char* name_;
    fs::path folder_;
    MapControlImpl control_;
    bool ok_ = false;
    std::string path_;
    std::string error_;
    bool written_ = false;
    vexo::ConnectionList connections_;
};

// Paints every view at each matched position, on the server's thread, after the map
// controls have moved to it.
class Recorder {
public:
    explicit Recorder(std::vector<View*> views) : views_(std::move(views)) {}
    vexo::ConnectionList& GetConnectionList() { return connections_; }

    void OnPosition(const GPSPosition* position) {
        if (position == nullptr || position->matchFlag == 0)
            return;
        std::lock_guard<std::mutex> lock(mutex_);
        if (!error_.empty() || frames_ >= limit_)
            return;
        ++frames_;
        for (View* view : views_) {
            std::string error;
            if (!view->Write(frames_, error)) {
                error_ = error;
                break;
            }
        }
        changed_.notify_all();
    }

    void SetLimit(int limit) { limit_ = limit; }
    // Waits until the limit is reached, a file failed or no position came for a while.
    int Wait(std::string& error) {
        std::unique_lock<std::mutex> lock(mutex_);
        int seen = -1;
        while (frames_ < limit_ && error_.empty() && seen != frames_) {
            seen = frames_;
            changed_.wait_for(lock, kQuietLimit,
                              [&] { return frames_ != seen || !error_.empty(); });
        }
        error = error_;
        return frames_;
    }

private:
    std::vector<View*> views_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int frames_ = 0;
    int limit_ = 0;
    std::string error_;
    vexo::ConnectionList connections_;
};

// The fixes of the log: its GGA sentences.
int CountFixes(const std::string& log) {
    std::ifstream in(log, std::ios::binary);
    std::string line;
    int count = 0;
    while (std::getline(in, line))
        count += line.find("GGA,") != std::string::npos ? 1 : 0;
    return count;
}

} // namespace

int main(int argc, char** argv) {
    // The font lookup ends after everything else main makes, on every way out.
    struct FontLookupEnd {
        ~FontLookupEnd() { platform::EndFontLookup(); }
    } fontLookupEnd;
    if (argc < 4)
        return Usage();
    long width = 240, height = 320, rate = 5;
    for (int i = 4; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "-size" && i + 1 < argc && ParseSize(argv[i + 1], width, height)) {
            ++i;
        } else if (option == "-rate" && i + 1 < argc && ParseWhole(argv[i + 1], 1, 100, rate)) {
            ++i;
        } else {
            return Usage();
        }
    }
    fs::path mapFolder;
    std::string level, error;
    if (!FindLevel(argv[1], mapFolder, level, error)) {
        std::fprintf(stderr, "navview: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::error_code ec;
    const fs::path log = fs::absolute(argv[2], ec);
    const int fixes = CountFixes(log.string());
    if (!fs::is_regular_file(log, ec) || fixes == 0) {
        std::fprintf(stderr, "navview: %s: no GGA sentence in the log\n", argv[2]);
        return 1;
    }
    const fs::path output = fs::absolute(argv[3], ec);
    fs::create_directories(output, ec);
    if (!fs::is_directory(output, ec)) {
        std::fprintf(stderr, "navview: %s: cannot make the folder\n", argv[3]);
        return 1;
    }

    // The server reads its configuration from a fixed place of the device: the device is a
    // scratch folder of our own that links to the map and the log.
    ScratchFolder scratch("navview", "Quorin.ini");
    if (scratch.Path().empty()) {
        std::fprintf(stderr, "navview: cannot make a temporary folder\n");
        return 1;
    }
    const fs::path root = scratch.Path();
    fs::create_directory(root / "Windows", ec);
    fs::create_directory_symlink(mapFolder, root / "Map", ec);
    fs::create_symlink(log, root / "drive.nmea", ec);
    const std::wstring levelPath = L"\\Map\\" + platform::Utf8ToWide(level);
    {
        IniTextWriter gps;
        gps.Set(L"Operation", L"OperationTimeOut", 1)
            .Set(L"Operation", L"PredictionActive", 0)
            .Set(L"Parser", L"AutoDetectEnabled", 0)
            .Set(L"NMEA", L"Input1",
                 L"GPGGA,utctime,latitude,ns,longitude,ew,quality,satellites,hdop,altitude,,,,,")
            .Set(L"NMEA", L"Input2", L"GPVTG,course,,,,,,speed,");
        IniTextWriter config;
        config.Set(L"Map", L"Path", levelPath).Set(L"GPS", L"Settings", L"\\Windows\\duzed.ini");
        std::ofstream(root / "Windows" / "duzed.ini", std::ios::binary) << gps.Text();
        std::ofstream(root / "Windows" / "Quorin.ini", std::ios::binary) << config.Text();
    }
    platform::SetDeviceRoot(root.string());

    int result = 0;
    {
        BlockCachePtr cache;
        CreateBlockCache(cache, kCacheKB);
        vexo::RefCntPtr<MapDataset, vexo::MTModel> datasets;
        CreateDatasets(datasets, cache);
        OnboardServerPtr server = CreateIOnboardServer(
            vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>(datasets), datasets);
        MapSetPtr mapSet;
        CreateMapSet(mapSet, kCacheKB, &DrawStyleSetFactory::Instance());
        if (!server || !server->OpenMap(levelPath.c_str()) || mapSet.IsEmpty() ||
            !mapSet->OpenMap(levelPath.c_str(), 0)) {
            std::fprintf(stderr, "navview: %s: not a map this program reads\n", argv[1]);
            return 1;
        }
        auto drawer = std::make_shared<MapSetDrawer>(mapSet);
        View flat("2d", drawer, width, height, output);
        View tilted("3d", drawer, width, height, output);
        View northUp("northup", drawer, width, height, output);
        for (View* view : {&flat, &tilted, &northUp}) {
            if (!view->Ok()) {
                std::fprintf(stderr, "navview: cannot make a %ldx%ld picture\n", width, height);
                return 1;
            }
            MapControlImpl& control = view->Control();
            // The first paint makes the map ready for positions.
            control.invalidate();
            control.setNavigationMode(true);
            control.setNorthUpNavigating(view == &northUp);
            if (view == &tilted)
                control.set3DView(true);
            server->positionEvent.connect(&control, &MapControlImpl::OnServerPosition);
        }
        Recorder recorder({&flat, &tilted, &northUp});
        recorder.SetLimit(fixes);
        server->positionEvent.connect(&recorder, &Recorder::OnPosition);

        GpsReceiverPtr receiver;
        server->GetGPSReceiver(receiver);
        if (!receiver || receiver->setMode(2) != GpsReceiver::kSuccess ||
            receiver->openReplayFile(L"\\drive.nmea") != GpsReceiver::kSuccess ||
            receiver->setReplayRate(static_cast<float>(rate)) != GpsReceiver::kSuccess) {
            std::fprintf(stderr, "navview: %s: the receiver cannot replay the log\n", argv[2]);
            result = 1;
        } else {
            receiver->setPaused(0);
            const int frames = recorder.Wait(error);
            receiver->stop();
            if (!error.empty()) {
                std::fprintf(stderr, "navview: %s\n", error.c_str());
                result = 1;
            } else if (frames == 0) {
                std::fprintf(stderr, "navview: %s: no position was matched on the map\n", argv[2]);
                result = 1;
            } else {
                std::printf("navview: %d positions, %d pictures in %s\n", frames, frames * 3,
                            output.string().c_str());
            }
        }
        server->positionEvent.disconnect(&recorder);
        for (View* view : {&flat, &tilted, &northUp})
            server->positionEvent.disconnect(&view->Control());
        mapSet->CloseMap();
    }
    return result;
}
