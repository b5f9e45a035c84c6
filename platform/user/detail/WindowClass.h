#pragma once
// A registered window class.

#include "platform/user/User.h"

#include <string>

namespace platform::user {

struct WindowClass {
    std::wstring name;
    WNDCLASSW record{}; // lpszClassName points at name
    ATOM atom = 0;
};

} // namespace platform::user
