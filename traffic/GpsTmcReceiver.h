#pragma once
// The receiver device over the device's receiver library "gpstmc.dll": the library reports
// to a hidden window of the opening thread, and every RDS group it posts becomes one text
// line of the TMC buffer. Reading pumps that window's messages, so the receiver is used
// from the one thread that opened it.

#include "traffic/IRdsReceiver.h"

#include "platform/modules/GpsTmcLibrary.h"
#include "platform/modules/Modules.h"

#include <string>

class GpsTmcReceiver final : public IRdsReceiver {
public:
    GpsTmcReceiver() = default;
    ~GpsTmcReceiver() override;
    GpsTmcReceiver(const GpsTmcReceiver&) = delete;
    GpsTmcReceiver& operator=(const GpsTmcReceiver&) = delete;

    bool Open() override;
    void Close() override;
    int ReadTMC(char* buffer, int size) override;
    bool ControlTuner(DWORD command, DWORD parameter, DWORD value) override;
    DWORD GetRdsHealth() override;

private:
    static LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Pump();

    HMODULE library_ = nullptr;
    GpsTmc::InitFunction init_ = nullptr;
    GpsTmc::UninitFunction uninit_ = nullptr;
    GpsTmc::ControlTunerFunction controlTuner_ = nullptr;
    GpsTmc::HealthFunction rdsHealth_ = nullptr;
    HWND window_ = nullptr;
    bool open_ = false;
    bool ready_ = false;
    std::string buffer_;
};
