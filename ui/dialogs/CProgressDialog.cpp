/*
 * Keeps a dialog alive while a long operation occupies its thread. The operation's reports update
 * the elements and end in PumpMessages, which dispatches paints, timers and the dialog's own input
 * and stores the rest in held_. A press of the cancel button only sets cancelled_, which
 * QueryCancel hands back to the operation. The destructor posts the held messages again.
 */
#include "ui/dialogs/CProgressDialog.h"

#include "framework/config/CProfileManager.h"
#include "ui/dialogs/detail/TextLines.h"

namespace {

constexpr int kTextSize = 128;
constexpr UINT kTitleText = 785;
constexpr UINT kTitleFromText = 787;
constexpr UINT kCancelText = 98;

} // namespace

CProgressDialog::CProgressDialog() : CProgressDialog(nullptr, kPopupTemplate) {}

CProgressDialog::CProgressDialog(CWnd* parent, UINT templateId, HINSTANCE textModule)
    : CBaseDialog(parent, templateId, textModule) {
    layoutFile_ = L"progressdlglt.ini";
}

CProgressDialog::~CProgressDialog() {
    RepostHeldMessages();
}

std::wstring CProgressDialog::FirstThreeLines(const wchar_t* text) {
    // The leading :: selects the free function; without it the member would call itself without
    // end. A null text gives an empty string.
    return text != nullptr ? ::FirstThreeLines(text) : std::wstring();
}

bool CProgressDialog::QueryCancel() {
    // Pumping comes first so that a click still waiting in the queue counts in this very query.
    PumpMessages();
    return cancelled_;
}

void CProgressDialog::SetCount(std::int32_t count) {
    IProgressCallback::SetCount(count);
    PumpMessages();
}

void CProgressDialog::SetIndex(std::int32_t index) {
    IProgressCallback::SetIndex(index);
    PumpMessages();
}

// There is no bar for the whole here, so the value is ignored and the report only serves the
// queue.
void CProgressDialog::SetTotalProgress(std::int32_t) {
    PumpMessages();
}

void CProgressDialog::SetPartProgress(std::int32_t percent) {
    RECT changed{};
    if (currProgress_.SetPercent(percent, changed))
        InvalidateElement(changed);
    PumpMessages();
}

void CProgressDialog::SetTexts(const wchar_t* from, const wchar_t*) {
    routeFrom_.SetText(FirstThreeLines(from));
    InvalidateElement(routeFrom_.GetRect());
    PumpMessages();
}

void CProgressDialog::CreateControls() {
    const std::wstring cancelText = LoadText(kCancelText, kTextSize);
    cancel_.Create(cancelText.c_str(), WS_CHILD | WS_VISIBLE, RECT{0, 0, 40, 20}, this, kCancelId);
    RegisterButton(&cancel_);
    titleFrom_.SetText(LoadText(kTitleFromText, kTextSize));
    title_.SetText(LoadText(kTitleText, kTextSize));
    CBaseDialog::CreateControls();
    cancel_.SetFocus();
}

void CProgressDialog::ApplyLayout() {
    CBaseDialog::ApplyLayout();
    const std::wstring path = LayoutPath();
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(path, true);
    if (cancel_.m_hWnd != nullptr)
        cancel_.ReadLayout(path);
    // A virtual call made while the file is open, so that overrides read their elements from the
    // same open file.
    ReadControlLayouts(path);
    profiles->CloseFile(path);
}

void CProgressDialog::ReadControlLayouts(const std::wstring& path) {
    for (CSkinStatic* control :
         {&title_, &titleFrom_, &routeFrom_, static_cast<CSkinStatic*>(&currProgress_)})
        control->ReadLayout(path);
}

void CProgressDialog::ApplyColors() {
    CBaseDialog::ApplyColors();
    if (cancel_.m_hWnd != nullptr) {
        cancel_.ApplySkinStyle();
        cancel_.Invalidate(true);
    }
    ApplyControlColors();
}

void CProgressDialog::ApplyControlColors() {
    for (CSkinStatic* control :
         {&title_, &titleFrom_, &routeFrom_, static_cast<CSkinStatic*>(&currProgress_)})
        control->ApplySkinStyle();
}

void CProgressDialog::PaintControls(HDC dc) {
    titleFrom_.Draw(dc);
    title_.Draw(dc);
    routeFrom_.Draw(dc);
    currProgress_.Draw(dc);
}

void CProgressDialog::Close() {
    // The window is only hidden, since the operation may still be running and calling this object.
    cancelled_ = true;
    PumpMessages();
    if (m_hWnd != nullptr)
        ShowWindow(SW_HIDE);
}

bool CProgressDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(m_hWnd, &paint);
        if (dc != nullptr)
            PaintControls(dc);
        EndPaint(m_hWnd, &paint);
        *result = 0;
        return true;
    }
    return CBaseDialog::OnWndMsg(message, wParam, lParam, result);
}

bool CProgressDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kCancelId) {
        cancelled_ = true;
        // This handler usually runs from inside PumpMessages, so the pump has to tolerate being
        // entered again; it keeps its state in locals and only appends to held_.
        PumpMessages();
        return true;
    }
    return CBaseDialog::OnCommand(wParam, lParam);
}

void CProgressDialog::InvalidateElement(const RECT& rect) {
    // Reports may arrive before the window exists; then there is nothing to repaint.
    if (m_hWnd != nullptr)
        ::InvalidateRect(m_hWnd, &rect, TRUE);
}

// Climbs from the window through its parents, so the cancel button counts as the dialog's own. A
// thread message has no window and gives false.
bool CProgressDialog::IsOwnWindow(HWND window) const {
    for (; window != nullptr; window = ::GetParent(window)) {
        if (window == m_hWnd)
            return true;
    }
    return false;
}

void CProgressDialog::PumpMessages() {
    // What other threads send (a handed-over command line among them) waits as well.
    constexpr UINT kTake = PM_REMOVE | PM_QS_INPUT | PM_QS_POSTMESSAGE | PM_QS_PAINT;
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, kTake)) {
        // Paints have to be dispatched: WM_PAINT stays pending until its window is validated, so
        // holding it would make this loop endless. Hot keys and WM_QUIT are held whatever their
        // window, and without a dialog window only paints and timers are served.
        const bool served = message.message == WM_PAINT || message.message == WM_TIMER ||
                            (m_hWnd != nullptr && message.message != WM_HOTKEY &&
                             message.message != WM_QUIT && IsOwnWindow(message.hwnd));
        if (!served) {
            held_.push_back(message);
            continue;
        }
        // A message consumed during pre-translation must not be dispatched a second time.
        if (!WalkPreTranslateTree(nullptr, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

void CProgressDialog::RepostHeldMessages() {
    for (const MSG& message : held_) {
        // WM_QUIT is not an ordinary posted message, so it is raised again through PostQuitMessage
        // with its exit code from wParam. The others go back in the order they were held.
        if (message.message == WM_QUIT)
            PostQuitMessage(static_cast<int>(message.wParam));
        else
            PostMessageW(message.hwnd, message.message, message.wParam, message.lParam);
    }
    held_.clear();
}
