#pragma once
// The notice that the map data may be out of date, with the question whether it is to
// appear again: "button_ok" ends it with IDYES, "button_no" with IDNO (the notice is then
// switched off by the caller), the Back key or a close from outside with IDCANCEL.

#include "ui/controls/CLinkedButton.h"
#include "ui/controls/CSkinStatic.h"
#include "ui/dialogs/CBaseDialog.h"

class COldMapDialog : public CBaseDialog {
public:
    static constexpr UINT kOkId = 1;
    static constexpr UINT kNoId = 2;
    static constexpr UINT kNoticeText = 736;
    static constexpr UINT kQuestionText = 285;
    static constexpr UINT kNoText = 286;
    static constexpr UINT kOkText = 287;
    static constexpr int kTextSize = 512;
    static constexpr const wchar_t* kLayout = L"oldmapdlglt.ini";

    explicit COldMapDialog(CWnd* parent, HINSTANCE textModule = nullptr);

    void OnOK() override;
    void CreateControls() override;
    void ApplyColors() override;
    void ApplyLayout() override;

    CLinkedButton& OkButton() { return ok_; }
    CLinkedButton& NoButton() { return no_; }
    CSkinStatic& Notice() { return notice_; }
    CSkinStatic& Question() { return question_; }

protected:
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CSkinStatic notice_{L"static_text"};
    CSkinStatic question_{L"static_agree"};
    CLinkedButton ok_{L"button_ok"};
    CLinkedButton no_{L"button_no"};
};
