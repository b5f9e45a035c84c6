// The GPS manager: the status records of positions (fix states, slope, date and time), the
// serial port candidates from the device's active drivers, and the naming of its logs; over
// the real GPS receiver, the detection of a receiver talking on a pseudo-terminal and the
// logs it starts there.
#include "navlib/GPSManagerImpl.h"

#include "navlib/GNSDevice.h"

#include "framework/geo/GeoMath.h"
#include "mapdata/cache/BlockCache.h"
#include "navlib/records/GPSInfo.h"
#include "navlib/records/GPSPosition.h"
#include "onboardserver/CreateIOnboardServer.h"
#include "onboardserver/OnboardServerImpl.h"
#include "platform/kernel/Kernel.h"
#include "platform/modules/GpsTmcLibrary.h"
#include "platform/user/User.h"
#include "positioning/GpsReceiver.h"
#include "positioning/ReceiverDevice.h"
#include "positioning/SerialPortSection.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/navlib/StubOnboardServer.h"
#include "tests/support/platform/PseudoTerminal.h"
#include "tests/support/platform/RegistryFileWriter.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/positioning/NmeaDriveWriter.h"
#include "tests/support/positioning/NmeaSentenceWriter.h"
#include "tools/writers/framework/IniTextWriter.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"
#include "tools/writers/routing/TownRouteNetwork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cwchar>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr wchar_t kIni[] = L"\\Storage Card\\Ruvato\\NavLib.ini";
constexpr wchar_t kGpsIni[] = L"\\GPS\\DUZED.ini";
// One degree of latitude in metres, as the flat distance measures it.
double MetresPerDegreeLatitude() {
    return FlatDistance(GeoPointF{7.0f, 50.0f}, 7.0f, 51.0f);
}

// Keeps the status records fired.
class StatusRecorder {
public:
    explicit StatusRecorder(GPSManagerImpl& manager) : manager_(manager) {
        manager_.statusEvent.connect(this, &StatusRecorder::OnStatus);
    }
    ~StatusRecorder() { manager_.statusEvent.disconnect(this); }
    StatusRecorder(const StatusRecorder&) = delete;
    StatusRecorder& operator=(const StatusRecorder&) = delete;

    void OnStatus(const GPSInfo* info) { fired.push_back(*info); }
    vexo::ConnectionList& GetConnectionList() { return connections_; }

    std::vector<GPSInfo> fired;

private:
    GPSManagerImpl& manager_;
    vexo::ConnectionList connections_;
};

// A live fix with its matched position at the given place and altitude.
GPSPosition Position(float lon, float lat, float hdop, float altitude = 100.0f) {
    GPSPosition position;
    position.fix.longitude = lon;
    position.fix.latitude = lat;
    position.fix.hdop = hdop;
    position.fix.altitude = altitude;
    position.fix.status = 'A';
    position.fix.fixMode = 3;
    position.fix.satellites = 7;
    position.matchedA = GeoPointF{lon, lat};
    return position;
}

// A device's active serial driver: its entry, its port's name, driver key and friendly name.
struct Driver {
    const wchar_t* entry;
    const wchar_t* name;
    const wchar_t* key;
    const wchar_t* friendly;
};

void WriteDrivers(const TempDeviceRoot& root, std::initializer_list<Driver> drivers) {
    const std::wstring active = L"HKEY_LOCAL_MACHINE\\Drivers\\Active\\";
    const std::wstring builtIn = L"HKEY_LOCAL_MACHINE\\Drivers\\BuiltIn\\";
    RegistryFileWriter writer;
    for (const Driver& driver : drivers) {
        writer.Key(active + driver.entry)
            .String(L"Name", driver.name)
            .Dword(L"Hnd", 0x1000)
            .String(L"Key", std::wstring(L"Drivers\\BuiltIn\\") + driver.key);
        writer.Key(builtIn + driver.key).String(L"FriendlyName", driver.friendly);
    }
    writer.WriteTo(root);
}

class GPSManagerImplTest : public ::testing::Test {
protected:
    TempDeviceRoot root;
};

// A receiver on a line that sends a GGA sentence a few times a second, at any line speed.
class Talker {
public:
    explicit Talker(PseudoTerminal& line) : line_(line), thread_([this] { Talk(); }) {}
    ~Talker() {
        stop_ = true;
        thread_.join();
    }
    Talker(const Talker&) = delete;
    Talker& operator=(const Talker&) = delete;

    static std::string Sentence() {
        return NmeaSentenceWriter::Frame(
            "GPGGA,074512,5230.000,N,01324.600,E,1,08,0.9,34.0,M,40.0,M,,");
    }

private:
    void Talk() {
        while (!stop_) {
            line_.Send(Sentence());
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    PseudoTerminal& line_;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

// Watches a detection: keeps the candidate ports it was shown, optionally drops them all.
class PortListener : public IPortDetectionListener {
public:
    explicit PortListener(bool dropAll = false) : dropAll_(dropAll) {}
    bool IsCancelled() override { return false; }
    void SetProgress(std::int32_t) override {}
    void FilterPorts(std::vector<std::int32_t>& ports) override {
        shown = ports;
        if (dropAll_)
            ports.clear();
    }
    std::vector<std::int32_t> shown;

private:
    bool dropAll_;
};

// Waits (bounded) for a receiver's first position.
class FirstPosition {
public:
    explicit FirstPosition(GpsReceiver& receiver) : receiver_(receiver) {
        receiver_.positionEvent.connect(this, &FirstPosition::OnPosition);
    }
    ~FirstPosition() { receiver_.positionEvent.disconnect(this); }
    FirstPosition(const FirstPosition&) = delete;
    FirstPosition& operator=(const FirstPosition&) = delete;

    void OnPosition(const GPSPosition*) {
        std::lock_guard<std::mutex> lock(mutex_);
        came_ = true;
        changed_.notify_all();
    }
    bool Wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return came_; });
    }
    vexo::ConnectionList& GetConnectionList() { return connections_; }

private:
    GpsReceiver& receiver_;
    vexo::ConnectionList connections_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool came_ = false;
};

// The GPS manager over the server's real GPS receiver, its serial ports on pseudo-terminals.
class GPSManagerReceiverTest : public ::testing::Test {
protected:
    void WriteGpsIni(IniTextWriter ini) {
        ini.Set(L"Parser", L"AutoDetectEnabled", 0)
            .Set(L"NMEA", L"Input1",
                 L"GPGGA,utctime,latitude,ns,longitude,ew,quality,satellites,hdop,altitude,,,,,")
            .WriteTo(root, kGpsIni);
    }
    // The manager on a server whose receiver reads the GPS configuration written before.
    void Connect(GPSManagerImpl& manager) {
        server = new StubOnboardServer;
        serverPtr = OnboardServerPtr(server);
        server->receiver = CreateGpsReceiverEx(nullptr, kGpsIni);
        ASSERT_TRUE(server->receiver);
        manager.setServer(serverPtr, MapDatasetPtr());
    }
    void TearDown() override {
        platform::UseRealLocalTime();
        if (server != nullptr && server->receiver)
            server->receiver->stop();
    }

    TempDeviceRoot root;
    StubOnboardServer* server = nullptr;
    OnboardServerPtr serverPtr;
};

RUVATO_THREADED_SUITE(GPSManagerReceiverTest);

TEST_F(GPSManagerReceiverTest, DetectionFindsTheTalkingPortAmongTheActiveDrivers) {
    WriteDrivers(root, {
                           {L"10", L"COM2:", L"UsbGps", L"USB GPS mouse"},
                           {L"11", L"COM6:", L"UsbSerial", L"Serial USB cable"}, // excluded
                           {L"12", L"COM5:", L"Serial0", L"Serial port"},
                       });
    // The scan's verdict may take long on a loaded machine: 5 baud rates x 20 s.
    WriteGpsIni(IniTextWriter()
                    .Set(L"Operation", L"OperationTimeOut", 20000)
                    .Set(L"Operation", L"AttemptsNum", 1)
                    .Set(L"Serial Port", L"PortNum", 7)
                    .Set(L"Serial Port", L"BaudRate", 19200));
    PseudoTerminal com1, com2, com5, com6;
    com1.Attach(L"COM1:");
    com2.Attach(L"COM2:");
    com5.Attach(L"COM5:");
    com6.Attach(L"COM6:");
    Talker receiver(com5);
    GPSManagerImpl manager(kIni);
    Connect(manager);

    struct Case {
        std::int32_t kind;
        std::int32_t receiverType; // of the settings found
    };
    for (const Case& c : {Case{2, GPSManagerImpl::kSerialReceiver},
                          Case{3, GPSManagerImpl::kSerialWithBuiltInTmc}}) {
        SCOPED_TRACE(c.kind);
        PortListener listener;
        GpsPortSettings found;
        ASSERT_TRUE(manager.openPort(found, c.kind, &listener, GPSManagerImpl::kNoPort, nullptr));
        // The drivers in their order, port 1 added; the USB serial cable left out.
        EXPECT_EQ(listener.shown, (std::vector<std::int32_t>{2, 5, 1}));
        EXPECT_EQ(found.portNumber, 5);
        EXPECT_EQ(found.baudRate, 4800); // the first baud rate of the detection
        EXPECT_EQ(found.receiverType, c.receiverType);
        GPSReceiverSettingsPtr provider;
        server->receiver->getSettings(provider);
        ASSERT_TRUE(provider);
        SerialPortSection port;
        provider->getSerialPort(port);
        EXPECT_EQ(port.portNum, 5);
        EXPECT_EQ(port.baudRate, 4800);
    }
    // A port never offered is never opened: nothing was written to it.
    EXPECT_EQ(com6.Receive(1, std::chrono::milliseconds(200)), "");

    // A listener that leaves no candidate: no detection, the settings as they were.
    PortListener dropAll(true);
    GpsPortSettings kept;
    kept.portNumber = 9;
    EXPECT_FALSE(manager.openPort(kept, 2, &dropAll, GPSManagerImpl::kNoPort, nullptr));
    EXPECT_EQ(kept.portNumber, 9);
}

// AutoLog and MatcherLog: the names counted past the existing file go to the receiver, which
// writes the log of the live input inside the configured folder.
TEST_F(GPSManagerReceiverTest, TheLogsOfALiveReceiverGoInsideTheirFolders) {
    IniTextWriter().Set(L"GPS", L"AutoLog", 1).Set(L"GPS", L"MatcherLog", 1).WriteTo(root, kIni);
    WriteGpsIni(IniTextWriter()
                    .Set(L"Operation", L"LogDir", L"\\GpsLogs")
                    .Set(L"Operation", L"MatcherLogDir", L"\\Trips\\Matched.log")
                    .Set(L"Serial Port", L"PortNum", 5));
    root.MakeHostFolder(L"\\Trips\\Matched.log");
    root.WriteHostFile(L"\\GpsLogs\\GpsLogs_12_28_7_45_12_S0.log", "an earlier drive");
    SYSTEMTIME now{};
    now.wYear = 2026;
    now.wMonth = 12;
    now.wDay = 28;
    now.wHour = 7;
    now.wMinute = 45;
    now.wSecond = 12;
    platform::SetFakeLocalTime(now);
    PseudoTerminal com5;
    com5.Attach(L"COM5:");
    {
        Talker receiver(com5);
        GPSManagerImpl manager(kIni);
        Connect(manager);
        FirstPosition first(*server->receiver);
        GpsPortSettings settings;
        settings.receiverType = GPSManagerImpl::kSerialReceiver;
        settings.portNumber = 5;
        manager.applyPortSettings(settings);
        platform::UseRealLocalTime();
        EXPECT_EQ(server->receiver->getMode(), 1);
        EXPECT_EQ(server->receiver->matchLog().path(),
                  L"\\Trips\\Matched.log\\Matched_12_28_7_45_12_S0.log");
        ASSERT_TRUE(root.HostFileExists(L"\\GpsLogs\\GpsLogs_12_28_7_45_12_S1.log"));
        ASSERT_TRUE(first.Wait());
        // The manager's end stops the logs; the raw log then holds what the receiver said.
    }
    EXPECT_EQ(root.ReadHostFile(L"\\GpsLogs\\GpsLogs_12_28_7_45_12_S0.log"), "an earlier drive");
    const std::string raw = root.ReadHostFile(L"\\GpsLogs\\GpsLogs_12_28_7_45_12_S1.log");
    EXPECT_NE(raw.find("$GPGGA,074512"), std::string::npos) << raw;
}

TEST_F(GPSManagerImplTest, FixStatesFollowTheHdopAndTheReceiversStatus) {
    GPSManagerImpl manager(kIni);
    StatusRecorder recorder(manager);
    struct Case {
        float lon, lat, hdop;
        std::int16_t status, fixMode;
        std::int32_t state;
    };
    const Case cases[] = {
        {7.1f, 50.7f, -2.0f, 'A', 3, GPSInfo::kNoData}, // no data from the receiver
        {7.1f, 50.7f, -1.0f, 'A', 3, GPSInfo::kNoFix},
        {0.0f, 0.0f, 1.5f, 'A', 3, GPSInfo::kNoFix}, // a position at (0, 0) is none
        {7.1f, 50.7f, 1.5f, 'A', 3, GPSInfo::kValidFix},
        {7.1f, 50.7f, 1.5f, 'Y', 3, GPSInfo::kNoFix}, // the receiver says it has no fix
        {7.1f, 50.7f, 1.5f, 'A', 1, GPSInfo::kNoFix},
        {7.1f, 50.7f, -2.0f, 'Y', 1, GPSInfo::kNoData}, // no data stays no data
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lon << " " << c.hdop << " " << c.status);
        GPSPosition position = Position(c.lon, c.lat, c.hdop);
        position.fix.status = c.status;
        position.fix.fixMode = c.fixMode;
        manager.OnNewPosition(&position);
        ASSERT_FALSE(recorder.fired.empty());
        EXPECT_EQ(recorder.fired.back().status, c.state);
        EXPECT_EQ(manager.hasValidFix(), c.state == GPSInfo::kValidFix);
    }
    EXPECT_EQ(recorder.fired.size(), std::size(cases));
    EXPECT_FLOAT_EQ(recorder.fired[2].hdop, -1.0f);
}

TEST_F(GPSManagerImplTest, TheRecordCarriesTheFixTheMatchAndTheReceiversDateAndTime) {
    GPSManagerImpl manager(kIni);
    GPSPosition position = Position(7.1f, 50.7f, 1.2f, 123.7f);
    position.matchedA = GeoPointF{7.2f, 50.8f};
    position.roadSpeed = 48;
    position.matchValueA = 90;
    position.elementId = 12;
    position.matchFlag = 1;
    position.fix.utcTime = 43210;
    std::wcscpy(position.fix.dateText, L"281226");
    std::wcscpy(position.fix.timeText, L"074512");
    manager.OnNewPosition(&position);
    GPSInfo info;
    manager.getGPSInfo(info);
    EXPECT_EQ(info.satellites, 7);
    EXPECT_EQ(info.altitude, 123);
    EXPECT_EQ(info.speed, 48);
    EXPECT_EQ(info.heading, 90); // the road's heading, clockwise from north
    EXPECT_FLOAT_EQ(info.longitude, 7.2f);
    EXPECT_FLOAT_EQ(info.latitude, 50.8f);
    EXPECT_TRUE(info.matched);
    EXPECT_EQ(info.utcTime, 43210);
    EXPECT_EQ(info.utcDateTime.wDay, 28);
    EXPECT_EQ(info.utcDateTime.wMonth, 12);
    EXPECT_EQ(info.utcDateTime.wYear, 2026);
    EXPECT_EQ(info.utcDateTime.wHour, 7);
    EXPECT_EQ(info.utcDateTime.wMinute, 45);
    EXPECT_EQ(info.utcDateTime.wSecond, 12);
    EXPECT_EQ(info.roadValue, -1); // no map: no names
    GPSPosition copy;
    manager.getPosition(copy);
    EXPECT_EQ(copy.roadSpeed, 48);

    position.matchFlag = 0; // not snapped to a road
    manager.OnNewPosition(&position);
    manager.getGPSInfo(info);
    EXPECT_FALSE(info.matched);
    position.matchFlag = 1;
    position.elementId = -1;
    manager.OnNewPosition(&position);
    manager.getGPSInfo(info);
    EXPECT_FALSE(info.matched);
}

TEST_F(GPSManagerImplTest, TheSlopeIsMeasuredOverFiftyToFiveHundredMetres) {
    GPSManagerImpl manager(kIni);
    const double perMetre = 1.0 / MetresPerDegreeLatitude();
    const float lat0 = 50.0f;
    auto at = [&](double metres, float altitude, float hdop = 1.0f) {
        GPSPosition position =
            Position(7.0f, lat0 + static_cast<float>(metres * perMetre), hdop, altitude);
        manager.OnNewPosition(&position);
        GPSInfo info;
        manager.getGPSInfo(info);
        return info.gradient;
    };
    EXPECT_EQ(at(0.0, 100.0f), 0);    // the first position becomes the reference
    EXPECT_EQ(at(40.0, 130.0f), 0);   // 40 m: too close, the reference stays
    EXPECT_EQ(at(200.0, 110.05f), 5); // 10 m up over 200 m from the first position
    EXPECT_EQ(at(240.0, 140.0f), 5);  // 40 m on: unchanged
    EXPECT_EQ(at(400.0, 110.2f), 0);  // level within 0.4 m
    EXPECT_EQ(at(1000.0, 150.0f), 0); // over 500 m: not measured, reference moved
    EXPECT_EQ(at(1100.0, 144.95f), -5);
    // No data from the receiver leaves the slope and its reference alone.
    EXPECT_EQ(at(1300.0, 500.0f, -2.0f), -5);
    EXPECT_EQ(at(1300.0, 154.95f), 5); // measured from 1100 m
}

TEST_F(GPSManagerImplTest, SerialPortCandidatesComeFromTheActiveDriversAndTheKeywords) {
    IniTextWriter ini;
    ini.Set(L"GPS", L"OptCFNames", L"Holux|CFGPS");
    ini.WriteTo(root, kIni);
    WriteDrivers(root, {
                           {L"10", L"COM2:", L"UsbGps", L"USB GPS mouse"}, // GPS wins over USB
                           {L"11", L"COM3:", L"UsbSerial", L"Serial USB cable"}, // excluded
                           {L"12", L"COM4:", L"BtSerial", L"Bluetooth serial"},  // Bluetooth
                           {L"13", L"COM5:", L"Serial0", L"Serial port"},        // plain serial
                           {L"14", L"COM6:", L"Card", L"Holux card"}, // a name of OptCFNames
                           {L"15", L"COM7:", L"Modem", L"Modem"},     // no keyword
                       });

    GPSManagerImpl manager(kIni);
    EXPECT_EQ(manager.ListPorts(0), (std::vector<std::int32_t>{2, 5, 6, 1}));
    EXPECT_EQ(manager.ListPorts(1), (std::vector<std::int32_t>{2, 4, 6}));
    EXPECT_EQ(manager.ListPorts(3), (std::vector<std::int32_t>{2, 5, 6, 1}));
}

TEST_F(GPSManagerImplTest, WithoutActiveDriversPortOneIsTheCandidate) {
    GPSManagerImpl manager(kIni);
    EXPECT_EQ(manager.ListPorts(0), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(manager.ListPorts(1), (std::vector<std::int32_t>{1}));
}

TEST_F(GPSManagerImplTest, LogNamesCountPastExistingFilesAndKeepTheirFolder) {
    struct Case {
        const wchar_t* base;
        const wchar_t* name;
    };
    // Names handed over bare: the receiver places them in its log folder.
    root.MakeHostFolder(L"\\GpsLogs");
    root.WriteHostFile(L"\\GpsLogs\\GpsLogs_1_2_3_4_5_S0.log", "taken");
    root.WriteHostFile(L"\\GpsLogs\\GpsLogs_1_2_3_4_5_S1.log", "taken");
    const Case cases[] = {
        {L"GpsLogs", L"GpsLogs_1_2_3_4_5_S2.log"}, // a folder ending in "g" is kept whole
        {L"trip.LOG", L"trip_1_2_3_4_5_S0.log"},   // ".log" taken off in any case
        {L"catalog", L"catalog_1_2_3_4_5_S0.log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.base)));
        EXPECT_EQ(GPSManagerImpl::NextLogName(c.base, L"_1_2_3_4_5", L"\\GpsLogs"), c.name);
    }
}

// Keeps the status records fired on the server's thread; bounded waits.
class SharedStatusRecorder {
public:
    explicit SharedStatusRecorder(GPSManagerImpl& manager) : manager_(manager) {
        manager_.statusEvent.connect(this, &SharedStatusRecorder::OnStatus);
    }
    ~SharedStatusRecorder() { manager_.statusEvent.disconnect(this); }
    SharedStatusRecorder(const SharedStatusRecorder&) = delete;
    SharedStatusRecorder& operator=(const SharedStatusRecorder&) = delete;

    void OnStatus(const GPSInfo* info) {
        std::lock_guard<std::mutex> lock(mutex_);
        fired_.push_back(*info);
        changed_.notify_all();
    }
    // The first record of the altitude (whole metres).
    bool WaitForAltitude(std::int32_t altitude, GPSInfo& out) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(60), [&] {
            for (const GPSInfo& info : fired_) {
                if (info.altitude == altitude) {
                    out = info;
                    return true;
                }
            }
            return false;
        });
    }
    // The newest record of at least that altitude (whole metres), without waiting.
    bool FindAltitudeAtLeast(std::int32_t altitude, GPSInfo& out) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = fired_.rbegin(); it != fired_.rend(); ++it) {
            if (it->altitude >= altitude) {
                out = *it;
                return true;
            }
        }
        return false;
    }
    vexo::ConnectionList& GetConnectionList() { return connections_; }

private:
    GPSManagerImpl& manager_;
    vexo::ConnectionList connections_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<GPSInfo> fired_;
};

// The GPS manager on a server with the fixture town open, fed a drive the drive writer wrote.
class GPSManagerDriveTest : public ::testing::Test {
protected:
    GPSManagerDriveTest() : town(Town()), map(town) {
        map.WriteFolder(root, L"\\Maps\\Bramwick");
        WriteTownRouteData(town, root, L"\\Maps\\Bramwick");
        IniTextWriter()
            .Set(L"Operation", L"OperationTimeOut", 1)
            .Set(L"Operation", L"PredictionActive", 0)
            .Set(L"Parser", L"AutoDetectEnabled", 0)
            // Each fix waits to be reported before the next is fed: no empty fixes between.
            .Set(L"Default GPS", L"NmeaTimeOut", 3600000)
            .Set(L"NMEA", L"Input1",
                 L"GPGGA,utctime,latitude,ns,longitude,ew,quality,satellites,hdop,altitude,,,,,")
            .Set(L"NMEA", L"Input2", L"GPVTG,course,,,,,,speed,")
            .WriteTo(root, kGpsIni);
        IniTextWriter()
            .Set(L"Map", L"Path", kTownMap)
            .Set(L"GPS", L"Settings", kGpsIni)
            .WriteTo(root, OnboardServerImpl::kConfigurationFile);
    }
    static FixtureTown Town() {
        FixtureTown town;
        std::string error;
        EXPECT_TRUE(ParseFixtureTown(kFixtureTownDescription, town, error)) << error;
        return town;
    }
    OnboardServerPtr Create() {
        BlockCachePtr cache;
        CreateBlockCache(cache, 1024);
        CreateDatasets(datasets, cache);
        OnboardServerPtr server = CreateIOnboardServer(
            vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>(datasets), datasets);
        EXPECT_TRUE(server && server->OpenMap(kTownMap));
        return server;
    }
    // A fix on Main Street, metres east of its west end, heading east at 36 km/h.
    static DriveFix OnMainStreet(double metres, double altitude, double hdop = 1.0) {
        static const double perMetre =
            0.01 / FlatDistance(GeoPointF{13.40f, 52.50f}, 13.41f, 52.50f);
        static std::uint32_t second = 43200;
        DriveFix fix{13.401 + metres * perMetre, 52.50, 36.0, 90.0, second++, hdop};
        fix.altitude = altitude;
        return fix;
    }

    static constexpr wchar_t kTownMap[] = L"\\Maps\\Bramwick\\Bramwick.lvl";
    TempDeviceRoot root;
    FixtureTown town;
    FixtureMapWriter map;
    MapDatasetPtr datasets;
};

RUVATO_THREADED_SUITE(GPSManagerDriveTest);

// Each fix of the drive is replayed from a file of its own once the one before was
// reported, so every fix gives a record of its own however loaded the machine is. The
// server hands on only positions matched to a road: a fix at (0, 0) never reaches the
// manager (the handler's own test covers it).
TEST_F(GPSManagerDriveTest, ReplayedFixesGiveRecordsWithTheFixTheSlopeAndTheNamesOfTheRoad) {
    OnboardServerPtr server = Create();
    GPSManagerImpl manager(kIni);
    manager.setServer(server, datasets);
    SharedStatusRecorder recorder(manager);
    struct Case {
        DriveFix fix;
        std::int32_t status;
        float hdop;
        std::int32_t slope;
        const wchar_t* street = L"Main Street";
    };
    // Turned north into Mill Lane: the names of the new road.
    DriveFix mill1{13.41, 52.5015, 36.0, 0.0, 43300, 1.0};
    mill1.altitude = 95.0;
    DriveFix mill2{13.41, 52.503, 36.0, 0.0, 43301, 1.0};
    mill2.altitude = 96.0;
    // Each altitude tells its fix's record apart.
    const Case cases[] = {
        {OnMainStreet(0.0, 100.0), GPSInfo::kValidFix, 1.0f, 0},   // the slope's reference
        {OnMainStreet(40.0, 130.0), GPSInfo::kValidFix, 1.0f, 0},  // 40 m: the reference stays
        {OnMainStreet(200.0, 110.1), GPSInfo::kValidFix, 1.0f, 5}, // 10 m up over 200 m
        {OnMainStreet(220.0, 111.0, -1.0), GPSInfo::kNoFix, -1.0f, 5},
        {OnMainStreet(240.0, 500.0, -2.0), GPSInfo::kNoData, -2.0f, 5},  // slope untouched
        {OnMainStreet(400.0, 89.9, 1.5), GPSInfo::kValidFix, 1.5f, -10}, // 20 m down
        {mill1, GPSInfo::kValidFix, 1.0f, 2, nullptr},                   // 6 m up over 210 to 270 m
        {mill2, GPSInfo::kValidFix, 1.0f, 0, L"Mill Lane"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "fix " << i);
        const std::wstring path = L"\\GPS\\fix" + std::to_wstring(i) + L".nmea";
        root.WriteHostFile(path, NmeaDriveWriter::Drive({c.fix}));
        if (i == 0) {
            EXPECT_EQ(manager.startReplayAndWait(path, 60000), WAIT_OBJECT_0);
            EXPECT_TRUE(manager.isPortOpen());
        } else {
            manager.startReplay(path);
        }
        const std::int32_t altitude = static_cast<std::int32_t>(c.fix.altitude);
        GPSInfo r;
        ASSERT_TRUE(recorder.WaitForAltitude(altitude, r));
        EXPECT_EQ(r.status, c.status);
        EXPECT_FLOAT_EQ(r.hdop, c.hdop);
        EXPECT_EQ(r.gradient, c.slope);
        if (c.street == nullptr)
            continue; // just turned: either road
        // On the road's line; a fix without a solution keeps the last matched place.
        if (c.status == GPSInfo::kValidFix) {
            EXPECT_NEAR(r.latitude, c.fix.lat, 1e-5);
            EXPECT_NEAR(r.longitude, c.fix.lon, 2e-5);
        }
        EXPECT_EQ(r.street, c.street);
        EXPECT_EQ(r.city, L"Old Town"); // the area of kind 2 the road lies in
        EXPECT_EQ(r.country, L"Testland");
        EXPECT_EQ(r.countryId, 49);
        EXPECT_TRUE(r.matched);
        EXPECT_EQ(r.satellites, 8);
    }
}

// The built-in receiver: a drive along Main Street recorded as the receiver reports it,
// replayed by the receiver library and read through the receiver device in the GPS
// receiver's device mode. No replay is open, so the manager takes the receiver's word:
// its fixes are valid fixes with the position, speed and heading of the drive.
TEST_F(GPSManagerDriveTest, TheBuiltInReceiversFixesAreValidFixes) {
    const char* before = std::getenv(GpsTmc::kEpochVariable);
    const std::string kept = before != nullptr ? before : "";
    setenv(GpsTmc::kEpochVariable, "100", 1);
    std::vector<DriveFix> drive;
    for (int i = 0; i < 30; ++i) {
        DriveFix fix = OnMainStreet(10.0 * i, 100.0);
        fix.altitude = 100.0 + i; // tells each fix's record apart
        drive.push_back(fix);
    }
    root.WriteHostFile(GpsTmc::kNmeaLogPath, NmeaDriveWriter::Drive(drive));
    GNSDevice::Pointer device;
    GNSDevice::getInstance(device);
    ASSERT_TRUE(device);
    ASSERT_TRUE(device->open(1, 4800, false, 0, false, nullptr));
    GNSDevice::Pointer held = device;
    ReceiverDevice::SetProvider([held] {
        GNSDevice::Pointer share = held;
        return std::shared_ptr<ReceiverDevice>(
            share.get(), [share](ReceiverDevice*) mutable { share.release(); });
    });
    OnboardServerPtr server = Create();
    GPSManagerImpl manager(kIni);
    manager.setServer(server, datasets);
    SharedStatusRecorder recorder(manager);
    GpsReceiverPtr receiver;
    server->GetGPSReceiver(receiver);
    ASSERT_TRUE(receiver);
    ASSERT_EQ(receiver->setMode(4), GpsReceiver::kSuccess);
    EXPECT_FALSE(manager.isPortOpen());

    // The device's window takes the library's reports on this thread.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    GPSInfo r;
    bool seen = false;
    while (!seen && std::chrono::steady_clock::now() < deadline) {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        seen = recorder.FindAltitudeAtLeast(110, r);
        if (!seen)
            Sleep(5);
    }
    receiver->setMode(0);
    device->close();
    ReceiverDevice::SetProvider({});
    GNSDevice::releaseInstance();
    if (before != nullptr)
        setenv(GpsTmc::kEpochVariable, kept.c_str(), 1);
    else
        unsetenv(GpsTmc::kEpochVariable);

    ASSERT_TRUE(seen);
    const DriveFix& fix = drive[static_cast<std::size_t>(r.altitude - 100)];
    EXPECT_EQ(r.status, GPSInfo::kValidFix);
    EXPECT_FLOAT_EQ(r.hdop, 1.0f);
    EXPECT_NEAR(r.latitude, fix.lat, 1e-5);
    EXPECT_NEAR(r.longitude, fix.lon, 2e-5);
    EXPECT_EQ(r.speed, 36);
    EXPECT_EQ(r.heading, 90);
    EXPECT_EQ(r.street, L"Main Street");
    EXPECT_TRUE(r.matched);
}

} // namespace
