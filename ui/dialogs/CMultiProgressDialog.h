#pragma once
// The progress dialog of a route through several stops: besides the current part's bar it
// shows the part counter, the part's target text and the bar of the whole route.

#include "ui/dialogs/CProgressDialog.h"

class CMultiProgressDialog : public CProgressDialog {
public:
    CMultiProgressDialog(CWnd* parent, UINT templateId, HINSTANCE textModule = nullptr);

    void SetIndex(std::int32_t index) override;
    void SetTotalProgress(std::int32_t percent) override;
    void SetTexts(const wchar_t* from, const wchar_t* to) override;
    void CreateControls() override;

    // The format's first "%d" replaced by the value ("%%" reads "%"); any other
    // conversion stays as text, so a language text can never read arguments it lacks.
    static std::wstring FormatCounter(const std::wstring& format, int value);

    CSkinStatic& TitleTo() { return titleTo_; }
    CSkinStatic& RouteTo() { return routeTo_; }
    CSkinStatic& CurrentTitle() { return currTitle_; }
    CSkinStatic& TotalTitle() { return totalTitle_; }
    CProgressBar& TotalProgress() { return totalProgress_; }

protected:
    void ReadControlLayouts(const std::wstring& path) override;
    void ApplyControlColors() override;
    void PaintControls(HDC dc) override;

private:
    CSkinStatic titleTo_{L"title_to"};
    CSkinStatic routeTo_{L"route_to"};
    CSkinStatic currTitle_{L"curr_title"};
    CSkinStatic totalTitle_{L"total_title"};
    CProgressBar totalProgress_{L"total_progress"};
    std::wstring counterFormat_;
};
