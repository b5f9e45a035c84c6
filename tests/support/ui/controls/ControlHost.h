#pragma once
// A parent window for controls under test that records the messages it gets, and a shell
// that records what the controls ask of it.

#include "platform/mfc/CWnd.h"
#include "ui/controls/IShellServices.h"

#include <vector>

namespace test_support {

class RecordingParent : public CWnd {
public:
    // A 480 x 640 top-level window of its own class.
    RecordingParent();

    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Message> messages;
    // The messages of one kind.
    std::vector<Message> Of(UINT message) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Registered while it exists.
class RecordingShell : public IShellServices {
public:
    RecordingShell() { IShellServices::Set(this); }
    ~RecordingShell() override { IShellServices::Set(nullptr); }

    void RestartDemoTimer() override { ++demoTimerRestarts; }
    HINSTANCE GetLanguageModule() override { return languageModule; }

    int demoTimerRestarts = 0;
    HINSTANCE languageModule = nullptr;
};

} // namespace test_support
