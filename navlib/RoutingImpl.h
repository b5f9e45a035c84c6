#pragma once
// The routing manager: keeps the route calculation settings, calculates routes to a route
// manager's targets leg by leg through the routing engine or as the active navigation route
// through the onboard server, keeps the navigation state and the driver's blocked sections,
// speaks the server's advices, detects arrivals, keeps the signpost and speed-limit records
// the views show, and replays a calculated route as a simulated drive.
//
// The operations run on the user interface thread; the server's event handlers on its worker
// thread. The threads the manager starts (stopping navigation, arrival events, repeating an
// advice) are joined before it goes.

#include "framework/core/ConnectionList.h"
#include "framework/core/CountedCriticalSection.h"
#include "framework/core/EventPublisher.h"
#include "guidance/AdviceSentence.h"
#include "guidance/IAdvice.h"
#include "navlib/IGPSManager.h"
#include "navlib/IProgressCallback.h"
#include "navlib/IRouteManager.h"
#include "navlib/SoundPlayer.h"
#include "navlib/records/AdviceDistanceInfo.h"
#include "navlib/records/AdviceInfo.h"
#include "navlib/records/BlockedRoad.h"
#include "navlib/records/RouteCalculationParameters.h"
#include "navlib/records/RouteDescriptionItem.h"
#include "navlib/records/RoutingFactors.h"
#include "navlib/records/RoutingOptions.h"
#include "onboardserver/IOnboardServer.h"
#include "onboardserver/geometry/Item16.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

class TMCManagerImpl;

class RoutingImpl {
public:
    using GPSManagerPtr = std::shared_ptr<IGPSManager>;

    static constexpr const wchar_t* kSimulationFile = L"SimTemp.gps";
    static constexpr const wchar_t* kAdvisorConfiguration = L"\\ConfigFiles\\Advisor.SFS";
    static constexpr float kMilesPerKilometre = 0.621371f;

    // The program folder holds the simulation file and the advisor configuration.
    explicit RoutingImpl(std::wstring programFolder);
    virtual ~RoutingImpl();
    RoutingImpl(const RoutingImpl&) = delete;
    RoutingImpl& operator=(const RoutingImpl&) = delete;

    // Wiring, by the facade: the server (its routing engine and events), the voice, the GPS
    // manager and the guidance settings. disconnect undoes the server's subscriptions.
    void setServer(const OnboardServerPtr& server);
    void setSoundPlayer(const SoundPlayerPtr& player) { soundPlayer_ = player; }
    void setGPSManager(const GPSManagerPtr& gps) { gpsManager_ = gps; }
    // The traffic manager: its route checks pause while a navigation route is calculated.
    void setTMCManager(const vexo::RefCntPtr<TMCManagerImpl, vexo::MTModel>& manager);
    void setGuidance(std::int32_t language, std::int32_t mode, std::uint8_t beep);
    void disconnect();

    // Settings.
    virtual void setRoutingMode(std::int32_t mode);
    virtual std::int32_t getRoutingMode() { return routingMode_; }
    virtual void setRoutingOptions(const RoutingOptions& options);
    virtual void getRoutingOptions(RoutingOptions& out);
    virtual void setRoutingParameters(const RoutingFactors& factors);
    virtual void getRoutingParameters(RoutingFactors& out);
    virtual void setRoutingParameter(std::int32_t index, float value);
    virtual float getRoutingParameter(std::int32_t index);
    virtual bool getParametersChanged() { return parametersChanged_ != 0; }

    // Route requests; the answer is a route result code (8 calculated). failedTarget names
    // the target a failing code is charged to.
    virtual std::int32_t startNavigation(const RouteManagerPtr& routeManager,
                                         IRouteTarget*& failedTarget, IProgressCallback* progress,
                                         std::uint8_t flag);
    virtual std::int32_t calculateRoute(const RouteManagerPtr& routeManager,
                                        IRouteTarget*& failedTarget, IProgressCallback* progress);
    virtual bool startSimulation(const RouteManagerPtr& routeManager, std::int32_t maximumLength,
                                 IProgressCallback* progress, bool stopWithNavigation);
    virtual void getRouteDescription(const RouteManagerPtr& routeManager,
                                     std::list<RouteDescriptionItem>& out);
    virtual void getCurrentRouteDescription(std::list<RouteDescriptionItem>& out);
    // Blocks the elements strictly between the two items' advices.
    virtual void blockRouteSection(const RouteDescriptionItem& from,
                                   const RouteDescriptionItem& to);
    virtual void clearBlockedSections();
    virtual bool isNavigating() { return navigating_.load(); }
    // Stops navigation on a worker thread and returns at once.
    virtual void stopNavigation();
    virtual void stopSpeaker();
    virtual void RequestAdvices();
    // Forgets the last sentence spoken (under the speaker lock), as the end of navigation
    // does; the next advice starts the list again.
    virtual void clearAdviceList();
    std::wstring getLastSentence();
    virtual void setSpeakerMute(bool mute);
    virtual bool isSpeakerMute();
    virtual void stopSimulation();

    // While navigating: a new route from the current position to the next target through
    // the server, which reports it with its new-route event. Asked for by the traffic
    // manager when a message lies on the route.
    void rerouteFromPosition(IProgressCallback* progress);
    bool isSimulating() const { return simulating_.load(); }
    void resetRoute();
    // Waits for the threads the manager started to end.
    void joinThreads();
    const std::vector<Item16>& blockedSections() const { return blockedSections_; }
    // While navigating: blocks the elements of the route ahead of the matched position over
    // the distance (the element under the car stays open; the one reaching past the distance
    // is blocked whole), replacing the block set before, and with recalculate has the route
    // calculated anew around them; answers the blocked roads. A distance of 0 or less lifts
    // the block and answers none; without navigation nothing is blocked. The block is the
    // driver's own override: a traffic message's on the same roads stays when it is lifted.
    virtual std::vector<BlockedRoad> blockRoadAhead(std::int32_t distance,
                                                    IProgressCallback* progress, bool recalculate);
    const std::vector<Item16>& blockedRoadAhead() const { return roadAhead_; }

    // The server's events.
    void OnNewAdvice(AdvicePtr advice);
    void OnNewPosition(const GPSPosition* position);
    void OnNewRoute(const RouteResult* result);
    void OnRecalculationStarted(Onboard::IOnboardServer::RecalculationStart start);
    void OnRecalculationFinished();
    vexo::ConnectionList& GetConnectionList() { return connections_; }

    vexo::EventPublisher<void> settingsChanged;
    vexo::EventPublisher<const AdviceInfo*> signpostChanged;
    vexo::EventPublisher<const AdviceDistanceInfo*> speedLimitChanged;
    vexo::EventPublisher<bool> navigationStateChanged;
    vexo::EventPublisher<AdviceSentencePtr> adviceSentence;
    vexo::EventPublisher<void> targetReached;
    vexo::EventPublisher<void> destinationReached;
    vexo::EventPublisher<std::uint32_t> recalculationStarted;
    vexo::EventPublisher<void> recalculationFinished;
    vexo::EventPublisher<void> routeCalculated;

private:
    enum class Job { Stop, TargetReached, DestinationReached, RequestAdvices };
    struct ThreadStart;
    static DWORD WINAPI ThreadMain(LPVOID parameter);
    void startThread(Job job);
    void runJob(Job job);
    void privateRequestAdvices();
    RoutePointPtr makeRoutePoint(IRouteTarget* target);
    void enterSpeaker(const wchar_t* who);
    void leaveSpeaker() { speakerLock_.Leave(); }
    bool say(const std::wstring& text);
    AdviceInfo singleSignpost(const AdviceSentencePtr& sentence);
    AdviceInfo pairSignpost(const AdvicePtr& advice, const AdviceSentencePtr& sentence);
    void buildRoadClass(AdviceInfo& record, const AdviceSentencePtr& sentence);
    AdviceDistanceInfo buildSpeedLimit(const GPSPosition& position);
    // The map object of the cursor's element (-1 none), and a map object by its id.
    std::int32_t objectOf(RoutePtr& cursor);
    MapObjectPtr mapObject(std::int32_t id);

    std::wstring programFolder_;
    OnboardServerPtr server_;
    RoutingEnginePtr routingEngine_;
    SoundPlayerPtr soundPlayer_;
    GPSManagerPtr gpsManager_;
    vexo::RefCntPtr<TMCManagerImpl, vexo::MTModel> tmcManager_;
    std::atomic<bool> navigating_{false};
    std::atomic<bool> simulating_{false};
    std::atomic<bool> arrivalHandled_{false};
    std::atomic<bool> stopSimulationWithNavigation_{true};
    std::wstring lastSentence_;
    CountedCriticalSection speakerLock_;
    RouteCalculationParameters parameters_;
    std::int32_t routingMode_ = 2;
    RouteManagerPtr navigatedRoute_;
    CountedCriticalSection navigatedLock_; // guards navigatedRoute_ across threads
    std::vector<Item16> blockedSections_;
    std::vector<Item16> roadAhead_; // the block blockRoadAhead set
    std::int32_t adviceLanguage_ = 0;
    std::int32_t adviceMode_ = 0;
    std::uint8_t beepBeforeWarnings_ = 0;
    std::uint8_t parametersChanged_ = 0;
    AdviceInfo signpost_;
    AdviceDistanceInfo speedLimit_;
    std::int32_t savedVolume_ = -1;
    std::uint8_t muted_ = 0;
    CountedCriticalSection threadsLock_;
    std::vector<HANDLE> threads_;
    bool closing_ = false;
    vexo::ConnectionList connections_;
};

using RoutingImplPtr = vexo::RefCntPtr<RoutingImpl, vexo::MTModel>;
