/*
 * Turns events of the server, message store, data source and receiver into table updates and the
 * manager's own status, station and route events. setServer has to come first, since opening the
 * receiver and tuning do nothing without a data source. Store and receiver events end in
 * FireStatus or FireStation, which copy the shared state under the state lock and emit after
 * leaving it. Tuner commands given while the status is 0 are recorded and replayed by InitTuner
 * once a nonzero status is fired. Route reports gather in routeIds_ and pendingNotices_ until
 * OnRouteTimer empties both, and detach undoes the connections and saves the station.
 */
#include "navlib/TMCManagerImpl.h"

#include "framework/config/CProfileManager.h"
#include "navlib/detail/DeviceRdsReceiver.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <memory>

namespace {

// The GPS receiver's input mode reading the receiver device.
constexpr std::int32_t kDeviceMode = 4;
constexpr DWORD kBuiltInBaud = 38400;

// Holds a section for the length of a scope, so that early returns such as the one in
// OnCollisionRemoved also leave it. Copying is deleted because a copy would leave the section a
// second time.
class Held {
public:
    explicit Held(CountedCriticalSection& section) : section_(section) { section_.Enter(); }
    ~Held() { section_.Leave(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

private:
    CountedCriticalSection& section_;
};

// Works on its own copy, one character at a time, so the length stays the same. simulateRDS
// compares paths through it without regard to case.
std::wstring Upper(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); });
    return text;
}

} // namespace

// The defaults from the class stay in force when the settings file cannot be opened, and each also
// stands in for a missing entry. No lock is taken, since no other thread knows the object yet.
TMCManagerImpl::TMCManagerImpl(const std::wstring& settingsFile) : settingsFile_(settingsFile) {
    CProfileManager::Pointer profiles = CProfileManager::GetInstance();
    if (profiles && profiles->OpenFile(settingsFile_, true)) {
        frequency_ = static_cast<std::uint32_t>(profiles->ReadInt(
            settingsFile_, kSection, L"LastKnownFreq", static_cast<int>(kDefaultFrequency)));
        piCode_ = profiles->ReadInt(settingsFile_, kSection, L"LastKnownPiCode", kDefaultPiCode);
        profiles->CloseFile(settingsFile_);
    }
}

// detach signals the shutdown event first, so a listener waiting on it lets go. The re-arm thread
// works on this object and therefore has to end before the members are destroyed.
TMCManagerImpl::~TMCManagerImpl() {
    detach();
    JoinRearm();
}

// Waits without a time limit for the last re-arm thread. The handle is set to null after closing,
// so a further call does nothing.
void TMCManagerImpl::JoinRearm() {
    if (rearmThread_ != nullptr) {
        WaitForSingleObject(rearmThread_, INFINITE);
        CloseHandle(rearmThread_);
        rearmThread_ = nullptr;
    }
}

std::int32_t TMCManagerImpl::routeTimerId() {
    return routeTimerId_.load();
}

// Runs on a thread whose id differs from timerThread_, so ArmRouteTimer goes on to the queue here
// instead of merely noting the request again.
DWORD TMCManagerImpl::RearmMain(LPVOID self) {
    static_cast<TMCManagerImpl*>(self)->ArmRouteTimer();
    return 0;
}

void TMCManagerImpl::setServer(const OnboardServerPtr& server) {
    server_ = server;
    if (!server_)
        return;
    server_->GetTMCMessageStore(store_);
    server_->GetTMCDataSource(source_);
    GNSDevice::getInstance(receiver_);
    if (!source_ || !store_ || !receiver_)
        return;
    // The factory captures its own copy of the device pointer rather than this, so it does not
    // depend on receiver_, which detach releases.
    GNSDevice::Pointer device = receiver_;
    source_->SetReceiverFactory([device]() -> std::unique_ptr<IRdsReceiver> {
        return std::make_unique<DeviceRdsReceiver>(device);
    });
    source_->StatusEvent().connect(this, &TMCManagerImpl::OnSourceStatus);
    source_->HealthEvent().connect(this, &TMCManagerImpl::OnSourceHealth);
    store_->MessageAdded().connect(this, &TMCManagerImpl::OnMessageAdded);
    store_->MessageReplaced().connect(this, &TMCManagerImpl::OnMessageReplaced);
    store_->MessageRemoved().connect(this, &TMCManagerImpl::OnMessageRemoved);
    receiver_->tunerStateEvent.connect(this, &TMCManagerImpl::OnTunerState);
    receiver_->stationEvent.connect(this, &TMCManagerImpl::OnStation);
    receiver_->frequencyEvent.connect(this, &TMCManagerImpl::OnFrequency);
    server_->routeCollisionEvent.connect(this, &TMCManagerImpl::OnRouteCollision);
    server_->collisionRemovedEvent.connect(this, &TMCManagerImpl::OnCollisionRemoved);
}

// The old routing manager is disconnected before it is replaced, so its state changes no longer
// reset the marks of the table. Null is allowed and ends the collecting of collisions.
void TMCManagerImpl::setRouting(const RoutingImplPtr& routing) {
    if (routing_)
        routing_->navigationStateChanged.disconnect(this);
    routing_ = routing;
    if (routing_)
        routing_->navigationStateChanged.connect(this, &TMCManagerImpl::OnNavigationState);
}

// Events are disconnected before the pointers are released, because disconnecting needs them. A
// second call, such as the destructor's after an explicit detach, finds null pointers and an empty
// file name and just signals the event again.
void TMCManagerImpl::detach() {
    SetEvent(shutdown_.handle);
    if (source_) {
        source_->StatusEvent().disconnect(this);
        source_->HealthEvent().disconnect(this);
    }
    if (store_) {
        store_->MessageAdded().disconnect(this);
        store_->MessageReplaced().disconnect(this);
        store_->MessageRemoved().disconnect(this);
    }
    if (receiver_) {
        receiver_->tunerStateEvent.disconnect(this);
        receiver_->stationEvent.disconnect(this);
        receiver_->frequencyEvent.disconnect(this);
    }
    if (server_) {
        server_->routeCollisionEvent.disconnect(this);
        server_->collisionRemovedEvent.disconnect(this);
    }
    if (routing_)
        routing_->navigationStateChanged.disconnect(this);
    if (!settingsFile_.empty()) {
        std::uint32_t frequency = 0;
        std::int32_t piCode = 0;
        {
            // Both values are copied under the lock, so that the file is written without holding
            // up the event threads.
            Held held(stateLock_);
            frequency = frequency_;
            piCode = piCode_;
        }
        CProfileManager::Pointer profiles = CProfileManager::GetInstance();
        if (profiles && profiles->OpenFile(settingsFile_, true)) {
            profiles->WriteInt(settingsFile_, kSection, L"LastKnownFreq",
                               static_cast<int>(frequency));
            profiles->WriteInt(settingsFile_, kSection, L"LastKnownPiCode", piCode);
            profiles->CloseFile(settingsFile_);
        }
        // The empty name marks the station as dealt with, so a later detach does not write again.
        settingsFile_.clear();
    }
    routing_.release();
    store_.release();
    source_.release();
    soundPlayer_.release();
    receiver_.release();
    server_.release();
}

const std::vector<TMCMessage>* TMCManagerImpl::getMessageList() {
    return table_.getMessages();
}

// False does not mean that the mode was refused: it is also the answer when no navigation runs.
// The mode is stored either way, and resumeRouteCheck can pass it on later.
bool TMCManagerImpl::setTMCMode(std::uint32_t mode) {
    mode_ = mode;
    table_.SetMode(mode);
    if (server_ && IsNavigating())
        return server_->SetTMCRouteMode(static_cast<std::int32_t>(mode)) != 0;
    return false;
}

// The table is changed even without a server; the answer is then 0. removeMessage works the same
// way with state 1.
std::int32_t TMCManagerImpl::acceptMessage(std::uint32_t id) {
    table_.setMessageState(id, 0, 0);
    return server_ ? server_->QueryTMCRouteState(id) : 0;
}

std::int32_t TMCManagerImpl::removeMessage(std::uint32_t id) {
    table_.setMessageState(id, 1, 0);
    return server_ ? server_->ForwardTMCRequest(id) : 0;
}

void TMCManagerImpl::checkRouteCollision(IProgressCallback* progress) {
    if (!IsNavigating())
        return;
    Announce(L"[TrafficJamCollideWithRoute]");
    routing_->rerouteFromPosition(progress);
}

void TMCManagerImpl::getStatus(TMCStatus& out) {
    Held held(stateLock_);
    out = status_;
}

void TMCManagerImpl::getStationInfo(std::uint32_t& frequency, std::uint32_t& rdsHealth,
                                    std::wstring& name, std::int32_t& piCode) {
    Held held(stateLock_);
    frequency = frequency_;
    rdsHealth = rdsHealth_;
    name = stationName_;
    piCode = piCode_;
}

// Emits only when the status or the message count differs from the last record. With status 2 and
// 5 messages, a sixth message fires again, while a replacement that leaves the count at 5 fires
// nothing. The replay of tuner commands is decided separately, so it also happens when nothing
// changed.
void TMCManagerImpl::FireStatus(std::uint32_t status) {
    const auto count = static_cast<std::uint32_t>(table_.GetCount());
    bool changed = false;
    bool initTuner = false;
    TMCStatus record;
    {
        Held held(stateLock_);
        if (status != status_.status || count != status_.messageCount) {
            status_.status = status;
            status_.messageCount = count;
            record = status_;
            changed = true;
        }
        // The flag is cleared under the lock, so that of two threads firing a nonzero status just
        // one starts the replay.
        if (m_bControlTuner != 0 && status != 0) {
            m_bControlTuner = 0;
            initTuner = true;
        }
    }
    if (changed)
        statusEvent.emit(record);
    if (initTuner) {
        OutputDebugStringW(L"FireStatus -> InitTuner()\n");
        InitTuner();
    }
}

// Returns the data source's answer when the command is sent directly, and 0 when it is recorded or
// goes through InitTuner. Example: command 1 with value 1017 at status 0 stores the frequency and
// sets m_bControlTuner; the next FireStatus(1) runs InitTuner, which sends 1017 and then repeats
// the command, now on the direct path.
DWORD TMCManagerImpl::ControlTuner(DWORD command, std::uint8_t parameter, DWORD value) {
    if (!source_)
        return 0;
    // The status and the two flags are read and written in one step, so that a status
    // fired on another thread meanwhile either sees the command recorded or is seen by it.
    enum class Step { kSend, kInitialTuning, kRecordOnly } step;
    {
        Held held(stateLock_);
        lastTunerCommand_ = command;
        lastTunerParameter_ = parameter;
        if (command == 80)
            piCode_ = static_cast<std::int32_t>(value);
        else if (command == 1)
            frequency_ = value;
        if (status_.status != 0 && m_bInitialControlTuner == 0) {
            step = Step::kSend;
        } else if (status_.status != 0) {
            step = Step::kInitialTuning;
            // Has to be cleared before InitTuner runs, because InitTuner calls ControlTuner again;
            // with the flag still set the two would call each other without end.
            m_bInitialControlTuner = 0;
        } else {
            step = Step::kRecordOnly;
            m_bControlTuner = 1;
            m_bInitialControlTuner = 0;
        }
    }
    switch (step) {
    case Step::kSend:
        OutputDebugStringW(L"ControlTuner -> default\n");
        return source_->sendCommand(command, parameter, value);
    case Step::kInitialTuning:
        OutputDebugStringW(L"ControlTuner -> m_bInitialControlTuner\n");
        InitTuner();
        return 0;
    case Step::kRecordOnly:
        OutputDebugStringW(L"ControlTuner -> m_bControlTuner\n");
        return 0;
    }
    return 0;
}

// Sends the stored frequency, then repeats the last recorded command. Commands 48 and 49 are
// replaced by 81 once the initial flag is cleared. If it is still set, 48 goes to ControlTuner
// unchanged, which clears the flag and calls back here, and that inner run sends 81.
void TMCManagerImpl::InitTuner() {
    OutputDebugStringW(L"InitTuner()\n");
    if (!source_)
        return;
    std::uint32_t frequency = 0;
    DWORD command = 0;
    std::uint8_t parameter = 0;
    std::int32_t piCode = 0;
    {
        Held held(stateLock_);
        frequency = frequency_;
        command = lastTunerCommand_;
        parameter = lastTunerParameter_;
        piCode = piCode_;
        if (m_bInitialControlTuner == 0 && (command == 48 || command == 49))
            command = 81;
    }
    // Goes straight to the data source, since ControlTuner would record command 1 over the last
    // command, which was copied above for the repeat.
    source_->sendCommand(1, 0, frequency);
    // The value of a command is not recorded as such but rebuilt from the state: the PI code for
    // command 80, the frequency for the others.
    ControlTuner(command, parameter, command == 80 ? static_cast<DWORD>(piCode) : frequency);
}

void TMCManagerImpl::openReceiver(std::uint16_t port, bool portFlag, std::uint8_t timerFlag,
                                  const wchar_t* prefix) {
    if (!receiver_ || !source_)
        return;
    // A receiver that is still open is closed first, which also fires status 0, so tuner commands
    // given from here on are recorded until a nonzero status arrives.
    closeReceiver();
    GpsReceiverPtr gps;
    if (server_)
        server_->GetGPSReceiver(gps);
    if (gps && gps->getMode() != kDeviceMode && timerFlag == 0)
        gps->setMode(kDeviceMode);
    std::uint32_t frequency = 0;
    {
        Held held(stateLock_);
        frequency = frequency_;
    }
    if (receiver_->open(port, kBuiltInBaud, portFlag, frequency, timerFlag != 0, prefix))
        simulation_ = port == 0 ? 1 : 0;
    else
        FireStatus(0);
    // setMode takes a DWORD that carries the bit pattern of a float: 1.0f becomes 0x3F800000,
    // where a plain cast would give 1.
    float one = 1.0f;
    DWORD bits = 0;
    std::memcpy(&bits, &one, sizeof bits);
    source_->setMode(bits);
    source_->openGNSDevice(1);
    OutputDebugStringW(L"GNS -> opened\n");
}

void TMCManagerImpl::closeReceiver() {
    if (receiver_ && source_) {
        receiver_->close();
        source_->openPort(-1);
    }
    FireStatus(0);
}

bool TMCManagerImpl::simulateRDS(const std::wstring& path) {
    // The length is tested before the ending is cut out, because size() - 3 would wrap around for
    // a shorter path.
    if (!source_ || path.size() < 3)
        return false;
    if (Upper(path.substr(path.size() - 3)) == L"RDS") {
        wchar_t documents[MAX_PATH] = {};
        if (!SHGetSpecialFolderPath(nullptr, documents, CSIDL_PERSONAL, TRUE))
            return false;
        // Both sides of the comparison are in upper case, so a path that already names the
        // simulation file in other letters is recognised and not copied onto itself.
        const std::wstring target = Upper(documents) + kSimulationFile;
        if (Upper(path) != target) {
            // The receiver may still be reading the previous simulation file, which the copy
            // overwrites, so it is closed first. If the copy fails, it stays closed.
            if (receiver_)
                receiver_->close();
            if (!CopyFileW(path.c_str(), target.c_str(), FALSE))
                return false;
        }
        openReceiver(0, false, 0, nullptr);
        simulation_ = 1;
        return true;
    }
    const bool replayed = source_->openReplayFile(path);
    simulation_ = 1;
    return replayed;
}

std::int32_t TMCManagerImpl::getComPort() {
    OutputDebugStringW(L"Not yet implemented!, TMCManagerImpl::getComPort()\n");
    return -1;
}

void TMCManagerImpl::feedRDSData(DWORD first, DWORD second) {
    if (source_)
        source_->queueData(first, second);
}

void TMCManagerImpl::setRDSLogMask(DWORD mask) {
    if (source_)
        source_->setLogMask(mask);
}

bool TMCManagerImpl::testRDSLogMask(DWORD bits) {
    return source_ && source_->testLogMask(bits);
}

// Sends mode 0 to the server but leaves mode_ alone, so that resumeRouteCheck can restore the
// chosen mode.
void TMCManagerImpl::suspendRouteCheck() {
    table_.resetMarkedMessages();
    if (server_)
        server_->SetTMCRouteMode(0);
}

void TMCManagerImpl::resumeRouteCheck() {
    if (server_ && IsNavigating())
        server_->SetTMCRouteMode(static_cast<std::int32_t>(mode_.load()));
}

void TMCManagerImpl::OnNavigationState(bool navigating) {
    if (!navigating)
        table_.resetMarkedMessages();
}

// Maps the source's value to the manager's status: 0 becomes 2, 1 and 5 become 1, and the rest, 3
// for instance, becomes 0. A nonzero result also releases a recorded tuner command.
void TMCManagerImpl::OnSourceStatus(DWORD value) {
    if (value == 0)
        FireStatus(2);
    else if (value == 1 || value == 5)
        FireStatus(1);
    else
        FireStatus(0);
}

void TMCManagerImpl::FireStation(std::uint8_t tuned) {
    TMCStationInfo info;
    std::wstring name;
    {
        Held held(stateLock_);
        info.frequency = frequency_;
        info.rdsHealth = rdsHealth_;
        name = stationName_;
    }
    // Points into the local string, so the name is valid only during the emit; a listener that
    // keeps it has to copy the text.
    info.name = name.c_str();
    info.tuned = tuned;
    stationEvent.emit(info);
}

void TMCManagerImpl::OnSourceHealth(DWORD value) {
    {
        Held held(stateLock_);
        rdsHealth_ = value;
    }
    FireStation(0);
}

void TMCManagerImpl::OnMessageAdded(const DecodedTMCMessage* message) {
    // The table comes first, because FireStatus reads the message count from it.
    table_.addOrUpdate(message);
    FireStatus(2);
}

void TMCManagerImpl::OnMessageReplaced(
    std::pair<const DecodedTMCMessage*, const DecodedTMCMessage*> pair) {
    table_.mergeMessage(pair.first, pair.second);
    FireStatus(2);
    if (pair.first == nullptr || pair.second == nullptr)
        return;
    // In mode 2 a waiting route id follows the replacement: if 12 is waiting and is replaced by
    // 15, the timer looks up 15. An id that is not waiting erases nothing, so its replacement is
    // not added either.
    Held held(routeLock_);
    if (mode_ == 2 && routeIds_.erase(pair.first->GetId()) != 0)
        routeIds_.insert(pair.second->GetId());
}

// A null message removes nothing and merely lets the status be checked again.
void TMCManagerImpl::OnMessageRemoved(const DecodedTMCMessage* message) {
    if (message != nullptr)
        table_.remove(message->GetId());
    FireStatus(2);
}

void TMCManagerImpl::OnTunerState(bool ready) {
    if (!ready) {
        {
            Held held(stateLock_);
            // Makes the next nonzero status run InitTuner, so a tuner that comes back gets its
            // frequency and last command again.
            m_bControlTuner = 1;
        }
        FireStatus(0);
    } else {
        FireStatus(1);
    }
}

void TMCManagerImpl::OnStation(GNSDevice::StationInfo station) {
    // The receiver is asked before the state lock is taken, so that no call into it runs under the
    // lock. Unless its TMC health is 2, the previous PI code stays, and detach saves that one.
    const bool piCodeKnown = receiver_ && receiver_->getTmcHealth() == 2;
    const bool healthKnown = static_cast<bool>(receiver_);
    const std::uint32_t health = healthKnown ? receiver_->getRdsHealth() : 0;
    {
        Held held(stateLock_);
        frequency_ = station.frequency;
        if (piCodeKnown)
            piCode_ = static_cast<std::int32_t>(station.stationCode);
        if (healthKnown)
            rdsHealth_ = health;
        stationName_ = station.name != nullptr ? station.name : L"";
    }
    FireStation(1);
}

void TMCManagerImpl::OnFrequency(DWORD frequency) {
    const bool healthKnown = static_cast<bool>(receiver_);
    const std::uint32_t health = healthKnown ? receiver_->getRdsHealth() : 0;
    {
        Held held(stateLock_);
        frequency_ = frequency;
        if (healthKnown)
            rdsHealth_ = health;
        // The name belonged to the station before the change of frequency. It stays empty until
        // OnStation reports a new one.
        stationName_.clear();
    }
    FireStation(0);
}

void TMCManagerImpl::ArmRouteTimer() {
    if (timerThread_.load() == GetCurrentThreadId()) {
        rearmPending_ = true; // a collision reported from within the route notices' handlers
        return;
    }
    // Without this lock two threads could both find no timer and each add one. A pending timer is
    // moved instead of doubled: reports at 0 s and 40 s give one run at 100 s. When rescheduling
    // fails, a new timer is added.
    Held held(armLock_);
    const std::int32_t id = routeTimerId_.load();
    if (id == -1 || !timerQueue_.reschedule(static_cast<DWORD>(id), kRouteQuietMs))
        routeTimerId_ = static_cast<std::int32_t>(
            timerQueue_.add(this, kRouteQuietMs, &TMCManagerImpl::OnRouteTimer, 0));
}

void TMCManagerImpl::OnRouteCollision(std::uint32_t id) {
    if (!routing_)
        return;
    {
        Held held(routeLock_);
        // A repeated report of the same id leaves the set unchanged but still restarts the quiet
        // period.
        routeIds_.insert(id);
    }
    ArmRouteTimer();
}

void TMCManagerImpl::OnCollisionRemoved(std::uint32_t id) {
    if (!routing_)
        return;
    {
        Held held(routeLock_);
        // The report is still waiting for the timer, so report and removal cancel out and no
        // notice arises. The timer is left running for whatever else has been collected.
        if (routeIds_.erase(id) != 0)
            return;
        if (table_.hasMessage(id)) {
            // A copy is kept, so the notice can still be fired if the message leaves the table
            // before the timer runs.
            const TMCMessage message = table_.findMessage(id);
            if ((mode_ == 2 && message.m_state == 0) || (mode_ == 1 && message.m_detour != 0))
                pendingNotices_.push_back(message);
        }
        if (pendingNotices_.empty())
            return;
    }
    ArmRouteTimer();
}

void TMCManagerImpl::Announce(const wchar_t* token) {
    if (!soundPlayer_)
        return;
    // Stops what is being spoken so that the announcement is not held up. With the advice flag on,
    // the text becomes "[Beep] [TMCOnRoute]", for example.
    soundPlayer_->stop();
    const bool beep = adviceFlag_ && adviceFlag_();
    soundPlayer_->say(std::wstring(beep ? L"[Beep] " : L"") + token);
}

void TMCManagerImpl::OnRouteTimer(BYTE) {
    // Lets ArmRouteTimer recognise calls made from within the handlers below; it then sets
    // rearmPending_ instead of arming the queue from its own callback.
    timerThread_ = GetCurrentThreadId();
    std::list<TMCRouteNotice> notices;
    bool announce = false;
    {
        Held held(routeLock_);
        // The timer has fired, so a collision reported from now on must add a new one instead of
        // rescheduling this id.
        routeTimerId_ = -1;
        routeNotices_.clear();
        table_.setStatesForIds(routeIds_, routeNotices_);
        for (const TMCMessage& pending : pendingNotices_)
            routeNotices_.push_back(TMCRouteNotice{pending, 1});
        // Decided before the ids are cleared. Removals alone, or another mode than 2, fire notices
        // without speech.
        announce = mode_ == 2 && !routeIds_.empty();
        // Listeners get a local copy, since routeNotices_ is guarded by the lock that is released
        // before the emit. The pointer they receive is valid only during the event.
        notices = routeNotices_;
        routeIds_.clear();
        pendingNotices_.clear();
    }
    // Fired outside the route lock: a listener that waits for the driver or calls back
    // into the manager cannot block the store's events.
    if (announce)
        Announce(L"[TMCOnRoute]");
    if (!notices.empty())
        routeMessagesEvent.emit(&notices);
    // Reset before the re-arm thread starts, so that the id stands for a running callback only.
    timerThread_ = 0;
    if (rearmPending_) {
        rearmPending_ = false;
        // Ends and closes the previous re-arm thread before its handle is overwritten.
        JoinRearm();
        rearmThread_ = CreateThread(nullptr, 0, &TMCManagerImpl::RearmMain, this, 0, nullptr);
    }
}
