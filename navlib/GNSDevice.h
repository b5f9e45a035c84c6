#pragma once
// The program's one connection to the device's GPS and RDS/TMC receiver, driven by the
// receiver library "gpstmc.dll". The library reports to a hidden window of the thread that
// created the instance (the user interface thread, which must pump its messages); the
// reports become two byte streams read like a serial port (NMEA sentences for the GPS
// side, RDS groups as hexadecimal text lines for the TMC side) and tuner events.

#include "framework/core/ConnectionList.h"
#include "framework/core/CountedCriticalSection.h"
#include "framework/core/EventPublisher.h"
#include "framework/core/MTModel.h"
#include "framework/core/MessageWindow.h"
#include "framework/core/SharedPtr.h"
#include "platform/modules/GpsTmcLibrary.h"
#include "platform/modules/Modules.h"
#include "positioning/ReceiverDevice.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class GNSDevice final : public ReceiverDevice {
public:
    using Pointer = SharedPtr<GNSDevice, vexo::MTModel>;

    // Frequencies are in units of 0.1 MHz (1080 = 108.0 MHz).
    struct StationInfo {
        DWORD frequency;
        DWORD stationCode;
        const wchar_t* name;
    };

    // The process-wide instance, created on the first call (on the thread that is to pump
    // its window); later calls share it.
    static void getInstance(Pointer& instance);
    // Empties the process-wide pointer (at exit); the device goes with the last holder.
    static void releaseInstance();

    // Events, fired on the window's thread.
    vexo::EventPublisher<StationInfo> stationEvent;
    vexo::EventPublisher<const wchar_t*> radioTextEvent;
    vexo::EventPublisher<const std::vector<DWORD>*> alternativeFrequenciesEvent;
    vexo::EventPublisher<DWORD> frequencyEvent;
    vexo::EventPublisher<void> tmcRestartEvent;
    vexo::EventPublisher<bool> tunerStateEvent;

    bool controlTuner(DWORD command, DWORD value);
    DWORD retune();
    DWORD getTunerFrequency();
    DWORD getTmcHealth();
    DWORD getRdsHealth();
    bool hasTMCData() const { return tmcDataSeen_ != 0; }
    ~GNSDevice() override;
    bool open(std::int32_t port, std::int32_t baud, bool portFlag, DWORD frequency, bool timerFlag,
              const wchar_t* portPrefix);
    void close();
    bool poll() override;
    bool probe(std::int32_t port, std::int32_t baud, const wchar_t* portPrefix);
    std::int32_t readTMC(void* buffer, std::int32_t size);
    std::int32_t readGPS(void* buffer, std::int32_t size) override;
    void setReading(bool reading) override;
    void resetTMCBuffer();

    // Whether the library loaded with every function the device needs.
    bool IsLibraryLoaded() const { return library_ != nullptr; }
    bool IsOpen() const { return deviceOpen_ != 0; }
    bool IsTunerReady() const { return tunerReady_ != 0; }
    HWND GetWindow() const { return messageWindow_.hwnd; }

    // The radio text in title case: upper case first and after one of " .-(;,/\",
    // lower case elsewhere, and "Ad ", "Ak ", "As " keep their second letter upper case.
    static std::wstring TitleCase(const std::wstring& text);

    vexo::ConnectionList& GetConnectionList() { return connections_; }

    GNSDevice(const GNSDevice&) = delete;
    GNSDevice& operator=(const GNSDevice&) = delete;

private:
    GNSDevice();

    using Result = LRESULT*;
    using Handled = BYTE*;
    void OnReceiverLost(UINT, WPARAM, LPARAM, Result, Handled);
    void OnReceiverReady(UINT, WPARAM, LPARAM, Result, Handled);
    void OnRdsGroup(UINT, WPARAM, LPARAM, Result, Handled);
    void OnGgaReady(UINT, WPARAM, LPARAM, Result, Handled);
    void OnVtgReady(UINT, WPARAM, LPARAM, Result, Handled);
    void OnRmcReady(UINT, WPARAM, LPARAM, Result, Handled);
    void OnGsvWatch(UINT, WPARAM, LPARAM, Result, Handled);
    void OnTuningFinished(UINT, WPARAM, LPARAM, Result, Handled);
    void OnRadioText(UINT, WPARAM, LPARAM, Result, Handled);
    void OnStation(UINT, WPARAM, LPARAM, Result, Handled);
    void OnAlternativeFrequencies(UINT, WPARAM, LPARAM, Result, Handled);
    void OnTimer(UINT, WPARAM, LPARAM, Result, Handled);

    void BindLibrary();
    // Reads one sentence through the function into the read buffer and appends it.
    bool ReadAndAppend(GpsTmc::ReadRawFunction read);
    // Under the GPS lock: appends, keeps the newest 1000 bytes, stamps, wakes the reader.
    void AppendGps(const char* sentence);
    void AppendGpsLocked(const char* sentence);
    // True when the receiver is alive (see readGPS).
    bool CheckLiveness();
    // Whether a reader has GPS bytes to use or works on some.
    bool GpsInWork();
    void Stamp();

    vexo::ConnectionList connections_;
    MessageWindow messageWindow_;
    DWORD tunerFrequency_ = 0;
    DWORD lastTunerCommand_ = 0;
    DWORD stationCode_ = 0;
    std::wstring stationName_;
    std::wstring radioText_;
    std::atomic<BYTE> deviceOpen_{0};
    std::atomic<BYTE> tunerReady_{0};

    HMODULE library_ = nullptr;
    GpsTmc::InitFunction init_ = nullptr;
    GpsTmc::ReInitFunction reInit_ = nullptr;
    GpsTmc::UninitFunction uninit_ = nullptr;
    GpsTmc::ControlTunerFunction controlTuner_ = nullptr;
    GpsTmc::TunerFrequencyFunction getTunerFrequency_ = nullptr;
    GpsTmc::RdsStationFunction getRdsStation_ = nullptr;
    GpsTmc::RdsAFFunction getRdsAF_ = nullptr;
    GpsTmc::HealthFunction getRdsHealth_ = nullptr;
    GpsTmc::RadiotextFunction getRadiotext_ = nullptr;
    GpsTmc::RdsTimeFunction getRdsTime_ = nullptr;
    GpsTmc::ReadRawFunction readRawGGA_ = nullptr;
    GpsTmc::ReadRawFunction readRawVTG_ = nullptr;
    GpsTmc::ReadRawFunction readRawRMC_ = nullptr;
    GpsTmc::HealthFunction getTmcHealth_ = nullptr;
    GpsTmc::ReadRawFunction readRawGSV_ = nullptr;
    GpsTmc::SetParamFunction setParam_ = nullptr;
    GpsTmc::GetParamFunction getParam_ = nullptr;
    GpsTmc::DefineValidLtnsFunction defineValidLtns_ = nullptr;
    GpsTmc::AlternateGpsPortFunction alternateGpsPort_ = nullptr;

    std::vector<char> tmcBuffer_;
    CountedCriticalSection tmcLock_;
    std::vector<char> gpsBuffer_;
    CountedCriticalSection gpsLock_;
    // Guarded by gpsLock_: whether a reader reads the GPS stream, and whether it still
    // works on the chunk handed out last. Together with unread bytes they make the
    // program busy for the idle test (platform::IsMessageIdle).
    bool gpsReader_ = false;
    bool gpsChunkInWork_ = false;

    std::int32_t port_ = -1;
    std::int32_t baud_ = -1;
    DWORD initialFrequency_ = 0;
    BYTE portFlag_ = 0;
    std::wstring portPrefix_;
    BYTE automaticPort_ = 0;
    BYTE tunerSetUp_ = 0;
    BYTE timerFlag_ = 0;
    std::atomic<BYTE> tmcIntakeSuspended_{0};
    std::atomic<BYTE> tmcDataSeen_{0};
    std::atomic<DWORD> lastDataTime_{0};
    std::vector<char> previousGpsBlock_;
    BYTE oemFlag_ = 0;
    char readBuffer_[256] = {};
    char savedRmc_[256] = {};
    BYTE skipNextRmc_ = 0;
    HANDLE gpsDataEvent_ = nullptr;
    HANDLE tunerDoneEvent_ = nullptr;
};
