#pragma once
// The progress dialog with one fixed heading and no cancel button (blocking the road
// ahead).

#include "ui/dialogs/CProgressDialog.h"

class CSimpleProgressDialog : public CProgressDialog {
public:
    // The heading is string textId of the language library.
    CSimpleProgressDialog(UINT textId, CWnd* parent, UINT templateId,
                          HINSTANCE textModule = nullptr);

    void CreateControls() override;

    const std::wstring& GetHeading() const { return heading_; }

private:
    std::wstring heading_;
};
