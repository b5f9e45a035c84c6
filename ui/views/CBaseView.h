#pragma once
// The base of every task view. So far it shows the view's name on a plain background
// until the view's own screen is built.

#include "platform/mfc/CView.h"
#include "ui/shell/ShellViewClasses.h"

class CBaseView : public CView, public IShellView {
    DECLARE_DYNAMIC(CBaseView)

public:
    void Activate(bool active) override { active_ = active; }
    void AttachStatusControls() override {}
    bool IsActive() const { return active_; }
    int InitialUpdates() const { return initialUpdates_; }
    void OnInitialUpdate() override;

    // Registers every view class with the main frame.
    static void RegisterViewClasses();

protected:
    CBaseView() = default;
    void OnDraw(CDC* dc) override;
    // The name the placeholder shows.
    virtual const wchar_t* Caption() const = 0;

private:
    bool active_ = false;
    int initialUpdates_ = 0;
};
