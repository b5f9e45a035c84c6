#include "positioning/GpsReceiver.h"

#include "framework/config/ResolveInProgramFolder.h"
#include "framework/core/CriticalSectionGuard.h"
#include "platform/user/User.h"
#include "positioning/LogFileName.h"
#include "positioning/MatcherSection.h"
#include "positioning/OperationSection.h"
#include "positioning/SerialPortSection.h"

#include <new>
#include <vector>

namespace {
constexpr const wchar_t* kDefaultConfigFile = L"DUZED.ini";
} // namespace

GpsReceiverPtr CreateGpsReceiver(RoadObjectSource* roads) {
    return CreateGpsReceiverEx(roads, std::wstring());
}

GpsReceiverPtr CreateGpsReceiverEx(RoadObjectSource* roads, const std::wstring& configPath) {
    return GpsReceiverPtr(new (std::nothrow) GpsReceiver(roads, configPath));
}

GpsReceiver::GpsReceiver(RoadObjectSource* roads, const std::wstring& configPath)
    : configPath_(configPath), modeSwitched_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      launcherIdle_(CreateEventW(nullptr, TRUE, TRUE, nullptr)) {
    gpsModule_ = CreateGpsModule(roads);
    settings_ = GPSReceiverSettingsPtr(new (std::nothrow) GPSReceiverSettings);
    if (settings_) {
        settings_->load(configPath_);
    }
    pushMatcherSetting();
    // Fixes not yet handed on keep the program busy for the idle test.
    platform::AddIdleCheck(this, [this] { return workerRunning_ && fixQueue_.busy(); });
}

GpsReceiver::~GpsReceiver() {
    platform::RemoveIdleCheck(this);
    waitForLauncher();
    if (settings_) {
        settings_->save();
    }
    autoDetect_.cancel();
    stopWorker();
    closeStartPort();
    fixQueue_.detach();
    CriticalSectionGuard guard(sourceLock_);
    feedSource_.release();
    replaySource_.release();
    serialSource_.release();
    CloseHandle(modeSwitched_);
    CloseHandle(launcherIdle_);
}

std::int32_t GpsReceiver::getMode() {
    return mode_.load();
}

const std::wstring& GpsReceiver::sourcePath() {
    if (!configPath_.empty()) {
        lastResult_ = kSuccess;
        return configPath_;
    }
    lastResult_ = kDefaultConfigPath;
    configPath_ = ResolveInProgramFolder(kDefaultConfigFile);
    return configPath_;
}

void GpsReceiver::pushMatcherSetting() {
    if (!settings_ || !gpsModule_) {
        return;
    }
    MatcherSection matcher;
    settings_->getMatcher(matcher);
    gpsModule_->SetIgnoreOneWay(matcher.ignoreOneWay);
}

bool GpsReceiver::createSource(SourceKind kind, bool useDevice) {
    const std::wstring path = sourcePath();
    GpsSourceBase* source = nullptr;
    // Made first and published under the source lock, which the fix worker holds while it
    // uses the active source.
    switch (kind) {
    case SourceKind::Serial: {
        SerialSourcePtr made = CreateSerialSource(path);
        source = made.get();
        CriticalSectionGuard guard(sourceLock_);
        serialSource_ = made;
        break;
    }
    case SourceKind::Replay: {
        ReplaySourcePtr made = CreateReplaySource(path);
        if (made && useDevice) {
            made->UseDevice();
        }
        source = made.get();
        CriticalSectionGuard guard(sourceLock_);
        replaySource_ = made;
        break;
    }
    case SourceKind::Feed: {
        FeedSourcePtr made = CreateFeedSource(path);
        source = made.get();
        CriticalSectionGuard guard(sourceLock_);
        feedSource_ = made;
        break;
    }
    }
    if (source == nullptr) {
        return false;
    }
    if (settings_) {
        source->ApplySettings(settings_);
    }
    pushMatcherSetting();
    fixQueue_.attach(source);
    fixQueue_.startReader();
    return true;
}

void GpsReceiver::dropSource(SourceKind kind) {
    fixQueue_.stopAndWake();
    fixQueue_.detach();
    {
        CriticalSectionGuard guard(sourceLock_);
        switch (kind) {
        case SourceKind::Serial:
            serialSource_.release();
            break;
        case SourceKind::Replay:
            replaySource_.release();
            break;
        case SourceKind::Feed:
            feedSource_.release();
            break;
        }
    }
    closeMatchLog();
}

bool GpsReceiver::releaseWithFallback(SourceKind kind) {
    const bool present = kind == SourceKind::Feed ? static_cast<bool>(feedSource_)
                                                  : static_cast<bool>(replaySource_);
    if (!present) {
        return false;
    }
    dropSource(kind);
    createSource(SourceKind::Serial);
    return true;
}

GpsSource* GpsReceiver::activeSource() {
    if (replaySource_) {
        return replaySource_.get();
    }
    if (serialSource_) {
        return serialSource_.get();
    }
    return feedSource_.get();
}

void GpsReceiver::waitForLauncher() {
    // A mode 1 switch completes on the start command's thread; nothing else changes the
    // sources until it has.
    WaitForSingleObject(launcherIdle_, INFINITE);
    launcher_.Join();
}

std::int32_t GpsReceiver::setMode(std::int32_t mode) {
    waitForLauncher();
    mode_ = mode;
    lastResult_ = kSuccess;
    if (fixQueue_.ReaderRunning()) {
        fixQueue_.stopAndWake();
    }
    if (feedSource_) {
        dropSource(SourceKind::Feed);
    } else if (replaySource_) {
        dropSource(SourceKind::Replay);
    } else if (serialSource_) {
        dropSource(SourceKind::Serial);
    }
    switch (mode) {
    case 1:
        if (sendStartCommand() != kSuccess) {
            return lastResult_;
        }
        WaitForSingleObject(modeSwitched_, kStartCommandWait);
        return lastResult_;
    case 2:
    case 4:
        if (!replaySource_) {
            if (feedSource_) {
                releaseFeedSource();
            }
            if (serialSource_) {
                dropSource(SourceKind::Serial);
            }
            createSource(SourceKind::Replay, mode == 4);
        }
        break;
    case 3: {
        FeedSourcePtr feed;
        getFeedSource(feed);
        break;
    }
    default:
        stop();
        mode_ = 0;
        break;
    }
    startWorker();
    return lastResult_;
}

void GpsReceiver::startWorker() {
    if (fixWorker_.threadId == 0) {
        ResetEvent(fixWorker_.event);
        fixWorker_.Join();
        DWORD id = 0;
        fixWorker_.thread = CreateThread(nullptr, 0, &GpsReceiver::FixWorkerMain, this, 0, &id);
        fixWorker_.threadId = fixWorker_.thread != nullptr ? id : 0;
        workerRunning_ = fixWorker_.threadId != 0;
        lastResult_ = kSuccess;
    }
    if (!settings_) {
        return;
    }
    OperationSection operation;
    settings_->getOperation(operation);
    setPaused(operation.paused);
    predictionDelay_ = operation.predictionDelay;
    predictionActive_ = operation.predictionActive;
    predictionAlgo_ = operation.algo;
    matchLog_.open();
}

void GpsReceiver::stopWorker() {
    SetEvent(fixWorker_.event);
    fixQueue_.stopAndWake();
    fixWorker_.Join();
    fixWorker_.threadId = 0;
    workerRunning_ = false;
    fixQueue_.finished();
}

bool GpsReceiver::HasSerialSource() {
    CriticalSectionGuard guard(sourceLock_);
    return static_cast<bool>(serialSource_);
}

bool GpsReceiver::HasReplaySource() {
    CriticalSectionGuard guard(sourceLock_);
    return static_cast<bool>(replaySource_);
}

bool GpsReceiver::HasFeedSource() {
    CriticalSectionGuard guard(sourceLock_);
    return static_cast<bool>(feedSource_);
}

DWORD GpsReceiver::FixWorkerMain(LPVOID parameter) {
    static_cast<GpsReceiver*>(parameter)->RunFixWorker();
    return 0;
}

void GpsReceiver::RunFixWorker() {
    while (WaitForSingleObject(fixWorker_.event, 0) != WAIT_OBJECT_0) {
        if (!fixQueue_.wait()) {
            statusEvent.emit(fixQueue_.status());
            continue;
        }
        std::list<GPSFix> batch;
        if (!fixQueue_.takeAll(batch)) {
            continue;
        }
        ProcessBatch(batch);
        fixQueue_.finished();
    }
}

void GpsReceiver::ProcessBatch(std::list<GPSFix>& batch) {
    const std::int32_t mode = getMode();
    const bool live = mode != 2 && mode != 4;
    if (live) {
        GPSFix& newest = batch.back();
        if (predictionActive_ != 0) {
            correction_.ComputeOffsets(newest, predictionAlgo_, predictionDelay_,
                                       predictionOffsetLon_, predictionOffsetLat_);
            FixWorker::ApplyOffsets(newest, predictionOffsetLon_, predictionOffsetLat_);
        }
        OperationSection operation;
        if (settings_) {
            settings_->getOperation(operation);
        }
        correction_.DeadReckon(newest, operation.smoothTime);
    }
    const std::vector<GPSFix> fixes(batch.begin(), batch.end());
    GPSPosition position;
    MatchedData matched;
    if (gpsModule_) {
        pushMatcherSetting();
        gpsModule_->ProcessFixes(fixes);
        gpsModule_->GetPosition(position);
        gpsModule_->GetMatchedData(matched);
    }
    position.fix.positionValid = GPSFix::kSatellitePosition;
    positionEvent.emit(&position);
    matchEvent.emit(&matched);
    if (live) {
        CriticalSectionGuard guard(sourceLock_);
        GpsSource* source = activeSource();
        if (source != nullptr) {
            matchLog_.writeLine(position, *source);
        }
    }
}

std::int32_t GpsReceiver::sendStartCommand() {
    if (startCommandDone_ != 0) {
        return kSuccess;
    }
    SerialPortSection port;
    if (settings_) {
        settings_->getSerialPort(port);
    }
    GpsPortSettings& s = startCommandWriter_.Settings();
    s.portNumber = port.portNum;
    s.baudRate = port.baudRate;
    s.dataBits = 8;
    s.parity = L"N";
    s.stopBits = L"1";
    s.prefix = port.prefix;
    if (!startCommandWriter_.Port().OpenAndConfigure(s)) {
        startCommandWriter_.Port().Close();
        startPortOpen_ = 0;
        startCommandDone_ = 0;
        lastResult_ = kStartPortFailed;
        return kStartPortFailed;
    }
    startCommandWriter_.startResult.connect(this, &GpsReceiver::onStartCommandResult);
    startPortOpen_ = 1;
    ResetEvent(launcherIdle_);
    DWORD id = 0;
    launcher_.thread = CreateThread(nullptr, 0, &GpsReceiver::StartCommandMain, this, 0, &id);
    if (launcher_.thread == nullptr) {
        SetEvent(launcherIdle_);
        closeStartPort();
        lastResult_ = kStartPortFailed;
        return kStartPortFailed;
    }
    launcher_.threadId = id;
    lastResult_ = kSuccess;
    return kSuccess;
}

DWORD GpsReceiver::StartCommandMain(LPVOID parameter) {
    auto* receiver = static_cast<GpsReceiver*>(parameter);
    receiver->startCommandWriter_.SendStartCommand();
    SetEvent(receiver->launcherIdle_);
    return 0;
}

void GpsReceiver::onStartCommandResult(bool written) {
    startCommandDone_ = written ? 1 : 0;
    closeStartPort();
    createSource(SourceKind::Serial);
    SetEvent(modeSwitched_);
    startWorker();
}

void GpsReceiver::closeStartPort() {
    if (startPortOpen_ == 0) {
        return;
    }
    startCommandWriter_.CancelStartCommand();
    startCommandWriter_.Port().Close();
    startCommandWriter_.startResult.disconnect(this);
    startPortOpen_ = 0;
    startCommandDone_ = 0;
}

void GpsReceiver::closeMatchLog() {
    matchLog_.close();
}

std::int32_t GpsReceiver::setMatchLogFile(const std::wstring& name) {
    if (!settings_) {
        lastResult_ = kNoMatchLogName;
        return kNoMatchLogName;
    }
    lastResult_ = matchLog_.setFile(name, *settings_);
    return lastResult_;
}

void GpsReceiver::clearMatchLogFile() {
    matchLog_.clear();
}

std::int32_t GpsReceiver::startRawLog(const std::wstring& name) {
    std::wstring path;
    if (!settings_ || LogFileName::RawLogPath(name, *settings_, path) != kSuccess) {
        lastResult_ = kNoRawLogName;
        return kNoRawLogName;
    }
    GpsSource* source = activeSource();
    if (source == nullptr) {
        lastResult_ = kNoSourceForMode;
        return kNoSourceForMode;
    }
    source->OpenRawLog(path);
    lastResult_ = kSuccess;
    return kSuccess;
}

void GpsReceiver::stopRawLog() {
    GpsSource* source = activeSource();
    if (source != nullptr) {
        source->CloseRawLog();
    }
}

std::int32_t GpsReceiver::stop() {
    waitForLauncher();
    if (!releaseWithFallback(SourceKind::Feed)) {
        releaseWithFallback(SourceKind::Replay);
    }
    closeStartPort();
    if (serialSource_) {
        dropSource(SourceKind::Serial);
    }
    autoDetect_.cancel();
    stopWorker();
    return kSuccess;
}

void GpsReceiver::getPosition(GPSPosition& out) {
    if (gpsModule_) {
        gpsModule_->GetPosition(out);
    } else {
        out = GPSPosition();
    }
}

std::int32_t GpsReceiver::setRoute(const RouteResult& result) {
    if (gpsModule_) {
        gpsModule_->SetRoute(result.getRouteGeometry());
    }
    return kSuccess;
}

void GpsReceiver::setMatcherInterface(RoutingGraph* graph) {
    if (gpsModule_) {
        gpsModule_->SetRoutingGraph(graph);
    }
}

std::int32_t GpsReceiver::getInputSentence(std::int32_t index, std::wstring& out) {
    GpsSource* source = activeSource();
    return source != nullptr && source->BuildInputSentence(index, out) ? 1 : 0;
}

std::int32_t GpsReceiver::getInputCount() {
    GpsSource* source = activeSource();
    return source != nullptr ? source->InputCount() : 0;
}

std::int32_t GpsReceiver::feedSentence(const std::wstring& text) {
    if (mode_ != 3 || !feedSource_) {
        return kNoSourceForMode;
    }
    feedSource_->PushText(text);
    return kSuccess;
}

std::int32_t GpsReceiver::detectPort(IProgressListener* listener, std::int32_t portCount,
                                     const std::int32_t* ports, std::int32_t baudCount,
                                     const std::int32_t* baudRates) {
    if (!settings_) {
        lastResult_ = kNoReceiverFound;
        return kNoReceiverFound;
    }
    lastResult_ =
        autoDetect_.detectPort(*settings_, listener, portCount, ports, baudCount, baudRates);
    return lastResult_;
}

std::int32_t GpsReceiver::setReplayHandle(HANDLE file) {
    if (mode_ != 2 || !replaySource_) {
        lastResult_ = kNoSourceForMode;
        return kNoSourceForMode;
    }
    replaySource_->SetFileHandle(file);
    lastResult_ = kSuccess;
    return kSuccess;
}

std::int32_t GpsReceiver::openReplayFile(const std::wstring& path) {
    if (mode_ != 2 || !replaySource_) {
        lastResult_ = kNoSourceForMode;
        return kNoSourceForMode;
    }
    replaySource_->OpenFile(path);
    lastResult_ = kSuccess;
    return kSuccess;
}

std::int32_t GpsReceiver::seekReplay(LONG offset) {
    if (mode_ != 2 || !replaySource_) {
        lastResult_ = kNoSourceForMode;
        return kNoSourceForMode;
    }
    replaySource_->Seek(offset);
    lastResult_ = kSuccess;
    return kSuccess;
}

std::int32_t GpsReceiver::tellReplay() {
    if (mode_ != 2 || !replaySource_) {
        return -1;
    }
    return replaySource_->Tell();
}

std::int32_t GpsReceiver::setPaused(std::uint8_t paused) {
    if (settings_) {
        OperationSection operation;
        settings_->getOperation(operation);
        operation.paused = paused;
        settings_->setOperation(operation);
    }
    const std::int32_t mode = mode_;
    if (mode == 0) {
        lastResult_ = kPausedInModeZero;
    } else if ((mode == 2 || mode == 4) && replaySource_) {
        replaySource_->SetPaused(paused);
        lastResult_ = kSuccess;
    } else if (mode == 1 && serialSource_) {
        serialSource_->SetPaused(paused);
        lastResult_ = kSuccess;
    } else {
        // Mode 3, or a mode whose source is missing: nothing can be paused.
        lastResult_ = kNoSourceForMode;
    }
    return lastResult_;
}

std::int32_t GpsReceiver::setReplayRate(float rate) {
    const std::int32_t mode = mode_;
    if (mode == 2 && replaySource_) {
        replaySource_->SetRate(rate);
    } else if (mode == 1 && serialSource_) {
        serialSource_->SetRate(rate);
    } else {
        lastResult_ = kNoSourceForMode;
        return kNoSourceForMode;
    }
    lastResult_ = kSuccess;
    return kSuccess;
}

float GpsReceiver::getReplayRate() {
    const std::int32_t mode = mode_;
    float rate = -1.0f;
    if (mode == 2 && replaySource_) {
        rate = replaySource_->GetRate();
    } else if (mode == 1 && serialSource_) {
        rate = serialSource_->GetRate();
    } else {
        lastResult_ = kNoSourceForMode;
        return rate;
    }
    lastResult_ = kSuccess;
    return rate;
}

void GpsReceiver::getSettings(GPSReceiverSettingsPtr& out) {
    out = settings_;
    lastResult_ = settings_ ? kSuccess : kNoSettings;
}

void GpsReceiver::getFeedSource(FeedSourcePtr& out) {
    if (!feedSource_) {
        releaseWithFallback(SourceKind::Replay);
        if (serialSource_) {
            dropSource(SourceKind::Serial);
        }
        createSource(SourceKind::Feed);
    }
    out = feedSource_;
}

bool GpsReceiver::releaseFeedSource() {
    return releaseWithFallback(SourceKind::Feed);
}

std::int32_t GpsReceiver::configureFeedSource(const wchar_t* configPath, const std::wstring& type) {
    if (!feedSource_) {
        return 0;
    }
    return feedSource_->Reconfigure(configPath, type);
}
