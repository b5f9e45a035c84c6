#pragma once
// The application's wait cursor for as long as the object lives.

#include "platform/mfc/CWinApp.h"

namespace views_detail {

class WaitCursor {
public:
    WaitCursor() : app_(AfxGetApp()) {
        if (app_ != nullptr)
            app_->BeginWaitCursor();
    }
    ~WaitCursor() {
        if (app_ != nullptr)
            app_->EndWaitCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    CWinApp* app_;
};

} // namespace views_detail
