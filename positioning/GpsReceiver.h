#pragma once
// The positioning front of the system. It owns the GPS configuration, exactly one active fix
// source chosen by the input mode (serial receiver, replay file or device, pushed
// sentences), the fix queue and the fix worker thread that corrects the fixes, passes them
// to the GPS module's map matcher and fires the three events on the worker thread.
//
// Modes: 0 stopped, 1 the serial receiver after its start command, 2 replay from a file or
// handle, 3 pushed sentence text, 4 the device's own receiver read through the replay source.
// Mode switches, stop and the destructor are serialised with the start command's thread:
// a switch waits until a previous mode 1 switch has completed on that thread.

#include "framework/core/ConnectionList.h"
#include "framework/core/CountedCriticalSection.h"
#include "framework/core/EventPublisher.h"
#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "framework/core/WorkerThread.h"
#include "navlib/records/GPSPosition.h"
#include "navlib/records/RouteResult.h"
#include "platform/kernel/Kernel.h"
#include "positioning/ComPortDetection.h"
#include "positioning/FeedSource.h"
#include "positioning/FixQueue.h"
#include "positioning/FixWorker.h"
#include "positioning/GPSReceiverSettings.h"
#include "positioning/GpsModule.h"
#include "positioning/MatchLog.h"
#include "positioning/MatchedData.h"
#include "positioning/ReceiverStatus.h"
#include "positioning/ReplaySource.h"
#include "positioning/SerialGpsInput.h"
#include "positioning/SerialSource.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class RoadObjectSource;
class RoutingGraph;

class GpsReceiver {
public:
    // Result codes of the operations (getLastResult).
    static constexpr std::int32_t kSuccess = 0;
    static constexpr std::int32_t kNoReceiverFound = 6;
    static constexpr std::int32_t kNoSourceForMode = 12;
    static constexpr std::int32_t kPausedInModeZero = 13;
    static constexpr std::int32_t kNoSettings = 14;
    static constexpr std::int32_t kNoMatchLogName = 22;
    static constexpr std::int32_t kNoRawLogName = 23;
    static constexpr std::int32_t kStartPortFailed = 24;
    static constexpr std::int32_t kDefaultConfigPath = 100;
    // How long a mode 1 switch waits for the start command to complete (ms).
    static constexpr DWORD kStartCommandWait = 2000;

    // `roads` (may be null: no matching) must outlive the receiver. An empty configuration
    // path loads "DUZED.ini" from the program folder.
    GpsReceiver(RoadObjectSource* roads, const std::wstring& configPath);
    virtual ~GpsReceiver();
    GpsReceiver(const GpsReceiver&) = delete;
    GpsReceiver& operator=(const GpsReceiver&) = delete;

    virtual std::int32_t setMode(std::int32_t mode);
    virtual std::int32_t getMode();
    virtual void getPosition(GPSPosition& out);
    virtual std::int32_t setRoute(const RouteResult& result);
    // The routing engine's graph for the map matcher (null for none).
    virtual void setMatcherInterface(RoutingGraph* graph);
    virtual std::int32_t stop();
    // The match log in [Operation] MatcherLogDir: 22 when no file results.
    virtual std::int32_t setMatchLogFile(const std::wstring& name);
    virtual void clearMatchLogFile();
    // The active source's raw input log in [Operation] LogDir: 23 when no file results, 12
    // without an active source.
    virtual std::int32_t startRawLog(const std::wstring& name);
    virtual void stopRawLog();
    virtual std::int32_t queryReserved() { return 0; }
    virtual std::int32_t getInputSentence(std::int32_t index, std::wstring& out);
    virtual std::int32_t getInputCount();
    virtual std::int32_t feedSentence(const std::wstring& text);
    virtual std::int32_t queryAvailable() { return 1; }
    // Looks for the receiver among the ports at the baud rates: 0 with the port and baud
    // rate stored in the configuration, 6 when none answered (or stop cancelled it).
    virtual std::int32_t detectPort(IProgressListener* listener, std::int32_t portCount,
                                    const std::int32_t* ports, std::int32_t baudCount,
                                    const std::int32_t* baudRates);
    virtual std::int32_t setReplayHandle(HANDLE file);
    virtual std::int32_t openReplayFile(const std::wstring& path);
    virtual std::int32_t seekReplay(LONG offset);
    virtual std::int32_t tellReplay();
    virtual std::int32_t setPaused(std::uint8_t paused);
    virtual std::int32_t setReplayRate(float rate);
    virtual float getReplayRate();
    virtual void getSettings(GPSReceiverSettingsPtr& out);
    virtual std::int32_t getLastResult() { return lastResult_.load(); }
    virtual void getFeedSource(FeedSourcePtr& out);
    virtual bool releaseFeedSource();
    virtual std::int32_t configureFeedSource(const wchar_t* configPath, const std::wstring& type);

    MatchLog& matchLog() { return matchLog_; }
    GpsModule* module() { return gpsModule_.get(); }
    // For observers on other threads than the one switching modes.
    bool WorkerRunning() const { return workerRunning_.load(); }
    bool HasSerialSource();
    bool HasReplaySource();
    bool HasFeedSource();

    vexo::ConnectionList& GetConnectionList() { return connections_; }

    // Fired on the fix worker thread; the pointers are valid during the call.
    vexo::EventPublisher<const GPSPosition*> positionEvent;
    vexo::EventPublisher<const MatchedData*> matchEvent;
    vexo::EventPublisher<ReceiverValue> statusEvent;

private:
    enum class SourceKind { Serial, Replay, Feed };

    static DWORD FixWorkerMain(LPVOID parameter);
    static DWORD StartCommandMain(LPVOID parameter);
    void RunFixWorker();
    void ProcessBatch(std::list<GPSFix>& batch);

    const std::wstring& sourcePath();
    bool createSource(SourceKind kind, bool useDevice = false);
    void pushMatcherSetting();
    void startWorker();
    void stopWorker();
    std::int32_t sendStartCommand();
    void onStartCommandResult(bool written);
    void closeStartPort();
    void waitForLauncher();
    // Detaches and drops one source without falling back.
    void dropSource(SourceKind kind);
    // Drops the replay (or feed) source and falls back to the serial source.
    bool releaseWithFallback(SourceKind kind);
    GpsSource* activeSource();
    void closeMatchLog();

    vexo::ConnectionList connections_;
    // Guards the three source pointers against the fix worker, which writes the match
    // log line from the active source.
    CountedCriticalSection sourceLock_;
    SerialSourcePtr serialSource_;
    ReplaySourcePtr replaySource_;
    FeedSourcePtr feedSource_;
    FixQueue fixQueue_;
    GPSReceiverSettingsPtr settings_;
    GpsModulePtr gpsModule_;
    WorkerThread fixWorker_;
    std::atomic<bool> workerRunning_ = false;
    FixWorker correction_;
    std::atomic<std::int32_t> predictionAlgo_ = 1;
    std::atomic<std::uint8_t> predictionActive_ = 0;
    std::atomic<std::uint8_t> startCommandDone_ = 0;
    std::atomic<std::uint8_t> startPortOpen_ = 0;
    std::atomic<float> predictionDelay_ = 0.0f;
    double predictionOffsetLon_ = 0.0; // fix worker only
    double predictionOffsetLat_ = 0.0;
    std::wstring configPath_;
    MatchLog matchLog_;
    ComPortDetection autoDetect_;
    std::atomic<std::int32_t> mode_ = 0;
    std::atomic<std::int32_t> lastResult_ = 0;
    HANDLE modeSwitched_;
    SerialGpsInput startCommandWriter_;
    HANDLE launcherIdle_;
    WorkerThread launcher_;
};

using GpsReceiverPtr = vexo::RefCntPtr<GpsReceiver, vexo::MTModel>;

// Empty when the receiver cannot be allocated.
GpsReceiverPtr CreateGpsReceiver(RoadObjectSource* roads);
GpsReceiverPtr CreateGpsReceiverEx(RoadObjectSource* roads, const std::wstring& configPath);
