/*
 * Puts one traffic message before the driver and reports the answer as the dialog's result: IDOK
 * for the use button, IDIGNORE for the ignore button. CreateControls loads the texts and makes the
 * buttons, then FillFromEntry turns the entry into title, sign, message and recommendation, which
 * DrawContents paints. The dialog keeps only a pointer to the entry, so the entry must outlive its
 * use here. Nothing is passed to a manager; acting on the answer is left to the caller.
 */
#include "ui/dialogs/CTmcOnRouteDialog.h"

#include "framework/config/CProfileManager.h"
#include "ui/shell/LanguageFormat.h"

namespace {

constexpr int kTextSize = 128;
constexpr UINT kNewCollisionText = 153;
constexpr UINT kRecommendText = 154;
constexpr UINT kUseText = 155;
constexpr UINT kIgnoreText = 156;

} // namespace

CTmcOnRouteDialog::CTmcOnRouteDialog(CWnd* parent, const TMCCollisionEntry* entry,
                                     HINSTANCE textModule)
    : CBaseDialog(parent, kPopupTemplate, textModule), entry_(entry) {
    layoutFile_ = L"tmconroutedlglt.ini";
}

void CTmcOnRouteDialog::CreateControls() {
    // Loaded first, because the buttons take their captions from these texts and FillFromEntry
    // builds the title and the recommendation from them.
    newCollisionText_ = LoadText(kNewCollisionText, kTextSize);
    recommendFormat_ = LoadText(kRecommendText, kTextSize);
    useText_ = LoadText(kUseText, kTextSize);
    ignoreText_ = LoadText(kIgnoreText, kTextSize);

    const RECT provisional{0, 0, 40, 20};
    use_.Create(useText_.c_str(), WS_CHILD | WS_VISIBLE, provisional, this, kUseId);
    ignore_.Create(ignoreText_.c_str(), WS_CHILD | WS_VISIBLE, provisional, this, kIgnoreId);
    RegisterButton(&use_);
    RegisterButton(&ignore_);
    CBaseDialog::CreateControls();
    use_.SetFocus();
    FillFromEntry();
    UpdateWindow();
}

void CTmcOnRouteDialog::FillFromEntry() {
    // Without an entry the dialog still opens with both buttons, but no message is filled in.
    if (entry_ == nullptr)
        return;
    const TMCMessage& m = entry_->message;
    // Origin 1 is an ended collision, which is never asked about.
    title_.SetText(entry_->noticeFlag == 1 ? std::wstring() : newCollisionText_);
    sign_.SetSigns(m.m_signs.empty() ? nullptr : &m.m_signs);
    if (m.m_plateKind == 2)
        sign_.SetSign(L"", 17, 2);
    else
        sign_.SetSign(m.m_roadText, m.m_roadClass, m.m_plateKind);
    message_.SetText(m.MessageText());
    // The language text is data: its one placeholder is filled by the checked formatter.
    std::wstring sentence;
    // The sentence names the recommended button by its own caption: a nonzero m_detour inserts
    // useText_, zero inserts ignoreText_.
    LanguageFormat::Format(recommendFormat_,
                           {static_cast<std::uint8_t>(m.m_detour) != 0 ? useText_ : ignoreText_},
                           sentence);
    recommend_.SetText(sentence);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CTmcOnRouteDialog::ApplyColors() {
    CBaseDialog::ApplyColors();
    for (CLinkedButton* button : {&use_, &ignore_}) {
        // The buttons have windows only after CreateControls, so each is tested; the text items
        // and the sign are painted by DrawContents.
        if (button->m_hWnd != nullptr) {
            button->ApplySkinStyle();
            button->Invalidate(true);
        }
    }
    for (CSkinStatic* item : {&title_, &message_, &recommend_, static_cast<CSkinStatic*>(&sign_)})
        item->ApplySkinStyle();
}

void CTmcOnRouteDialog::ApplyLayout() {
    const std::wstring path = LayoutPath();
    auto profiles = CProfileManager::GetInstance();
    // The layout file stays open until the base class, the buttons and the text items have all
    // read their places.
    profiles->OpenFile(path, true);
    CBaseDialog::ApplyLayout();
    for (CLinkedButton* button : {&use_, &ignore_})
        if (button->m_hWnd != nullptr)
            button->ReadLayout(path);
    for (CSkinStatic* item : {&title_, &message_, &recommend_, static_cast<CSkinStatic*>(&sign_)})
        item->ReadLayout(path);
    profiles->CloseFile(path);
}

void CTmcOnRouteDialog::DrawContents(HDC dc) {
    title_.Draw(dc);
    message_.Draw(dc);
    recommend_.Draw(dc);
    sign_.Draw(dc);
}

bool CTmcOnRouteDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(m_hWnd, &paint);
        if (dc != nullptr)
            DrawContents(dc);
        // Called even when BeginPaint gave no device context, as the two calls must be paired.
        EndPaint(m_hWnd, &paint);
        *result = 0;
        return true;
    }
    return CBaseDialog::OnWndMsg(message, wParam, lParam, result);
}

bool CTmcOnRouteDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kUseId:
        EndDialog(IDOK);
        return true;
    case kIgnoreId:
        // A result of its own, so that the caller can tell a deliberate ignore from a cancelled
        // dialog.
        EndDialog(IDIGNORE);
        return true;
    default:
        return CBaseDialog::OnCommand(wParam, lParam);
    }
}
