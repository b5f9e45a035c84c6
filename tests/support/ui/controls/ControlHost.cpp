#include "tests/support/ui/controls/ControlHost.h"

namespace test_support {

RecordingParent::RecordingParent() {
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &CWnd::AfxWndProc;
        windowClass.lpszClassName = L"RecordingParent";
        return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
    CreateEx(0, L"RecordingParent", L"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 480, 640}, nullptr, 0);
}

std::vector<RecordingParent::Message> RecordingParent::Of(UINT message) const {
    std::vector<Message> found;
    for (const Message& m : messages)
        if (m.message == message)
            found.push_back(m);
    return found;
}

LRESULT RecordingParent::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    messages.push_back({message, wParam, lParam});
    return CWnd::WindowProc(message, wParam, lParam);
}

} // namespace test_support
