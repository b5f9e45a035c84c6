#pragma once
// The library's face of traffic messages. It keeps the table of current messages up to date
// from the server's message store, reports a receiver status and the tuned station, controls
// the tuner of the receiver device, replays recorded RDS data, remembers the last frequency
// and PI code in the settings file, and collects the messages the server reports on the
// route: 60 s after the last report it sets their states, announces them and fires them as
// route notices.
//
// Store, data source, receiver and server events arrive on the threads that fire them; the
// route timer runs on the timer queue's thread. The route lock guards the route ids and the
// pending notices; the notices are fired after it is released, so a listener may call back
// into the manager. The timer is armed outside the route lock, since arming waits for a
// running route timer, which needs that lock. The state lock guards the status record, the
// station and the tuner members, which the user interface and the event threads share; events
// are fired and the data source is called after it is released.

#include "framework/core/ConnectionList.h"
#include "framework/core/CountedCriticalSection.h"
#include "framework/core/EventPublisher.h"
#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "framework/core/TimerQueue.h"
#include "navlib/GNSDevice.h"
#include "navlib/IProgressCallback.h"
#include "navlib/RoutingImpl.h"
#include "navlib/SoundPlayer.h"
#include "navlib/records/TMCStatus.h"
#include "onboardserver/IOnboardServer.h"
#include "traffic/RDSDataSource.h"
#include "traffic/TMCMessage.h"
#include "traffic/TMCMessageStore.h"
#include "traffic/TMCMessageTable.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <set>
#include <string>
#include <vector>

struct TMCStationInfo {
    std::uint32_t frequency = 0; // 0.1 MHz
    std::uint32_t rdsHealth = 0;
    const wchar_t* name = nullptr;
    std::uint8_t tuned = 0; // a station with a name was reported
};

class TMCManagerImpl {
public:
    static constexpr DWORD kRouteQuietMs = 60000;
    static constexpr std::uint32_t kDefaultFrequency = 876;
    static constexpr std::int32_t kDefaultPiCode = -1;
    static constexpr const wchar_t* kSection = L"TMC";
    static constexpr const wchar_t* kSimulationFile = L"\\SIMULATE.RDS";

    explicit TMCManagerImpl(const std::wstring& settingsFile);
    virtual ~TMCManagerImpl();
    TMCManagerImpl(const TMCManagerImpl&) = delete;
    TMCManagerImpl& operator=(const TMCManagerImpl&) = delete;

    virtual const std::vector<TMCMessage>* getMessageList();
    // Stores the mode; passed to the server only while navigating.
    virtual bool setTMCMode(std::uint32_t mode);
    virtual std::uint32_t getTMCMode() { return mode_.load(); }
    virtual std::int32_t acceptMessage(std::uint32_t id);
    virtual std::int32_t removeMessage(std::uint32_t id);
    // The map view's answer to route notices the driver wants avoided: while navigating,
    // announces the collision and has the routing manager calculate a new route from the
    // current position.
    virtual void checkRouteCollision(IProgressCallback* progress);
    virtual void getStatus(TMCStatus& out);
    virtual void getStationInfo(std::uint32_t& frequency, std::uint32_t& rdsHealth,
                                std::wstring& name, std::int32_t& piCode);
    virtual DWORD ControlTuner(DWORD command, std::uint8_t parameter, DWORD value);
    // A path ending in "RDS" (any case) is copied to the documents folder's SIMULATE.RDS
    // and played through the receiver on port 0; any other is replayed by the data source.
    // A path shorter than 3 characters is refused (false).
    virtual bool simulateRDS(const std::wstring& path);
    virtual std::int32_t getComPort();
    virtual bool isRDSSimulation() { return simulation_.load() != 0; }
    virtual void feedRDSData(DWORD first, DWORD second);
    virtual void setRDSLogMask(DWORD mask);
    virtual bool testRDSLogMask(DWORD bits);
    virtual void openReceiver(std::uint16_t port, bool portFlag, std::uint8_t timerFlag,
                              const wchar_t* prefix);

    void setServer(const OnboardServerPtr& server);
    void setSoundPlayer(const SoundPlayerPtr& player) { soundPlayer_ = player; }
    // The routing manager: collisions are collected only with one set, and passed on while it
    // navigates; its navigation ending resets the marked messages. Kept until detach.
    void setRouting(const RoutingImplPtr& routing);
    // The advice flag (the facade's), asked when collisions are announced.
    void setAdviceFlagQuery(std::function<bool()> flag) { adviceFlag_ = std::move(flag); }
    void closeReceiver();
    void suspendRouteCheck();
    void resumeRouteCheck();
    void OnNavigationState(bool navigating);
    void detach();
    void FireStatus(std::uint32_t status);
    void InitTuner();

    vexo::EventPublisher<TMCStatus> statusEvent;
    vexo::EventPublisher<TMCStationInfo> stationEvent;
    vexo::EventPublisher<const std::list<TMCRouteNotice>*> routeMessagesEvent;

    // For tests on virtual time: the route timer's queue (its callbacks run the route timer).
    vexo::TimerQueue<TMCManagerImpl>& timerQueue() { return timerQueue_; }
    std::int32_t routeTimerId();

    vexo::ConnectionList& GetConnectionList() { return connections_; }

    // Manual-reset, signalled when the manager shuts down (detach): a listener that waits on
    // the manager's thread, for the driver say, stops waiting so that the thread can end.
    HANDLE shutdownEvent() const { return shutdown_.handle; }

private:
    struct OwnedEvent {
        HANDLE handle = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        ~OwnedEvent() {
            if (handle != nullptr)
                CloseHandle(handle);
        }
    };
    // First of the members, so that it outlives the timer thread the queue ends.
    OwnedEvent shutdown_;
    void OnSourceStatus(DWORD value);
    void OnSourceHealth(DWORD value);
    void OnMessageAdded(const DecodedTMCMessage* message);
    void OnMessageReplaced(std::pair<const DecodedTMCMessage*, const DecodedTMCMessage*> pair);
    void OnMessageRemoved(const DecodedTMCMessage* message);
    void OnTunerState(bool ready);
    void OnStation(GNSDevice::StationInfo station);
    void OnFrequency(DWORD frequency);
    void OnRouteCollision(std::uint32_t id);
    void OnCollisionRemoved(std::uint32_t id);
    void OnRouteTimer(BYTE);
    // Arms the route timer or restarts it at the quiet period. Never under the route lock:
    // the queue waits for a running route timer, which takes that lock.
    void ArmRouteTimer();
    // Arms the timer from a thread of its own once the running timer callback returned (the
    // queue cannot be armed from its own callback).
    static DWORD RearmMain(LPVOID self);
    void JoinRearm();
    void Announce(const wchar_t* token);
    bool IsNavigating() { return routing_ && routing_->isNavigating(); }
    void FireStation(std::uint8_t tuned);

    vexo::ConnectionList connections_;
    CountedCriticalSection stateLock_; // the status record and the members down to stationName_
    TMCStatus status_;
    std::uint32_t frequency_ = kDefaultFrequency;
    std::uint32_t rdsHealth_ = 0;
    std::int32_t piCode_ = kDefaultPiCode;
    std::wstring stationName_;
    RoutingImplPtr routing_;
    std::function<bool()> adviceFlag_;
    SoundPlayerPtr soundPlayer_;
    OnboardServerPtr server_;
    TMCMessageStorePtr store_;
    RDSDataSourcePtr source_;
    GNSDevice::Pointer receiver_;
    TMCMessageTable table_;
    std::atomic<std::uint8_t> simulation_{0};
    std::atomic<std::uint32_t> mode_{0};
    vexo::TimerQueue<TMCManagerImpl> timerQueue_;
    CountedCriticalSection armLock_; // serialises the arming of the timer queue
    std::atomic<std::int32_t> routeTimerId_{-1};
    std::atomic<DWORD> timerThread_{0}; // the thread running the route timer, while it runs
    bool rearmPending_ = false;         // on the timer's thread only
    HANDLE rearmThread_ = nullptr;
    CountedCriticalSection routeLock_;
    std::vector<TMCMessage> pendingNotices_;
    std::set<std::uint32_t> routeIds_;
    std::list<TMCRouteNotice> routeNotices_;
    std::wstring settingsFile_;
    // The tuner members, under the state lock.
    DWORD lastTunerCommand_ = 48;
    std::uint8_t lastTunerParameter_ = 1;
    std::uint8_t m_bControlTuner = 0;
    std::uint8_t m_bInitialControlTuner = 1;
};

using TMCManagerPtr = vexo::RefCntPtr<TMCManagerImpl, vexo::MTModel>;
