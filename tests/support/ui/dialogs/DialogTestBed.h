#pragma once
// What the dialog tests run on: the program of the view tests with the dialogs' services
// installed and the program marked started, and a modal dialog driven from inside its own
// loop.

#include "platform/mfc/CDialog.h"
#include "tests/support/ui/views/ProgramBed.h"
#include "ui/controls/IShellServices.h"

#include <functional>
#include <string>

namespace test_support {

// Runs DoModal and calls whileShown from inside the dialog's loop once it is shown and
// painted; a dialog whileShown leaves running is then ended with IDCANCEL.
INT_PTR RunModal(CDialog& dialog, const std::function<void()>& whileShown);

// Ends the next dialog that is shown (the newest live one once the queue is idle) with the
// result, as the driver's tap would.
void AnswerNextDialog(int result);
// Runs the action on the next dialog that is shown, from inside its loop.
void OnNextDialog(std::function<void(CDialog&)> action);

// The language library a dialog takes its texts from, in place of the document's (which
// the test beds do not load), for as long as the object lives.
class LanguageShell : public IShellServices {
public:
    explicit LanguageShell(HINSTANCE module) : module_(module) { IShellServices::Set(this); }
    ~LanguageShell() override { IShellServices::Set(nullptr); }
    void RestartDemoTimer() override {}
    HINSTANCE GetLanguageModule() override { return module_; }

private:
    HINSTANCE module_;
};

class DialogBed : public ProgramBed {
public:
    explicit DialogBed(const std::string& hardwareKeys = "",
                       CStrVanDoc::NavLibFactory factory = nullptr);
    ~DialogBed() override;
};

} // namespace test_support
