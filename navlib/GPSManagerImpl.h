#pragma once
// The user interface's view of the GPS input. It chooses and detects the GPS source (a
// serial NMEA receiver among the device's serial ports, or the device's built-in receiver
// through the receiver device and the TMC manager), switches the server's GPS receiver
// between live, replay and pushed input, names and starts the GPS and matcher logs, and
// turns every new position of the server into a GPSInfo record fired to its listeners.
//
// OnNewPosition runs on the server's thread and fires the status event there; the position
// lock guards the current position, read by the routing manager from its threads. The other
// operations run on the user interface thread.

#include "framework/core/ConnectionList.h"
#include "framework/core/CountedCriticalSection.h"
#include "framework/core/EventPublisher.h"
#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "mapdata/dataset/MapDataset.h"
#include "navlib/records/GPSInfo.h"
#include "navlib/records/GPSPosition.h"
#include "onboardserver/IOnboardServer.h"
#include "positioning/GpsPortSettings.h"
#include "positioning/GpsReceiver.h"
#include "positioning/IProgressListener.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class TMCManagerImpl;

// A watcher of a port detection that may also reorder or filter the candidate ports.
class IPortDetectionListener : public IProgressListener {
public:
    virtual void FilterPorts(std::vector<std::int32_t>& ports) = 0;
};

class GPSManagerImpl {
public:
    // Receiver kinds of the port settings.
    static constexpr std::int32_t kSerialReceiver = 0;
    static constexpr std::int32_t kBuiltInReceiver = 1;
    static constexpr std::int32_t kSerialWithBuiltInTmc = 2;
    static constexpr std::uint16_t kNoPort = 65535;
    // The baud rate the built-in receiver is probed and opened at.
    static constexpr std::int32_t kBuiltInBaud = 38400;

    // iniPath: the library's "NavLib.ini" ([GPS] AutoLog, MatcherLog, OptCFNames).
    explicit GPSManagerImpl(const std::wstring& iniPath);
    virtual ~GPSManagerImpl();
    GPSManagerImpl(const GPSManagerImpl&) = delete;
    GPSManagerImpl& operator=(const GPSManagerImpl&) = delete;

    virtual void getGPSInfo(GPSInfo& out);
    virtual void applyPortSettings(const GpsPortSettings& settings);
    // Finds a receiver for the requested kind (0 serial, 1 built-in, 2 serial found by
    // detection, 3 serial for GPS with the built-in TMC) and fills the settings; false when
    // no candidate port exists or the detection finds no receiver (settings unchanged).
    virtual bool openPort(GpsPortSettings& out, std::int32_t kind, IPortDetectionListener* listener,
                          std::uint16_t port, const wchar_t* prefix);
    virtual void closePort();
    virtual std::int16_t getPortNumber() { return static_cast<std::int16_t>(settings_.portNumber); }
    virtual std::uint16_t getBaudRate() { return static_cast<std::uint16_t>(settings_.baudRate); }
    virtual bool isPortOpen() { return portOpen_ != 0; }
    virtual void startReplay(std::wstring path);
    // True while the receiver replays a recorded file.
    virtual bool isReplaying();
    virtual void setGPSEnabled(bool on);
    virtual bool isGPSEnabled() { return gpsEnabled_ != 0; }
    virtual void reapplySettings();
    // The receiver's replay forwards; 12 without a receiver.
    virtual std::int32_t seekReplay(LONG offset);
    virtual std::int32_t getReplayPosition();
    virtual std::int32_t setReplaySpeed(float rate);
    virtual float getReplaySpeed();
    virtual bool hasValidFix();
    virtual std::int32_t setReplayState(std::uint8_t paused);
    // Switches the receiver to pushed sentences and passes the text on.
    virtual std::int32_t startMode3(const std::wstring* text);

    void setServer(const OnboardServerPtr& server, const MapDatasetPtr& datasets);
    void setTMCManager(const vexo::RefCntPtr<TMCManagerImpl, vexo::MTModel>& manager);
    void getPosition(GPSPosition& out);
    // Resets the fix event, starts the replay and waits for a valid fix: WAIT_OBJECT_0
    // when one came in time.
    DWORD startReplayAndWait(const std::wstring& path, DWORD timeoutMs);
    void OnNewPosition(const GPSPosition* position);

    // The candidate serial ports for a requested kind, from the device's active drivers.
    std::vector<std::int32_t> ListPorts(std::int32_t kind) const;
    // base + time stamp + "_S" + n + ".log" for the first n whose file (inside the folder)
    // does not exist; a trailing ".log" of any case is taken off the base first. The logs
    // take the last part of their folder as base, so that the receiver keeps them inside it.
    static std::wstring NextLogName(const std::wstring& base, const std::wstring& stamp,
                                    const std::wstring& folder);

    vexo::EventPublisher<const GPSInfo*> statusEvent;
    vexo::ConnectionList& GetConnectionList() { return connections_; }

private:
    void FireStatus();
    void FillNames(std::int32_t elementId);
    void UpdateSlope(const GPSPosition& position);

    vexo::ConnectionList connections_;
    CountedCriticalSection statusLock_;
    GPSInfo status_;
    OnboardServerPtr server_;
    MapDatasetPtr datasets_; // under the status lock: read on the server's thread
    // The names of the element the last position lay on, under the status lock.
    struct NamedElement {
        std::int32_t elementId = -1;
        std::int32_t roadValue = -1;
        std::wstring street;
        std::wstring roadText;
        std::int32_t countryId = 0;
        std::wstring city;
        std::wstring country;
    };
    NamedElement named_;
    GpsReceiverPtr receiver_;
    GpsPortSettings settings_;
    std::atomic<std::uint8_t> portOpen_{0}; // read on the server's thread too
    std::uint8_t gpsEnabled_ = 1;
    std::int32_t slope_ = 0;
    std::int32_t referenceAltitude_ = 0;
    float referenceLon_ = 0.0f;
    float referenceLat_ = 0.0f;
    CountedCriticalSection positionLock_;
    GPSPosition position_;
    vexo::RefCntPtr<TMCManagerImpl, vexo::MTModel> tmcManager_;
    HANDLE fixEvent_ = nullptr;
    std::uint8_t gpsLogFlag_ = 0;
    std::uint8_t matcherLogFlag_ = 0;
    std::vector<std::wstring> serialKeywords_;
    std::vector<std::wstring> bluetoothKeywords_;
    std::vector<std::wstring> excludedKeywords_;
    std::vector<std::wstring> gpsKeywords_;
};

using GPSManagerPtr = vexo::RefCntPtr<GPSManagerImpl, vexo::MTModel>;
