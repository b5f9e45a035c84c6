#pragma once
// The demonstration, its timer and the first-run assistant as the device panels ask for
// them, recorded; registered for as long as the object lives.

#include "ui/views/IDevicePanelServices.h"

#include <string>
#include <vector>

namespace test_support {

class RecordingPanelServices : public IDevicePanelServices {
public:
    RecordingPanelServices() { IDevicePanelServices::Set(this); }
    ~RecordingPanelServices() override { IDevicePanelServices::Set(nullptr); }
    RecordingPanelServices(const RecordingPanelServices&) = delete;
    RecordingPanelServices& operator=(const RecordingPanelServices&) = delete;

    void StartDemo() override { calls.push_back("StartDemo"); }
    void SetDemoTimer(bool run) override {
        calls.push_back(run ? "StartDemoTimer" : "StopDemoTimer");
    }
    void RunFirstRunAssistant(const NavLibCorePtr& givenCore, HINSTANCE givenModule) override {
        calls.push_back("RunFirstRunAssistant");
        core = givenCore.get();
        module = givenModule;
    }

    std::vector<std::string> calls;
    NavLibCore* core = nullptr;
    HINSTANCE module = nullptr;
};

} // namespace test_support
