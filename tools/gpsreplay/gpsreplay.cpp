// gpsreplay: replays an NMEA log through the replay source, as the program reads a
// receiver, and prints every fix and status. The log starts over at its end.
//
//   gpsreplay <log> [-rate N] [-fixes N] [-config DUZED.ini] [-nodetect]
//
// -rate: sentences per second, every sentence of the log counted (0: as fast as the
// file reads; default: as many a second as the format has input sentences). -fixes: stop after that
// many fixes (default: run until interrupted). -config: the GPS configuration with its receiver
// types (default: none, the built-in NMEA sets are detected). -nodetect: read with the
// configuration's receiver type ([Default GPS] GPS) instead of detecting one.

#include "platform/crt/Utf8.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "positioning/GPSReceiverSettings.h"
#include "positioning/ReplaySource.h"
#include "tools/ScratchFolder.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int Usage() {
    std::fprintf(stderr, "usage: gpsreplay <log> [-rate N] [-fixes N] [-config DUZED.ini] "
                         "[-nodetect]\n");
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

const char* StatusText(ReceiverValue status) {
    switch (status) {
    case ReceiverStatus::kFormatDetected:
        return "sentence format detected";
    case ReceiverStatus::kReplayFileFailed:
        return "the log could not be opened, or holds no complete sentence set";
    case ReceiverStatus::kFileReadFailed:
        return "reading the log failed";
    case ReceiverStatus::kNoWinner:
        return "no known sentence format fits the log";
    default:
        return "receiver status";
    }
}

// The HDOP as the receiver sent it: the fewest decimals (at least one) that give the value
// back, so 0.87 stays 0.87 and 1.0 stays 1.0.
std::string HdopText(double hdop) {
    char text[32] = "";
    for (int decimals = 1; decimals <= 6; ++decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, hdop);
        if (std::fabs(std::strtod(text, nullptr) - hdop) <= 1e-5 * std::max(1.0, std::fabs(hdop)))
            break;
    }
    return text;
}

// Prints fixes and statuses as the reader thread publishes them.
class Printer {
public:
    explicit Printer(long limit)
        : limit_(limit), done_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~Printer() { CloseHandle(done_); }

    void OnFix(const GPSFix* fix) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (limit_ >= 0 && count_ >= limit_)
            return;
        ++count_;
        const std::uint32_t t = fix->utcTime % 86400;
        std::printf("fix %ld  %02u:%02u:%02u UTC", count_, t / 3600, t / 60 % 60, t % 60);
        if (fix->positionValid == GPSFix::kNoPosition) {
            std::printf("  no position");
        } else {
            std::printf("  %.6f %c  %.6f %c", std::fabs(fix->latitude),
                        fix->latitude < 0 ? 'S' : 'N', std::fabs(fix->longitude),
                        fix->longitude < 0 ? 'W' : 'E');
        }
        if (fix->altitude != GPSFix::kUnknownAltitude)
            std::printf("  alt %.1f m", fix->altitude);
        if (fix->courseValid == 0)
            std::printf("  course %d", fix->course);
        if (fix->speedValid == 0)
            std::printf("  speed %d km/h", fix->speed);
        if (fix->satellites >= 0)
            std::printf("  sats %d", fix->satellites);
        if (fix->hdop <= GPSFix::kHdopNoSolution)
            std::printf("  no satellite solution (hdop %s)",
                        HdopText(GPSFix::kHdopNoSolution - fix->hdop).c_str());
        else if (fix->hdop >= 0.0f)
            std::printf("  hdop %s", HdopText(fix->hdop).c_str());
        std::printf("\n");
        std::fflush(stdout);
        if (limit_ >= 0 && count_ >= limit_)
            SetEvent(done_);
    }

    void OnStatus(ReceiverValue status) {
        std::lock_guard<std::mutex> lock(mutex_);
        statuses_.push_back(status);
        std::printf("status %d: %s\n", status, StatusText(status));
        std::fflush(stdout);
        // A log that fails while it is read is closed: nothing more will come.
        if (status == ReceiverStatus::kFileReadFailed)
            SetEvent(done_);
    }

    vexo::ConnectionList& GetConnectionList() { return connections_; }
    HANDLE Done() const { return done_; }
    bool Failed() {
        std::lock_guard<std::mutex> lock(mutex_);
        for (ReceiverValue s : statuses_) {
            if (s == ReceiverStatus::kReplayFileFailed || s == ReceiverStatus::kNoWinner ||
                s == ReceiverStatus::kFileReadFailed)
                return true;
        }
        return false;
    }

private:
    std::mutex mutex_;
    long limit_;
    long count_ = 0;
    std::vector<ReceiverValue> statuses_;
    HANDLE done_;
    vexo::ConnectionList connections_;
};

DWORD RunReader(LPVOID source) {
    static_cast<ReplaySource*>(source)->Run();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return Usage();
    float rate = -1.0f;
    long fixes = -1;
    std::string config;
    bool detect = true;
    for (int i = 2; i < argc; ++i) {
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
        } else if (option == "-nodetect") {
            detect = false;
        } else {
            return Usage();
        }
    }
    platform::SetDeviceRoot("/");
    std::error_code ec;
    if (!fs::is_regular_file(argv[1], ec)) {
        std::fprintf(stderr, "gpsreplay: %s: no such file\n", argv[1]);
        return 1;
    }
    // Without a configuration the settings come from an empty one in a folder of our
    // own, so nothing is read from or written to anybody else's files.
    std::unique_ptr<ScratchFolder> scratch;
    if (config.empty()) {
        scratch.reset(new ScratchFolder("gpsreplay", "DUZED.ini"));
        if (scratch->Path().empty()) {
            std::fprintf(stderr, "gpsreplay: cannot make a temporary folder\n");
            return 1;
        }
        config = scratch->File();
    } else if (!fs::is_regular_file(config, ec)) {
        std::fprintf(stderr, "gpsreplay: %s: no such file\n", config.c_str());
        return 1;
    }
    int result = 0;
    {
        const std::wstring configPath = ToDevicePath(config);
        GPSReceiverSettingsPtr settings(new GPSReceiverSettings);
        settings->load(configPath);
        settings->setWritable(false);
        ParserSection parser;
        settings->getParser(parser);
        parser.autoDetectEnabled = detect ? 1 : 0;
        settings->setParser(parser);

        ReplaySourcePtr source = CreateReplaySource(configPath);
        Printer printer(fixes);
        source->fixEvent.connect(&printer, &Printer::OnFix);
        source->statusEvent.connect(&printer, &Printer::OnStatus);
        source->ApplySettings(settings);
        source->OpenFile(ToDevicePath(argv[1]));
        if (printer.Failed() || source->Tell() < 0) {
            result = 1; // the status says why
        } else if (source->InputCount() == 0) {
            std::fprintf(stderr, "gpsreplay: the receiver type has no input sentences\n");
            result = 1;
        } else {
            if (rate >= 0.0f)
                source->SetRate(rate);
            HANDLE thread = CreateThread(nullptr, 0, RunReader, source.get(), 0, nullptr);
            if (thread == nullptr) {
                std::fprintf(stderr, "gpsreplay: cannot start the reader\n");
                result = 1;
            } else {
                WaitForSingleObject(printer.Done(), INFINITE);
                source->Stop();
                WaitForSingleObject(thread, INFINITE);
                CloseHandle(thread);
                if (printer.Failed())
                    result = 1;
            }
        }
        source->fixEvent.disconnect(&printer);
        source->statusEvent.disconnect(&printer);
    }
    return result;
}
