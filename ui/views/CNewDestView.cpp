/*
 * Runs a three-button menu whose commands end in the start of a journey or in another view of the
 * main frame. Button presses come in through OnCommand, which opens the destination or route view
 * directly and hands the way home to OnHome. OnHome reads the stored home from the document,
 * copies it and passes the copy on to navigation.
 */
#include "ui/views/CNewDestView.h"

#include "navlib/StoredTargetRecord.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/views/detail/LanguageText.h"

IMPLEMENT_DYNCREATE(CNewDestView, CBaseView)

CNewDestView::CNewDestView() {
    layoutFile_ = kLayout;
    pending_ = {&home_, &route_, &navigation_};
}

void CNewDestView::OnInitialUpdate() {
    const RECT provisional{0, 0, 40, 20};
    home_.Create(L"", WS_CHILD | WS_VISIBLE, provisional, this, kHomeId);
    navigation_.Create(L"", WS_CHILD | WS_VISIBLE, provisional, this, kNavigationId);
    route_.Create(L"", WS_CHILD | WS_VISIBLE, provisional, this, kRouteId);
    // The base set-up runs once the three button windows exist, and the focus is set last because
    // it needs a window to go to.
    CBaseView::OnInitialUpdate();
    home_.SetFocus();
}

void CNewDestView::OnLanguageChanged(HINSTANCE module) {
    home_.SetWindowText(views_detail::LanguageText(module, 457).c_str());
    navigation_.SetWindowText(views_detail::LanguageText(module, 1).c_str());
    route_.SetWindowText(views_detail::LanguageText(module, 2).c_str());
    title_.SetText(views_detail::LanguageText(module, kTitleText));
}

void CNewDestView::OnHome() {
    CStrVanDoc* document = GetDocument();
    vexo::IntfPtr<StoredTargetRecord> stored =
        document != nullptr ? document->GetHomeTarget() : vexo::IntfPtr<StoredTargetRecord>();
    // A missing document, a missing record and a record with an empty city name end alike in the
    // "no home" message.
    if (!stored || stored->cityName.empty()) {
        if (IShellDialogs* dialogs = IShellDialogs::Get())
            dialogs->MessageBox(this, kNoHomeText, 0);
        return;
    }
    // A copy made by the library (looking the home up in the map may change the record);
    // without one the calculation reports the missing target.
    vexo::IntfPtr<StoredTargetRecord> home;
    if (!GetNavLibCore().IsEmpty())
        GetNavLibCore()->StoredTargetFactory(home);
    // The copy goes through the text form of the record. If the line can't be parsed, the copy is
    // dropped so that no half-filled target is driven to.
    if (home && !home->parseLine(stored->formatLine()))
        home.reset();
    NavigateToStoredTarget(home);
}

bool CNewDestView::OnCommand(WPARAM wParam, LPARAM lParam) {
    CMainFrame* frame = GetFrame();
    switch (LOWORD(wParam)) {
    case kHomeId:
        OnHome();
        return true;
    case kNavigationId:
        // The purpose is reset before the view opens. Without a document the view is still shown.
        if (CStrVanDoc* document = GetDocument())
            document->destinationPurpose = 0;
        if (frame != nullptr)
            frame->ShowTargetView(true);
        return true;
    case kRouteId:
        if (frame != nullptr)
            frame->ShowRouteManagerView(true);
        return true;
    default:
        return CBaseView::OnCommand(wParam, lParam);
    }
}
