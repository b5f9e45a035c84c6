/*
 * Chooses where position data comes from (serial port, built-in receiver, replay file or pushed
 * sentences) and turns each position into a status record for the program. Control runs from the
 * port settings through applyPortSettings to the receiver's mode and the TMC manager. Data comes
 * back as the server's position event, which OnNewPosition copies, grades and completes with map
 * names and slope before FireStatus passes it on. setServer must come first, because it supplies
 * the receiver, the map datasets and that event. The last position and the status record each have
 * their own lock, so the getters return whole copies.
 */
#include "navlib/GPSManagerImpl.h"

#include "framework/config/CProfileManager.h"
#include "framework/config/SerialPortList.h"
#include "framework/geo/GeoMath.h"
#include "mapdata/dataset/MapObject.h"
#include "navlib/GNSDevice.h"
#include "navlib/TMCManagerImpl.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "positioning/LogFileName.h"
#include "positioning/OperationSection.h"
#include "positioning/SerialPortSection.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <list>

namespace {

// The receiver's input modes.
constexpr std::int32_t kModeStopped = 0;
constexpr std::int32_t kModeSerial = 1;
constexpr std::int32_t kModeReplay = 2;
constexpr std::int32_t kModePushed = 3;

// Area kinds whose names the status record carries.
constexpr std::uint32_t kCityAreaKind = 2;
constexpr std::uint32_t kCountryAreaKind = 10;

// The search is case-sensitive, which is why the keyword lists spell out several variants. Empty
// keywords are skipped because an empty string is found in every text and would match each port.
bool ContainsAny(const std::vector<std::wstring>& keywords, const std::wstring& a,
                 const std::wstring& b) {
    for (const std::wstring& keyword : keywords) {
        if (!keyword.empty() &&
            (a.find(keyword) != std::wstring::npos || b.find(keyword) != std::wstring::npos))
            return true;
    }
    return false;
}

// Gives 0 when either character is not a digit, so a missing field reads as zero. For example,
// "071225" at 2 gives 12. A terminator at the first position ends the test before the second
// character is read.
int TwoDigits(const WCHAR* text, int at) {
    if (text[at] < L'0' || text[at] > L'9' || text[at + 1] < L'0' || text[at + 1] > L'9')
        return 0;
    return (text[at] - L'0') * 10 + (text[at + 1] - L'0');
}

// The last part of a folder's path: a log is named after its folder and lies inside it.
std::wstring FolderName(const std::wstring& folder) {
    // Trailing separators are ignored: "C:\logs\gps\" gives "gps". A path that is empty or made
    // only of separators gives an empty name.
    const std::size_t end = folder.find_last_not_of(L"\\/");
    if (end == std::wstring::npos)
        return std::wstring();
    const std::size_t separator = folder.find_last_of(L"\\/", end);
    const std::size_t start = separator == std::wstring::npos ? 0 : separator + 1;
    return folder.substr(start, end + 1 - start);
}

// A folder of that name counts as existing too, and a path whose attributes cannot be read counts
// as free.
bool FileExists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Scoped entry of a counted critical section.
class Held {
public:
    // The section is left when the object goes out of scope, on early returns as well. Blocks that
    // must release a lock before firing an event put their Held in an inner scope.
    explicit Held(CountedCriticalSection& section) : section_(section) { section_.Enter(); }
    ~Held() { section_.Leave(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

private:
    CountedCriticalSection& section_;
};

} // namespace

GPSManagerImpl::GPSManagerImpl(const std::wstring& iniPath)
    : serialKeywords_{L"serial", L"Serial"}, bluetoothKeywords_{L"BT",        L"Bt",
                                                                L"Bluetooth", L"BlueTooth",
                                                                L"BLUETOOTH", L"bluetooth"},
      excludedKeywords_{L"Ir", L"USB", L"usb", L"BTIB", L"BtIB", L"Data", L"Cmd"},
      gpsKeywords_{L"GPS", L"Gps", L"NAVI", L"Navi"} {
    // These defaults hold until applyPortSettings stores others; setGPSEnabled and reapplySettings
    // apply whatever is stored here.
    settings_.receiverType = kBuiltInReceiver;
    settings_.portNumber = 1;
    settings_.baudRate = 4800;
    // The event resets itself and starts unsignalled, so one signal releases one wait in
    // startReplayAndWait.
    fixEvent_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    CProfileManager::Pointer profiles = CProfileManager::GetInstance();
    if (profiles && profiles->OpenFile(iniPath, true)) {
        gpsLogFlag_ = profiles->ReadInt(iniPath, L"GPS", L"AutoLog", 0) != 0 ? 1 : 0;
        matcherLogFlag_ = profiles->ReadInt(iniPath, L"GPS", L"MatcherLog", 0) != 0 ? 1 : 0;
        const std::wstring names = profiles->ReadString(iniPath, L"GPS", L"OptCFNames", L"");
        std::size_t start = 0;
        // Adds the names between the bars to the built-in GPS keywords and skips empty pieces:
        // "A||B" adds "A" and "B". After a trailing bar, start equals the size; that last pass
        // finds no further bar, adds nothing and ends the loop.
        while (start <= names.size()) {
            const std::size_t bar = names.find(L'|', start);
            const std::size_t end = bar == std::wstring::npos ? names.size() : bar;
            if (end > start)
                gpsKeywords_.push_back(names.substr(start, end - start));
            if (bar == std::wstring::npos)
                break;
            start = bar + 1;
        }
        profiles->CloseFile(iniPath);
    }
}

// The position event is disconnected first, since its handler signals fixEvent_, which is closed
// at the end.
GPSManagerImpl::~GPSManagerImpl() {
    if (server_)
        server_->positionEvent.disconnect(this);
    if (receiver_) {
        receiver_->clearMatchLogFile();
        receiver_->stopRawLog();
    }
    if (fixEvent_ != nullptr)
        CloseHandle(fixEvent_);
}

// Moves the subscription from the old server to the new one. A null server leaves the manager
// without a receiver, a state the other methods check for.
void GPSManagerImpl::setServer(const OnboardServerPtr& server, const MapDatasetPtr& datasets) {
    if (server_)
        server_->positionEvent.disconnect(this);
    server_ = server;
    {
        // The cached names go with the old datasets: the same element id may mean another road in
        // the new ones, and FillNames would otherwise keep using the old names.
        Held held(statusLock_);
        datasets_ = datasets;
        named_ = NamedElement();
    }
    receiver_.release();
    if (server_) {
        server_->GetGPSReceiver(receiver_);
        server_->positionEvent.connect(this, &GPSManagerImpl::OnNewPosition);
    }
}

void GPSManagerImpl::setTMCManager(const vexo::RefCntPtr<TMCManagerImpl, vexo::MTModel>& manager) {
    tmcManager_ = manager;
}

void GPSManagerImpl::getGPSInfo(GPSInfo& out) {
    Held held(statusLock_);
    out = status_;
}

void GPSManagerImpl::getPosition(GPSPosition& out) {
    Held held(positionLock_);
    out = position_;
}

// Emits a copy taken under the lock, so subscribers run without FireStatus holding it. The pointer
// refers to a local and is valid only during the call; a subscriber that needs the data later must
// copy it.
void GPSManagerImpl::FireStatus() {
    GPSInfo copy;
    getGPSInfo(copy);
    statusEvent.emit(&copy);
}

// Finds the first unused name by counting up from _S0. Base "gps.LOG" with stamp "_3_7_9_5_2"
// gives "gps_3_7_9_5_2_S0.log", then "_S1" if that file exists. The result is the bare name, not
// the resolved path.
std::wstring GPSManagerImpl::NextLogName(const std::wstring& base, const std::wstring& stamp,
                                         const std::wstring& folder) {
    std::wstring trimmed = base;
    if (trimmed.size() >= 4) {
        std::wstring tail = trimmed.substr(trimmed.size() - 4);
        std::transform(tail.begin(), tail.end(), tail.begin(),
                       [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
        if (tail == L".log")
            trimmed.resize(trimmed.size() - 4);
    }
    for (int n = 0;; ++n) {
        const std::wstring name = trimmed + stamp + L"_S" + std::to_wstring(n) + L".log";
        std::wstring path = name;
        // A name that cannot be resolved is returned at once; without this test the loop would
        // have no dependable path to check.
        if (!LogFileName::Resolve(name, folder, L"", path) || !FileExists(path))
            return name;
    }
}

// Puts the settings to use in a fixed order: port data into the receiver's settings, status
// cleared, matcher log named, input started, raw log started. The port data must be written before
// setMode switches to the serial input.
void GPSManagerImpl::applyPortSettings(const GpsPortSettings& settings) {
    settings_ = settings;
    GPSReceiverSettingsPtr provider;
    if (receiver_)
        receiver_->getSettings(provider);
    if (provider) {
        SerialPortSection port;
        provider->getSerialPort(port);
        port.portNum = settings.portNumber;
        port.baudRate = settings.baudRate;
        // Only the first four characters of the prefix go into the serial section, while the TMC
        // manager gets the whole prefix further down.
        if (settings.usePrefix)
            port.prefix = settings.prefix.substr(0, 4);
        provider->setSerialPort(port);
    }
    {
        // The old status is dropped without an event; subscribers learn of the new source when the
        // next status is fired.
        Held held(statusLock_);
        status_.Reset();
    }
    OperationSection operation;
    if (provider)
        provider->getOperation(operation);
    // One time is read for both logs, so their names carry the same stamp. Numbers are not padded:
    // 7 March, 09:05:02 gives "_3_7_9_5_2".
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const std::wstring stamp = L"_" + std::to_wstring(now.wMonth) + L"_" +
                               std::to_wstring(now.wDay) + L"_" + std::to_wstring(now.wHour) +
                               L"_" + std::to_wstring(now.wMinute) + L"_" +
                               std::to_wstring(now.wSecond);
    if (receiver_ && matcherLogFlag_ != 0)
        receiver_->setMatchLogFile(
            NextLogName(FolderName(operation.matcherLogDir), stamp, operation.matcherLogDir));

    const wchar_t* prefix = settings.usePrefix ? settings.prefix.c_str() : nullptr;
    switch (settings.receiverType) {
    case kSerialReceiver:
        // The TMC manager lets go of its receiver before the serial input starts.
        if (tmcManager_)
            tmcManager_->closeReceiver();
        if (receiver_)
            receiver_->setMode(kModeSerial);
        break;
    case kBuiltInReceiver:
        // The built-in receiver is opened through the TMC manager, so without a manager this case
        // opens nothing.
        if (tmcManager_) {
            tmcManager_->openReceiver(static_cast<std::uint16_t>(settings.portNumber),
                                      gpsLogFlag_ != 0, 0, prefix);
        }
        break;
    case kSerialWithBuiltInTmc: {
        // A TMC port of 0 means none was chosen. The port is then 2 if the GPS uses 1, and
        // otherwise 1, so the two never share a port by default.
        std::int32_t second = settings.extTmcPort;
        if (second == 0)
            second = settings.portNumber == 1 ? 2 : 1;
        if (receiver_)
            receiver_->setMode(kModeSerial);
        if (tmcManager_)
            tmcManager_->openReceiver(static_cast<std::uint16_t>(second), gpsLogFlag_ != 0, 1,
                                      nullptr);
        break;
    }
    default:
        break;
    }
    if (receiver_ && gpsLogFlag_ != 0)
        receiver_->startRawLog(NextLogName(FolderName(operation.logDir), stamp, operation.logDir));
}

// Ports with a GPS keyword are always taken, even if an excluded word also occurs. Other ports
// need a serial keyword and no excluded one, and Bluetooth decides the rest: the built-in kind
// takes only Bluetooth ports, the other kinds only ports without it. "BT Serial" is therefore
// listed for the built-in kind and left out for the others.
std::vector<std::int32_t> GPSManagerImpl::ListPorts(std::int32_t kind) const {
    std::vector<std::int32_t> ports;
    SerialPortList list;
    for (; list.GetPortNumber() != -1; list.Next()) {
        const std::wstring key = list.GetKeyName();
        const std::wstring friendly = list.GetFriendlyName();
        bool take = ContainsAny(gpsKeywords_, key, friendly);
        if (!take && ContainsAny(serialKeywords_, key, friendly)) {
            const bool bluetooth = ContainsAny(bluetoothKeywords_, key, friendly);
            take = kind != kBuiltInReceiver || bluetooth;
            if (take && ContainsAny(excludedKeywords_, key, friendly))
                take = false;
            if (take && kind != kBuiltInReceiver && bluetooth)
                take = false;
        }
        if (take)
            ports.push_back(list.GetPortNumber());
    }
    // Port 1 is offered for these kinds even if the system does not list it. The built-in kind
    // gets it only when nothing else was found, so the result is never empty.
    if (kind != kBuiltInReceiver && std::find(ports.begin(), ports.end(), 1) == ports.end())
        ports.push_back(1);
    if (ports.empty())
        ports.push_back(1);
    return ports;
}

// Finds a port and fills in the settings; putting them to use is left to applyPortSettings. The
// record is read as well as written: without a given port, the built-in probe uses the port number
// the caller left in it.
bool GPSManagerImpl::openPort(GpsPortSettings& out, std::int32_t kind,
                              IPortDetectionListener* listener, std::uint16_t port,
                              const wchar_t* prefix) {
    std::vector<std::int32_t> candidates;
    const bool givenPort = kind == kBuiltInReceiver && port < kNoPort;
    if (givenPort)
        candidates.push_back(port);
    else
        candidates = ListPorts(kind);
    if (candidates.empty())
        return false;
    // The listener may strike out candidates. If none remain, the method returns before closePort,
    // so the current input keeps running.
    if (listener != nullptr) {
        listener->FilterPorts(candidates);
        if (candidates.empty())
            return false;
    }
    // The current input is stopped so that its port is free for the tests below. This also reports
    // "no data" to the subscribers.
    closePort();
    if (givenPort) {
        out.portNumber = candidates.front();
        if (prefix != nullptr)
            out.prefix = prefix;
        out.baudRate = kBuiltInBaud;
        out.usePrefix = true;
    } else if (kind != kSerialReceiver && kind != kBuiltInReceiver) {
        if (!receiver_)
            return false;
        // The count passed to detectPort must match the length of this array.
        static constexpr std::int32_t kBauds[] = {4800, 38400, 19200, 9600, 57600};
        if (receiver_->detectPort(listener, static_cast<std::int32_t>(candidates.size()),
                                  candidates.data(), 5, kBauds) != ComPortDetection::kFound)
            return false;
        GPSReceiverSettingsPtr provider;
        receiver_->getSettings(provider);
        if (provider) {
            SerialPortSection section;
            provider->getSerialPort(section);
            out.portNumber = section.portNum;
            out.baudRate = section.baudRate;
        }
        // Kind 2 asks for a plain serial receiver; the remaining kinds that get here combine it
        // with the built-in TMC.
        out.receiverType = kind == 2 ? kSerialReceiver : kSerialWithBuiltInTmc;
        return true;
    }
    // Kinds 0 and 1 without a port, and 1 with one: the built-in receiver on the port.
    GNSDevice::Pointer device;
    GNSDevice::getInstance(device);
    if (device && device->probe(out.portNumber, kBuiltInBaud, prefix)) {
        out.baudRate = kBuiltInBaud;
        out.receiverType = kBuiltInReceiver;
        if (tmcManager_)
            tmcManager_->closeReceiver();
        return true;
    }
    // A failed probe is still a result: the port is reported as a serial receiver and the method
    // returns true, so callers must look at the type.
    out.receiverType = kSerialReceiver;
    return true;
}

// Only the status field changes; the other fields keep their last values. The lock is released
// before the event is fired.
void GPSManagerImpl::closePort() {
    if (receiver_)
        receiver_->setMode(kModeStopped);
    if (tmcManager_)
        tmcManager_->closeReceiver();
    {
        Held held(statusLock_);
        status_.status = GPSInfo::kNoData;
    }
    FireStatus();
}

void GPSManagerImpl::startReplay(std::wstring path) {
    if (receiver_) {
        if (receiver_->getMode() != kModeReplay)
            receiver_->setMode(kModeReplay);
        receiver_->openReplayFile(path);
    }
    // While this flag is set, OnNewPosition does not let the receiver's own codes downgrade a
    // valid fix.
    portOpen_ = 1;
}

bool GPSManagerImpl::isReplaying() {
    return receiver_ && receiver_->getMode() == kModeReplay;
}

// Blocks until a valid fix arrives or the time runs out, and returns the wait's result. Positions
// must arrive on another thread, because a blocked one cannot run OnNewPosition.
DWORD GPSManagerImpl::startReplayAndWait(const std::wstring& path, DWORD timeoutMs) {
    // Clears a signal left by an earlier fix, which would end the wait at once.
    ResetEvent(fixEvent_);
    startReplay(path);
    return WaitForSingleObject(fixEvent_, timeoutMs);
}

// Acts only on a change of state. Switching off moves the receiver to replay mode instead of
// stopping it through closePort.
void GPSManagerImpl::setGPSEnabled(bool on) {
    if (on && gpsEnabled_ == 0) {
        applyPortSettings(settings_);
        gpsEnabled_ = 1;
    } else if (!on && gpsEnabled_ != 0) {
        startReplay(std::wstring());
        gpsEnabled_ = 0;
        {
            Held held(statusLock_);
            status_.status = GPSInfo::kNoData;
        }
        FireStatus();
        // Must follow startReplay, which sets the flag.
        portOpen_ = 0;
    }
}

void GPSManagerImpl::reapplySettings() {
    applyPortSettings(settings_);
    portOpen_ = 0;
}

// Without a receiver, the replay calls that return a code give kNoSourceForMode, and
// getReplaySpeed gives 0.
std::int32_t GPSManagerImpl::seekReplay(LONG offset) {
    return receiver_ ? receiver_->seekReplay(offset) : GpsReceiver::kNoSourceForMode;
}

std::int32_t GPSManagerImpl::getReplayPosition() {
    return receiver_ ? receiver_->tellReplay() : GpsReceiver::kNoSourceForMode;
}

std::int32_t GPSManagerImpl::setReplaySpeed(float rate) {
    return receiver_ ? receiver_->setReplayRate(rate) : GpsReceiver::kNoSourceForMode;
}

float GPSManagerImpl::getReplaySpeed() {
    return receiver_ ? receiver_->getReplayRate() : 0.0f;
}

bool GPSManagerImpl::hasValidFix() {
    Held held(statusLock_);
    return status_.status == GPSInfo::kValidFix;
}

std::int32_t GPSManagerImpl::setReplayState(std::uint8_t paused) {
    return receiver_ ? receiver_->setPaused(paused) : GpsReceiver::kNoSourceForMode;
}

// A null text only switches the mode and returns 0; otherwise the sentence goes to the receiver
// and its result is returned.
std::int32_t GPSManagerImpl::startMode3(const std::wstring* text) {
    if (!receiver_)
        return GpsReceiver::kNoSourceForMode;
    if (receiver_->getMode() != kModePushed)
        receiver_->setMode(kModePushed);
    return text != nullptr ? receiver_->feedSentence(*text) : 0;
}

// The caller must hold statusLock_ and have cleared the name fields, since the early returns leave
// them as they are.
void GPSManagerImpl::FillNames(std::int32_t elementId) {
    if (!datasets_ || elementId == -1)
        return;
    // The map is asked again only when the position has moved onto another element.
    if (elementId != named_.elementId) {
        named_ = NamedElement();
        MapObjectPtr object;
        datasets_->CreateMapObject(object, static_cast<std::uint32_t>(elementId));
        if (!object)
            return;
        // The id is stored only once the object exists, so a failed lookup is not remembered as a
        // success.
        named_.elementId = elementId;
        named_.roadValue = static_cast<std::int32_t>(object->GetTypeClass());
        if (const wchar_t* name = object->GetName())
            named_.street = name;
        std::list<std::wstring> names;
        if (object->GetAlternativeNames(names) && !names.empty())
            named_.roadText = names.front();
        named_.countryId = object->GetCountryCode();
        // The list is emptied between queries so that a name from the previous one cannot be taken
        // for the city or country.
        names.clear();
        if (object->GetAreaNames(kCityAreaKind, names) && !names.empty())
            named_.city = names.front();
        names.clear();
        if (object->GetAreaNames(kCountryAreaKind, names) && !names.empty())
            named_.country = names.front();
    }
    // Copied for each position, even on the same element, because OnNewPosition has just cleared
    // these fields.
    status_.roadValue = named_.roadValue;
    status_.street = named_.street;
    status_.roadText = named_.roadText;
    status_.countryId = named_.countryId;
    status_.city = named_.city;
    status_.country = named_.country;
}

// Works out the slope in percent from the change in altitude since a reference point. A rise from
// 120 to 126 over a distance of 100 gives 6. The caller must hold statusLock_.
void GPSManagerImpl::UpdateSlope(const GPSPosition& position) {
    const float lon = position.matchedA.x;
    const float lat = position.matchedA.y;
    const std::int32_t altitude = static_cast<std::int32_t>(position.fix.altitude);
    // A longitude of 0 marks the reference as not yet set; the first position only fills it in.
    if (referenceLon_ == 0.0f) {
        referenceLon_ = lon;
        referenceLat_ = lat;
        referenceAltitude_ = altitude;
        return;
    }
    const double distance = FlatDistance(GeoPointF{referenceLon_, referenceLat_}, lon, lat);
    const double difference = position.fix.altitude - referenceAltitude_;
    // Below 50 the reference stays where it is, so short steps add up until the distance is long
    // enough to divide by.
    if (distance < 50.0)
        return;
    referenceLon_ = lon;
    referenceLat_ = lat;
    referenceAltitude_ = altitude;
    // Small differences count as level. Beyond a distance of 500 or a difference of 100, the last
    // slope is kept although the reference has moved on.
    if (std::fabs(difference) < 0.4) {
        slope_ = 0;
    } else if (distance <= 500.0 && std::fabs(difference) <= 100.0) {
        const double slope = difference / distance * 100.0;
        // Steep results are dropped too: 60 over 50 would be 120 percent, so the previous slope
        // stays. The cast cuts toward zero, making -3.7 into -3.
        if (slope > -100.0 && slope < 100.0)
            slope_ = static_cast<std::int32_t>(slope);
    }
}

// Grades a position, rebuilds the status under its lock, then fires it. positionLock_ is released
// before statusLock_ is taken, so the two are never nested here.
void GPSManagerImpl::OnNewPosition(const GPSPosition* position) {
    if (position == nullptr)
        return;
    {
        Held held(positionLock_);
        position_ = *position;
    }
    const GPSFix& fix = position->fix;
    float hdop = fix.hdop;
    // Coordinates of exactly 0, 0 count as no fix, whatever precision comes with them.
    if (hdop >= 0.0f && fix.longitude == 0.0f && fix.latitude == 0.0f)
        hdop = -1.0f;
    // The cut to a whole number makes -2.0 to just above -3 mean no data. That test comes first,
    // since the general test for negative values would call these no fix; -0.5 cuts to 0 but is
    // still caught there.
    const int whole = static_cast<int>(hdop);
    std::int32_t state = GPSInfo::kValidFix;
    if (whole == -2)
        state = GPSInfo::kNoData;
    else if (hdop < 0.0f)
        state = GPSInfo::kNoFix;

    bool fixed = false;
    {
        Held held(statusLock_);
        status_.roadValue = -1;
        status_.street.clear();
        status_.roadText.clear();
        status_.city.clear();
        status_.country.clear();
        status_.countryId = 0;
        // The names follow elementIdB, while the matched flag further down tests elementId.
        FillNames(position->elementIdB);
        // A position without data must not move the slope reference; the last slope stays in the
        // status.
        if (whole != -2)
            UpdateSlope(*position);
        status_.satellites = fix.satellites;
        status_.utcTime = static_cast<std::int32_t>(fix.utcTime);
        status_.hdop = hdop;
        status_.altitude = static_cast<std::int32_t>(fix.altitude);
        status_.gradient = slope_;
        status_.speed = position->roadSpeed;
        // The matcher's road heading is clockwise from north, as the compass reads it.
        status_.heading = (position->matchValueA % 360 + 360) % 360;
        status_.longitude = position->matchedA.x;
        status_.latitude = position->matchedA.y;
        // On a road while the matcher has snapped the position (its flag set) to an element.
        status_.matched = position->elementId != -1 && position->matchFlag != 0;
        status_.receiverCode1 = static_cast<std::uint16_t>(fix.status);
        status_.receiverCode2 = fix.fixMode;
        // A receiver that reports no fix downgrades a valid fix; no data stays no data.
        if (state == GPSInfo::kValidFix && portOpen_ == 0 &&
            !(tmcManager_ && tmcManager_->isRDSSimulation())) {
            // One of these codes is enough. The raw codes stay readable in the two receiver fields
            // above.
            if (fix.fixMode == 1 || fix.status == 'Y' || fix.status == 'Z' || fix.status == '0')
                state = GPSInfo::kNoFix;
        }
        status_.status = state;
        // The date text is day, month, year: "071225" becomes 7 December 2025. Missing digits give
        // day 0 and month 0 in the year 2000, so readers must expect a date that is not valid.
        SYSTEMTIME when{};
        when.wDay = static_cast<WORD>(TwoDigits(fix.dateText, 0));
        when.wMonth = static_cast<WORD>(TwoDigits(fix.dateText, 2));
        when.wYear = static_cast<WORD>(TwoDigits(fix.dateText, 4) + 2000);
        when.wHour = static_cast<WORD>(TwoDigits(fix.timeText, 0));
        when.wMinute = static_cast<WORD>(TwoDigits(fix.timeText, 2));
        when.wSecond = static_cast<WORD>(TwoDigits(fix.timeText, 4));
        status_.utcDateTime = when;
        fixed = state == GPSInfo::kValidFix;
    }
    FireStatus();
    // Signalled only for a fix that is still valid after the downgrade, and after the status event
    // has been fired.
    if (fixed)
        SetEvent(fixEvent_);
}
