/*
 * Pages through a private copy of the manager's message list while station reports update the
 * frequency, name and quality under stationLock_. The driver's changes of decision are only
 * collected, as list indexes in toggled_, and reach the manager in OnCloseButton, which also
 * stores the station settings. The station and options buttons work on stationMode_, and
 * ApplyStationMode turns a new mode into a tuner command and a button text. Reports are shown only
 * between CreateControls, which sets windowShown_, and OnModalLoopEnded, which clears it.
 */
#include "ui/dialogs/CTmcDialog.h"

#include "framework/config/CProfileManager.h"
#include "platform/gdi/Imaging.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/controls/CSkinStyle.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/shell/LanguageFormat.h"

#include <cstdio>

namespace {

constexpr int kTextSize = 128;
// All bits set, the same DWORD that a kept PI code of -1 becomes when it is sent.
constexpr DWORD kNoValue = static_cast<DWORD>(-1);

std::wstring FormatText(const std::wstring& format,
                        const std::vector<LanguageFormat::Argument>& arguments) {
    // A language text is data: its placeholders are filled by the checked formatter.
    std::wstring out;
    LanguageFormat::Format(format, arguments, out);
    return out;
}

} // namespace

// Connects to the station event before there is a window. Reports arriving before CreateControls
// are dropped, because windowShown_ is still false. The destructor disconnects only if this
// connection was made.
CTmcDialog::CTmcDialog(CWnd* parent, const vexo::IntfPtr<TMCManagerImpl>& manager,
                       HINSTANCE textModule)
    : CBaseDialog(parent, kPopupTemplate, textModule), manager_(manager) {
    layoutFile_ = L"tmcdlglt.ini";
    if (CStrVanDoc* document = GetDocument()) {
        // A stored mode outside 1 to 3 is taken as the first (any station).
        const int mode = document->tmc.freqSearchMode;
        stationMode_ = mode >= 1 && mode <= 3 ? mode : 1;
        keptName_ = document->tmc.keptStationName;
    }
    if (manager_) {
        connected_ = manager_->stationEvent.connect(this, &CTmcDialog::OnStationEvent);
        TakeMessageList();
    }
}

CTmcDialog::~CTmcDialog() {
    // No report may reach the controls while they go.
    if (connected_)
        manager_->stationEvent.disconnect(this);
}

void CTmcDialog::TakeMessageList() {
    // A copy: the manager's vector is rebuilt by the next caller that asks for it.
    const std::vector<TMCMessage>* list = manager_->getMessageList();
    // A null list and an empty one both leave messages_ empty, and haveList_ tells them apart.
    // While it is false, paging and updating return at once and closing passes on no decisions.
    haveList_ = list != nullptr;
    messages_ = list != nullptr ? *list : std::vector<TMCMessage>();
}

// Finds a button by its id, which must lie between kPrevStationId and kCloseId. The array follows
// the order of the ids, so id 4 takes buttons[3], prevMessage_; a new id needs its entry at the
// same place.
CLinkedButton& CTmcDialog::Button(UINT id) {
    CLinkedButton* const buttons[] = {&prevStation_, &nextStation_, &options_, &prevMessage_,
                                      &nextMessage_, &status_,      &update_,  &close_};
    return *buttons[id - 1];
}

void CTmcDialog::CreateControls() {
    anyStationText_ = LoadText(146, kTextSize);
    keptStationText_ = LoadText(147, kTextSize);
    manualText_ = LoadText(148, kTextSize);
    clearFlagText_ = LoadText(810, kTextSize);
    setFlagText_ = LoadText(150, kTextSize);
    onRouteText_ = LoadText(151, kTextSize);
    countText_ = LoadText(152, kTextSize);

    // Only a size to create the windows with; ApplyLayout reads the real places from the layout
    // file.
    const RECT provisional{0, 0, 40, 20};
    const DWORD style = WS_CHILD | WS_VISIBLE;
    prevStation_.Create(L"", style, provisional, this, kPrevStationId);
    nextStation_.Create(L"", style, provisional, this, kNextStationId);
    options_.Create(anyStationText_.c_str(), style, provisional, this, kOptionsId);
    prevMessage_.Create(L"", style, provisional, this, kPrevMessageId);
    nextMessage_.Create(L"", style, provisional, this, kNextMessageId);
    status_.Create(L"", style, provisional, this, kStatusId);
    status_.SetValue(setFlagText_);
    update_.Create(LoadText(769, kTextSize).c_str(), style, provisional, this, kUpdateId);
    close_.Create(LoadText(768, kTextSize).c_str(), style, provisional, this, kCloseId);
    for (CLinkedButton* button :
         {static_cast<CLinkedButton*>(&close_), &prevStation_, &nextStation_,
          static_cast<CLinkedButton*>(&options_), &prevMessage_, &update_, &nextMessage_,
          static_cast<CLinkedButton*>(&status_)})
        RegisterButton(button);

    {
        // The starting texts and windowShown_ are set under one lock, so a report from the
        // manager's thread is either dropped or comes after them and is not overwritten.
        std::lock_guard<std::mutex> lock(stationLock_);
        frequency_.SetText(L"- Mhz");
        station_.SetText(L"");
        qualityLevel_ = 0;
        windowShown_ = m_hWnd != nullptr;
    }
    CBaseDialog::CreateControls();

    if (!manager_) {
        // Nothing to page through or decide on.
        prevMessage_.EnableWindow(false);
        nextMessage_.EnableWindow(false);
        ShowCurrentMessage();
        return;
    }
    std::uint32_t frequency = 0;
    std::uint32_t quality = 0;
    std::wstring name;
    std::int32_t piCode = -1;
    manager_->getStationInfo(frequency, quality, name, piCode);
    // Forced, so that the present station appears even in mode 3, where OnStation would otherwise
    // leave frequency and name alone.
    OnStation(frequency, static_cast<std::int32_t>(quality), name, true);
    // A station without a name leaves the name from the preferences in place.
    if (!name.empty())
        keptName_ = name;
    keptPiCode_ = piCode;
    // The first message is on show, so there is none before it. The focus goes to the next button
    // if there is a second message and to the close button if not, since a disabled button cannot
    // take it.
    prevMessage_.EnableWindow(false);
    if (messages_.size() <= 1) {
        nextMessage_.EnableWindow(false);
        close_.SetFocus();
    } else {
        nextMessage_.EnableWindow(true);
        nextMessage_.SetFocus();
    }
    options_.SetWindowText(OptionsText().c_str());
    ShowCurrentMessage();
}

// Adapts the manager's event to OnStation. The name may be null, and a std::wstring must not be
// built from a null pointer, so null becomes an empty name.
void CTmcDialog::OnStationEvent(TMCStationInfo info) {
    OnStation(info.frequency, static_cast<std::int32_t>(info.rdsHealth),
              info.name != nullptr ? std::wstring(info.name) : std::wstring(), false);
}

void CTmcDialog::OnStation(std::uint32_t frequency, std::int32_t quality, const std::wstring& name,
                           bool force) {
    // Reports come on the manager's thread and the forced call from CreateControls on the dialog's
    // own, so both take the lock before they look at windowShown_ or the texts.
    std::lock_guard<std::mutex> lock(stationLock_);
    if (!windowShown_)
        return;
    // While the driver tunes by hand only a forced report changes the shown station.
    if (force || stationMode_ != 3) {
        wchar_t text[32];
        // The frequency counts steps of 100 kHz: 1013 becomes "101.3 MHz".
        std::swprintf(text, 32, L"%4.1f MHz", frequency * 0.1);
        frequency_.SetText(text);
        station_.SetText(name);
        ::InvalidateRect(m_hWnd, &frequency_.GetRect(), TRUE);
        ::InvalidateRect(m_hWnd, &station_.GetRect(), TRUE);
    }
    // Held within 0 to 5 because it picks one of the six pictures in quality_: -3 gives 0 and 9
    // gives 5. Unlike the texts, it is updated in mode 3 too.
    qualityLevel_ = quality < 1 ? 0 : quality > 5 ? 5 : quality;
    ::InvalidateRect(m_hWnd, &qualityRect_, TRUE);
}

int CTmcDialog::GetQualityLevel() const {
    std::lock_guard<std::mutex> lock(stationLock_);
    return qualityLevel_;
}

std::wstring CTmcDialog::GetFrequencyText() const {
    std::lock_guard<std::mutex> lock(stationLock_);
    return std::wstring(frequency_.GetText());
}

std::wstring CTmcDialog::GetStationText() const {
    std::lock_guard<std::mutex> lock(stationLock_);
    return std::wstring(station_.GetText());
}

void CTmcDialog::OnModalLoopEnded() {
    {
        // Once the flag is cleared, a late report returns before it touches a control. The block
        // ends the lock before the base class carries on.
        std::lock_guard<std::mutex> lock(stationLock_);
        windowShown_ = false;
    }
    CBaseDialog::OnModalLoopEnded();
}

void CTmcDialog::ShowCurrentMessage() {
    // With no list or no message at the index, the status button is switched off and the sign and
    // texts stay as they are.
    if (!haveList_ || current_ >= messages_.size()) {
        status_.SetSplit(false);
        status_.EnableWindow(false);
        return;
    }
    const TMCMessage& m = messages_[current_];
    sign_.SetSigns(m.m_signs.empty() ? nullptr : &m.m_signs);
    if (m.m_plateKind == 2)
        sign_.SetSign(L"", 17, 2);
    else
        sign_.SetSign(m.m_roadText, m.m_roadClass, m.m_plateKind);
    // The index counts from 0 and the label from 1: index 2 of 7 messages is shown with the
    // numbers 3 and 7.
    statusLabel_ = FormatText(countText_, {static_cast<long long>(current_) + 1,
                                           static_cast<long long>(messages_.size())});
    status_.SetLabel(statusLabel_);
    // The decision can be changed only in TMC mode 2 and for a state other than 2. The flag comes
    // from the message's state and is turned round if the index is in toggled_, so a change
    // survives paging away and back: state 1 gives a set flag, and with a toggle a cleared one.
    if (m.m_state != 2 && manager_ && manager_->getTMCMode() == 2) {
        statusFlag_ = m.m_state == 1;
        if (toggled_.count(current_) != 0)
            statusFlag_ = !statusFlag_;
        ShowStatusValue();
        status_.SetSplit(true);
        status_.EnableWindow(true);
    } else {
        status_.SetSplit(false);
        status_.EnableWindow(false);
    }
    collider_.SetText(m.m_state != 2 ? onRouteText_ : std::wstring());
    message_.SetText(m.MessageText());
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CTmcDialog::ShowStatusValue() {
    status_.SetValue(statusFlag_ ? setFlagText_ : clearFlagText_);
    status_.Invalidate(true);
}

// Enables each button only if there is a message on its side, then moves the focus if the
// direction just used has come to its end. With three messages, stepping on to index 2 disables
// next, as 3 < 3 is false, and focuses the previous button.
void CTmcDialog::UpdateMessageButtons(bool movedBack) {
    const std::size_t count = messages_.size();
    nextMessage_.EnableWindow(current_ + 1 < count);
    // Compared without sign: at index 0 the index before wraps around and is never below.
    const bool previous = static_cast<std::uint32_t>(current_ - 1) < count;
    prevMessage_.EnableWindow(previous);
    if (movedBack && !previous)
        nextMessage_.SetFocus();
    if (!movedBack && current_ + 1 >= count)
        prevMessage_.SetFocus();
}

void CTmcDialog::OnPrevMessage() {
    if (!haveList_)
        return;
    if (current_ > 0) {
        --current_;
        ShowCurrentMessage();
    }
    UpdateMessageButtons(true);
}

void CTmcDialog::OnNextMessage() {
    if (!haveList_)
        return;
    if (current_ + 1 < messages_.size()) {
        ++current_;
        ShowCurrentMessage();
    }
    UpdateMessageButtons(false);
}

void CTmcDialog::OnToggleStatus() {
    // erase returns 0 if the index was not in the set, and only then is it inserted. Pressing
    // twice therefore leaves no change behind.
    if (!toggled_.erase(current_))
        toggled_.insert(current_);
    statusFlag_ = !statusFlag_;
    ShowStatusValue();
}

void CTmcDialog::OnUpdateList() {
    if (!manager_ || !haveList_)
        return;
    TakeMessageList();
    prevMessage_.EnableWindow(false);
    if (messages_.size() >= 2)
        nextMessage_.EnableWindow(true);
    // The toggles are indexes into the old list and could mean other messages in the new one, so
    // they are dropped, and paging starts again at the first message before it is shown.
    current_ = 0;
    toggled_.clear();
    ShowCurrentMessage();
}

// Uses manager_ without a test, so a caller must have checked it first, as the station methods do.
void CTmcDialog::SendTuner(DWORD command, std::uint8_t parameter, DWORD value) {
    manager_->ControlTuner(command, parameter, value);
}

void CTmcDialog::OnOptions() {
    if (!manager_)
        return;
    // Steps through the modes 1, 2, 3 and round again: 3 % 3 + 1 is 1.
    stationMode_ = stationMode_.load() % 3 + 1;
    ApplyStationMode();
}

// Modes 1 and 3 each send their own tuner command. In mode 2 the press only gives up the kept
// station: the mode returns to 1 and ApplyStationMode tells the tuner. OnNextStation works the
// same way.
void CTmcDialog::OnPrevStation() {
    if (!manager_)
        return;
    if (stationMode_ == 1)
        SendTuner(49, 1, kNoValue);
    else if (stationMode_ == 3)
        SendTuner(17, 0, kNoValue);
    else {
        stationMode_ = 1;
        ApplyStationMode();
    }
}

void CTmcDialog::OnNextStation() {
    if (!manager_)
        return;
    if (stationMode_ == 1)
        SendTuner(48, 1, kNoValue);
    else if (stationMode_ == 3)
        SendTuner(16, 0, kNoValue);
    else {
        stationMode_ = 1;
        ApplyStationMode();
    }
}

std::wstring CTmcDialog::OptionsText() const {
    if (stationMode_ == 2)
        return FormatText(keptStationText_, {keptName_});
    return stationMode_ == 3 ? manualText_ : anyStationText_;
}

void CTmcDialog::ApplyStationMode() {
    if (!manager_)
        return;
    // Mode 2 keeps the station received at this moment. Its name and PI code must be fetched
    // first, because the button text below contains the name and command 80 carries the code. The
    // other modes clear the name.
    if (stationMode_ == 2) {
        std::uint32_t frequency = 0;
        std::uint32_t quality = 0;
        manager_->getStationInfo(frequency, quality, keptName_, keptPiCode_);
    } else {
        keptName_.clear();
    }
    options_.SetWindowText(OptionsText().c_str());
    if (stationMode_ == 1)
        SendTuner(81, 1, kNoValue);
    else if (stationMode_ == 2)
        SendTuner(80, 1, static_cast<DWORD>(keptPiCode_));
    else
        SendTuner(0, 1, kNoValue);
}

// Passes the changed decisions to the manager, stores the station settings and ends the dialog.
// The settings are stored even if there is no manager or nothing was toggled.
void CTmcDialog::OnCloseButton() {
    committed_.clear();
    if (manager_ && haveList_) {
        // The set holds only messages whose decision differs from their state, so untouched ones
        // are not sent. It is ordered, so the decisions go out in list order.
        for (std::uint32_t index : toggled_) {
            if (index >= messages_.size())
                continue;
            const TMCMessage& m = messages_[index];
            if (m.m_state == 1) {
                committed_.push_back(TMCCollisionEntry{m, 0});
                manager_->acceptMessage(m.m_id);
            } else if (m.m_state == 0) {
                committed_.push_back(TMCCollisionEntry{m, 1});
                manager_->removeMessage(m.m_id);
            }
        }
    }
    if (CStrVanDoc* document = GetDocument()) {
        document->tmc.freqSearchMode = stationMode_;
        document->tmc.keptStationName = keptName_;
        document->tmc.keptStationPiCode = keptPiCode_;
        document->tmc.Save();
        document->tmc.Flush();
    }
    OnOK();
}

void CTmcDialog::DrawContents(HDC dc) {
    {
        // The lock covers only the two station texts. GetQualityLevel below takes the same mutex,
        // which is not recursive, so calling it inside this block would block the thread on
        // itself.
        std::lock_guard<std::mutex> lock(stationLock_);
        frequency_.Draw(dc);
        station_.Draw(dc);
    }
    collider_.Draw(dc);
    message_.Draw(dc);
    sign_.Draw(dc);
    const SkinBitmapPtr& picture = quality_[GetQualityLevel()];
    // A level without a picture draws nothing. Magenta is the transparent colour of the pictures.
    if (picture != nullptr && picture->bitmap != nullptr)
        TransparentImage(dc, qualityRect_.left, qualityRect_.top,
                         qualityRect_.right - qualityRect_.left,
                         qualityRect_.bottom - qualityRect_.top, picture->bitmap, 0, 0,
                         picture->width, picture->height, RGB(0xFF, 0x00, 0xFF));
}

void CTmcDialog::ApplyColors() {
    CBaseDialog::ApplyColors();
    for (UINT id = kPrevStationId; id <= kCloseId; ++id) {
        CLinkedButton& button = Button(id);
        // A button has no window before CreateControls, and one without a window is skipped.
        if (button.m_hWnd != nullptr) {
            button.ApplySkinStyle();
            button.Invalidate(true);
        }
    }
    {
        std::lock_guard<std::mutex> lock(stationLock_);
        frequency_.ApplySkinStyle();
        station_.ApplySkinStyle();
    }
    for (CSkinStatic* item : {&message_, &collider_, static_cast<CSkinStatic*>(&sign_)})
        item->ApplySkinStyle();
    // One picture for each quality level, tmc0.bmp to tmc5.bmp, at the index that DrawContents
    // uses.
    if (CSkinStyle* style = GetSkinStyle())
        for (int level = 0; level <= 5; ++level)
            quality_[level] = style->GetBitmap(L"tmc" + std::to_wstring(level) + L".bmp");
}

void CTmcDialog::ApplyLayout() {
    const std::wstring path = LayoutPath();
    auto profiles = CProfileManager::GetInstance();
    // Opened once for the base class, the controls and the quality values, and closed only after
    // the last value is read.
    profiles->OpenFile(path, true);
    CBaseDialog::ApplyLayout();
    for (UINT id = kPrevStationId; id <= kCloseId; ++id)
        if (Button(id).m_hWnd != nullptr)
            Button(id).ReadLayout(path);
    {
        std::lock_guard<std::mutex> lock(stationLock_);
        frequency_.ReadLayout(path);
        station_.ReadLayout(path);
    }
    for (CSkinStatic* item : {&message_, &collider_, static_cast<CSkinStatic*>(&sign_)})
        item->ReadLayout(path);
    const int x = profiles->ReadInt(path, L"quality", L"x", 0);
    const int y = profiles->ReadInt(path, L"quality", L"y", 0);
    // The file gives a size, the RECT needs edges: x 10 and cx 32 make a right edge of 42.
    RECT rect{x, y, x + profiles->ReadInt(path, L"quality", L"cx", 0),
              y + profiles->ReadInt(path, L"quality", L"cy", 0)};
    profiles->CloseFile(path);
    CLayoutResolution::Instance().ScaleRect(rect);
    // The rectangle is finished and scaled before it is stored under the lock, since OnStation
    // reads it on the manager's thread.
    std::lock_guard<std::mutex> lock(stationLock_);
    qualityRect_ = rect;
}

bool CTmcDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(m_hWnd, &paint);
        if (dc != nullptr)
            DrawContents(dc);
        // EndPaint must follow every BeginPaint, so it is called even if there was no device
        // context to draw on.
        EndPaint(m_hWnd, &paint);
        *result = 0;
        return true;
    }
    return CBaseDialog::OnWndMsg(message, wParam, lParam, result);
}

bool CTmcDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kPrevStationId:
        OnPrevStation();
        return true;
    case kNextStationId:
        OnNextStation();
        return true;
    case kOptionsId:
        OnOptions();
        return true;
    case kPrevMessageId:
        OnPrevMessage();
        return true;
    case kNextMessageId:
        OnNextMessage();
        return true;
    case kStatusId:
        OnToggleStatus();
        return true;
    case kUpdateId:
        OnUpdateList();
        return true;
    case kCloseId:
        OnCloseButton();
        return true;
    default:
        return CBaseDialog::OnCommand(wParam, lParam);
    }
}
