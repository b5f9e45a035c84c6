#pragma once
// The question put to the driver, in manual TMC mode, about one traffic message found on
// the route: follow the recommendation (avoid the message's location, result 1) or ignore
// it (result 5); the Back key or a close from outside gives 2. The dialog shows the
// message's road sign, its text and a sentence naming the button that follows the
// recommendation; it changes neither the entry nor the TMC manager.

#include "traffic/TMCMessage.h"
#include "ui/controls/CLinkedButton.h"
#include "ui/controls/CSkinStatic.h"
#include "ui/controls/CTmcSign.h"
#include "ui/dialogs/CBaseDialog.h"

#include <string>

class CTmcOnRouteDialog : public CBaseDialog {
public:
    static constexpr UINT kUseId = 1;
    static constexpr UINT kIgnoreId = 5;

    // The entry is borrowed: the caller keeps it alive until the dialog has ended.
    CTmcOnRouteDialog(CWnd* parent, const TMCCollisionEntry* entry, HINSTANCE textModule = nullptr);

    void CreateControls() override;
    void ApplyColors() override;
    void ApplyLayout() override;

    CLinkedButton& UseButton() { return use_; }
    CLinkedButton& IgnoreButton() { return ignore_; }
    const CSkinStatic& TitleStatic() const { return title_; }
    const CSkinStatic& MessageStatic() const { return message_; }
    const CSkinStatic& RecommendStatic() const { return recommend_; }
    const CTmcSign& StatusBar() const { return sign_; }
    // Draws the statics and then the sign into the DC, as the paint handler does.
    void DrawContents(HDC dc);

protected:
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void FillFromEntry();

    const TMCCollisionEntry* entry_;
    CSkinStatic title_{L"title_static"};
    CSkinStatic message_{L"message_static"};
    CSkinStatic recommend_{L"recommend_static"};
    CTmcSign sign_{L"status_bar"};
    CLinkedButton use_{L"use_button"};
    CLinkedButton ignore_{L"ignore_button"};
    std::wstring newCollisionText_;
    std::wstring recommendFormat_;
    std::wstring useText_;
    std::wstring ignoreText_;
};
