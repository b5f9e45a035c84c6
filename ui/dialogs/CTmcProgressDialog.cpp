/*
 * Fills three fixed rows, each a message text and a road sign, from the head of a collision list,
 * and adds those rows to the base dialog's layout, colour and paint steps. SetMessages only stores
 * the content and asks for a repaint if there is a window; the drawing itself happens in
 * PaintControls.
 */
#include "ui/dialogs/CTmcProgressDialog.h"

namespace {

constexpr UINT kTitleText = 96;
constexpr int kNoPlateKind = 2;
constexpr int kNoPlateRoadClass = 17;

} // namespace

CTmcProgressDialog::CTmcProgressDialog(CWnd* parent, UINT templateId, HINSTANCE textModule)
    : CProgressDialog(parent, templateId, textModule) {
    layoutFile_ = L"tmcprogressdlg.ini";
}

void CTmcProgressDialog::SetMessages(const TMCCollisionList& entries) {
    std::size_t row = 0;
    for (const TMCCollisionEntry& entry : entries) {
        // With five entries, rows 0 to 2 take the first three in list order; the loop ends before
        // index 3 would leave the arrays.
        if (row == kRows)
            break;
        const TMCMessage& message = entry.message;
        messages_[row].SetText(message.m_summary);
        signSets_[row] = message.m_signs;
        // The control gets the address of the dialog's own copy, so it does not depend on the
        // caller's list; an empty set is passed as null.
        signs_[row].SetSigns(signSets_[row].empty() ? nullptr : &signSets_[row]);
        if (message.m_plateKind == kNoPlateKind)
            signs_[row].SetSign(L"", kNoPlateRoadClass, kNoPlateKind);
        else
            signs_[row].SetSign(message.m_roadText, message.m_roadClass, message.m_plateKind);
        ++row;
    }
    if (m_hWnd != nullptr)
        Invalidate(true);
}

void CTmcProgressDialog::CreateControls() {
    CProgressDialog::CreateControls();
    if (GetTextModule() != nullptr)
        title_.SetText(LoadText(kTitleText, 128));
    if (cancel_.m_hWnd != nullptr)
        cancel_.ShowWindow(SW_HIDE);
}

void CTmcProgressDialog::ReadControlLayouts(const std::wstring& path) {
    CProgressDialog::ReadControlLayouts(path);
    for (std::size_t row = 0; row < kRows; ++row) {
        messages_[row].ReadLayout(path);
        signs_[row].ReadLayout(path);
    }
}

void CTmcProgressDialog::ApplyControlColors() {
    CProgressDialog::ApplyControlColors();
    for (std::size_t row = 0; row < kRows; ++row) {
        messages_[row].ApplySkinStyle();
        signs_[row].ApplySkinStyle();
    }
}

void CTmcProgressDialog::PaintControls(HDC dc) {
    // The base paints first, so the rows lie over it, and a sign lies over a message where they
    // overlap.
    CProgressDialog::PaintControls(dc);
    for (CSkinStatic& message : messages_)
        message.Draw(dc);
    for (CTmcSign& sign : signs_)
        sign.Draw(dc);
}
