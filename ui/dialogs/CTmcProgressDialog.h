#pragma once
// The progress dialog of the check of traffic messages against the route: up to three of
// the messages with their road signs, no cancel button.

#include "traffic/TMCMessage.h"
#include "ui/controls/CTmcSign.h"
#include "ui/dialogs/CProgressDialog.h"

#include <array>

class CTmcProgressDialog : public CProgressDialog {
public:
    static constexpr std::size_t kRows = 3;

    CTmcProgressDialog(CWnd* parent, UINT templateId, HINSTANCE textModule = nullptr);

    // The first three entries' messages, one to a row; the list's sign sets are copied.
    void SetMessages(const TMCCollisionList& entries);
    void CreateControls() override;

    CSkinStatic& Message(std::size_t row) { return messages_[row]; }
    CTmcSign& Sign(std::size_t row) { return signs_[row]; }

protected:
    void ReadControlLayouts(const std::wstring& path) override;
    void ApplyControlColors() override;
    void PaintControls(HDC dc) override;

private:
    std::array<CSkinStatic, kRows> messages_{CSkinStatic{L"message_first"},
                                             CSkinStatic{L"message_second"},
                                             CSkinStatic{L"message_third"}};
    std::array<CTmcSign, kRows> signs_{CTmcSign{L"tmcbar_first"}, CTmcSign{L"tmcbar_second"},
                                       CTmcSign{L"tmcbar_third"}};
    std::array<std::set<std::wstring>, kRows> signSets_;
};
