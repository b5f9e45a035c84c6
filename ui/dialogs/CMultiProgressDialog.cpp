/*
 * Extends the progress dialog with a counter, a target text and a second bar. Each report changes
 * its element, invalidates that element's rectangle and then pumps the message queue, so the
 * repaint happens while the operation is still running. Layout, colours and painting call the base
 * version first and then handle the added elements.
 */
#include "ui/dialogs/CMultiProgressDialog.h"

#include "ui/dialogs/detail/LanguageFormat.h"

namespace {

constexpr int kTextSize = 128;
constexpr UINT kTitleText = 785;
constexpr UINT kTitleFromText = 786;
constexpr UINT kTitleToText = 787;
constexpr UINT kCounterFormat = 94;
constexpr UINT kTotalTitleText = 95;

} // namespace

CMultiProgressDialog::CMultiProgressDialog(CWnd* parent, UINT templateId, HINSTANCE textModule)
    : CProgressDialog(parent, templateId, textModule) {
    layoutFile_ = L"multiprogressdlglt.ini";
}

std::wstring CMultiProgressDialog::FormatCounter(const std::wstring& format, int value) {
    return dialogs_detail::FillLanguageFormat(format, L'd', std::to_wstring(value));
}

// Calls the callback interface directly and not CProgressDialog::SetIndex, which would pump the
// queue before the counter text has changed.
void CMultiProgressDialog::SetIndex(std::int32_t index) {
    IProgressCallback::SetIndex(index);
    currTitle_.SetText(FormatCounter(counterFormat_, index));
    InvalidateElement(currTitle_.GetRect());
    PumpMessages();
}

void CMultiProgressDialog::SetTotalProgress(std::int32_t percent) {
    RECT changed{};
    // Only the rectangle reported as changed is repainted; the queue is pumped either way.
    if (totalProgress_.SetPercent(percent, changed))
        InvalidateElement(changed);
    PumpMessages();
}

void CMultiProgressDialog::SetTexts(const wchar_t* from, const wchar_t* to) {
    // A null target keeps the old text. The base call comes last because it pumps the queue, so
    // both texts are repainted together.
    if (to != nullptr) {
        routeTo_.SetText(FirstThreeLines(to));
        InvalidateElement(routeTo_.GetRect());
    }
    CProgressDialog::SetTexts(from, to);
}

void CMultiProgressDialog::CreateControls() {
    CProgressDialog::CreateControls();
    if (GetTextModule() == nullptr)
        return;
    title_.SetText(LoadText(kTitleText, kTextSize));
    // Replaces text 787, which the base call has just put into this element, so it must come after
    // that call.
    titleFrom_.SetText(LoadText(kTitleFromText, kTextSize));
    titleTo_.SetText(LoadText(kTitleToText, kTextSize));
    counterFormat_ = LoadText(kCounterFormat, kTextSize);
    // The counter shows 1 until the first SetIndex arrives.
    currTitle_.SetText(FormatCounter(counterFormat_, 1));
    totalTitle_.SetText(LoadText(kTotalTitleText, kTextSize));
}

void CMultiProgressDialog::ReadControlLayouts(const std::wstring& path) {
    CProgressDialog::ReadControlLayouts(path);
    for (CSkinStatic* control : {&titleTo_, &routeTo_, &currTitle_, &totalTitle_,
                                 static_cast<CSkinStatic*>(&totalProgress_)})
        control->ReadLayout(path);
}

void CMultiProgressDialog::ApplyControlColors() {
    CProgressDialog::ApplyControlColors();
    for (CSkinStatic* control : {&titleTo_, &routeTo_, &currTitle_, &totalTitle_,
                                 static_cast<CSkinStatic*>(&totalProgress_)})
        control->ApplySkinStyle();
}

void CMultiProgressDialog::PaintControls(HDC dc) {
    CProgressDialog::PaintControls(dc);
    titleTo_.Draw(dc);
    routeTo_.Draw(dc);
    currTitle_.Draw(dc);
    totalTitle_.Draw(dc);
    totalProgress_.Draw(dc);
}
