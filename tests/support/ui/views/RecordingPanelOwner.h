#pragma once
// The owner view of the settings panel tests: the given window parents the panel's rows,
// and the change reports are recorded.

#include "ui/views/ISettingsPanelOwner.h"

#include <vector>

namespace test_support {

class RecordingPanelOwner : public ISettingsPanelOwner {
public:
    explicit RecordingPanelOwner(CWnd* window) : window_(window) {}
    CWnd* GetPanelWindow() override { return window_; }
    void SetPanelChanged(bool changed) override { changes.push_back(changed); }
    bool IsPanelChanged() const override { return !changes.empty() && changes.back(); }

    std::vector<bool> changes;

private:
    CWnd* window_;
};

} // namespace test_support
