#pragma once
// What the device panels ask of the document, the map view and the first-run assistant
// (IDevicePanelServices), on the program's current document and main frame.

#include "ui/views/IDevicePanelServices.h"

class DevicePanelServices : public IDevicePanelServices {
public:
    void StartDemo() override;
    void SetDemoTimer(bool run) override;
    void RunFirstRunAssistant(const NavLibCorePtr& core, HINSTANCE module) override;
};
