/*
 * Carries status reports from the TMC manager's thread to the window's own thread. OnTmcEvent
 * records the status and posts a message, and WindowProc then sets the state, visibility and
 * repaint. Reports are dropped while there is no window, so Connect has to follow the window's
 * creation for the current status to be taken.
 */
#include "ui/controls/CTmcStatusButton.h"

CTmcStatusButton::CTmcStatusButton(const std::wstring& name) : CStatusButton(name) {}

CTmcStatusButton::~CTmcStatusButton() {
    // The subscribed handler captures this, so it must be gone before the members are destroyed.
    Disconnect();
}

void CTmcStatusButton::Connect() {
    IStatusServices* services = IStatusServices::Get();
    if (services == nullptr)
        return;
    // Ends an earlier subscription first, so that connecting twice does not leave two handlers
    // registered.
    Disconnect();
    tmc_ = services->GetTMCManager();
    if (tmc_ == nullptr)
        return;
    subscription_ = tmc_->Subscribe([this](const TMCStatus& status) { OnTmcEvent(status); });
    OnTmcEvent(tmc_->getStatus());
}

void CTmcStatusButton::Disconnect() {
    if (tmc_ != nullptr)
        tmc_->Unsubscribe(subscription_);
    tmc_ = nullptr;
}

void CTmcStatusButton::Show(bool allowed) {
    showAllowed_ = allowed;
    if (m_hWnd != nullptr)
        ShowWindow(allowed && GetStatus() != 0 ? SW_SHOW : SW_HIDE);
}

void CTmcStatusButton::OnTmcEvent(const TMCStatus& status) {
    if (!WindowExists())
        return;
    {
        std::lock_guard<std::mutex> lock(lastLock_);
        if (!(status == last_))
            repaintNeeded_ = true;
        last_ = status;
    }
    PostMessage(kTmcStatusChanged, static_cast<WPARAM>(status.status),
                static_cast<LPARAM>(status.messageCount));
}

LRESULT CTmcStatusButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kTmcStatusChanged)
        return CStatusButton::WindowProc(message, wParam, lParam);
    const auto status = static_cast<int>(wParam);
    if (status != 0) {
        // Status 1 stays 1, and any other nonzero status becomes 2.
        SetStatus(status == 1 ? 1 : 2);
        if (showAllowed_)
            ShowWindow(SW_SHOW);
    } else {
        ShowWindow(SW_HIDE);
        SetStatus(0);
    }
    // Reads and clears the flag in one step, so a change reported meanwhile sets it again for its
    // own message. An unchanged status causes no repaint here.
    if (repaintNeeded_.exchange(false)) {
        Invalidate(true);
        UpdateWindow();
    }
    return 0;
}

void CTmcStatusButton::OnClicked() {
    IStatusServices* services = IStatusServices::Get();
    if (services == nullptr || tmc_ == nullptr)
        return;
    if (tmc_->getStatus().status == 0) {
        services->MessageBox(this, kTmcOffText);
        return;
    }
    if (std::unique_ptr<IModalDialog> dialog = services->CreateTmcDialog(this, tmc_))
        dialog->DoModal();
}
