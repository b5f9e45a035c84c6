#include "tests/support/ui/dialogs/DialogTestBed.h"

#include "ui/dialogs/CBaseDialog.h"
#include "ui/dialogs/DialogServices.h"
#include "ui/shell/IDocumentDialogs.h"
#include "ui/shell/ShellStatusServices.h"
#include "ui/views/PreferencesServices.h"

#include <map>

namespace test_support {

namespace {

constexpr UINT kRunAction = WM_APP + 0x3A1;
std::map<HWND, std::function<void()>> actions;

LRESULT CALLBACK ActionProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A timer comes only when nothing is posted and nothing waits to be painted: the
    // dialog is shown and drawn by then.
    if (message == WM_TIMER && wParam == kRunAction) {
        KillTimer(window, kRunAction);
        auto found = actions.find(window);
        if (found != actions.end()) {
            const std::function<void()> action = found->second;
            action();
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

constexpr UINT kAnswerTimer = WM_APP + 0x3A2;
std::function<void(CDialog&)> nextAction;

LRESULT CALLBACK AnswerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kAnswerTimer) {
        const auto& live = CBaseDialog::LiveDialogs();
        CBaseDialog* dialog = live.empty() ? nullptr : live.back();
        if (dialog != nullptr && dialog->m_hWnd != nullptr && !dialog->IsModalEnded()) {
            KillTimer(window, kAnswerTimer);
            const auto action = std::move(nextAction);
            nextAction = nullptr;
            DestroyWindow(window);
            action(*dialog);
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

void AnswerNextDialog(int result) {
    OnNextDialog([result](CDialog& dialog) { dialog.EndDialog(result); });
}

void OnNextDialog(std::function<void(CDialog&)> action) {
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &AnswerProc;
        windowClass.lpszClassName = L"AnswerNextDialog";
        return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
    nextAction = std::move(action);
    HWND helper = CreateWindowExW(0, L"AnswerNextDialog", L"", WS_POPUP, 0, 0, 1, 1, nullptr,
                                  nullptr, nullptr, nullptr);
    SetTimer(helper, kAnswerTimer, USER_TIMER_MINIMUM, nullptr);
}

INT_PTR RunModal(CDialog& dialog, const std::function<void()>& whileShown) {
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &ActionProc;
        windowClass.lpszClassName = L"RunModalActions";
        return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
    HWND helper = CreateWindowExW(0, L"RunModalActions", L"", WS_POPUP, 0, 0, 1, 1, nullptr,
                                  nullptr, nullptr, nullptr);
    actions[helper] = [&dialog, &whileShown] {
        whileShown();
        if (dialog.m_hWnd != nullptr && !dialog.IsModalEnded())
            dialog.EndDialog(IDCANCEL);
    };
    SetTimer(helper, kRunAction, USER_TIMER_MINIMUM, nullptr);
    const INT_PTR result = dialog.DoModal();
    actions.erase(helper);
    DestroyWindow(helper);
    return result;
}

DialogBed::DialogBed(const std::string& hardwareKeys, CStrVanDoc::NavLibFactory factory)
    : ProgramBed(hardwareKeys, std::move(factory)) {
    CBaseDialog::SetSkinStyle(&Style());
    DialogServices::Install();
    CBaseDialog::SetStarted(true);
}

DialogBed::~DialogBed() {
    CBaseDialog::SetStarted(false);
    IShellDialogs::Set(nullptr);
    IDocumentDialogs::Set(nullptr);
    PreferencesServices::Set(nullptr);
    ShellStatusServices::SetGpsDialogFactory(nullptr);
    CBaseDialog::SetSkinStyle(nullptr);
}

} // namespace test_support
