#pragma once
// The traffic screen: the station that delivers the traffic messages (frequency, name and
// signal quality), how the tuner looks for a station (any station, the kept station, or
// the driver tuning by hand), the current messages one at a time with their road sign, and
// in manual TMC mode the driver's change of decision (avoid or ignore) for messages on the
// route. Closing with the close button passes the changed decisions to the TMC manager and
// stores the station settings in the preferences; a cancel commits nothing.
//
// Station reports arrive on the TMC manager's thread; they change only the frequency,
// station and quality, under the station lock.

#include "framework/core/ConnectionList.h"
#include "framework/core/IntfPtr.h"
#include "navlib/TMCManagerImpl.h"
#include "traffic/TMCMessage.h"
#include "ui/controls/CLinkedButton.h"
#include "ui/controls/CPopupButton.h"
#include "ui/controls/CSkinStatic.h"
#include "ui/controls/CSplitButton.h"
#include "ui/controls/CTmcSign.h"
#include "ui/controls/IStatusServices.h"
#include "ui/controls/SkinBitmap.h"
#include "ui/dialogs/CBaseDialog.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class CTmcDialog : public CBaseDialog, public IModalDialog {
public:
    enum : UINT {
        kPrevStationId = 1,
        kNextStationId = 2,
        kOptionsId = 3,
        kPrevMessageId = 4,
        kNextMessageId = 5,
        kStatusId = 6,
        kUpdateId = 7,
        kCloseId = 8,
    };

    CTmcDialog(CWnd* parent, const vexo::IntfPtr<TMCManagerImpl>& manager,
               HINSTANCE textModule = nullptr);
    ~CTmcDialog() override;

    INT_PTR DoModal() override { return CBaseDialog::DoModal(); }
    void CreateControls() override;
    void ApplyColors() override;
    void ApplyLayout() override;

    // The station event's handler (on the manager's thread); frequency in 100 kHz.
    void OnStation(std::uint32_t frequency, std::int32_t quality, const std::wstring& name,
                   bool force);
    void OnPrevStation();
    void OnNextStation();
    void OnOptions();
    void OnPrevMessage();
    void OnNextMessage();
    void OnToggleStatus();
    void OnUpdateList();
    void OnCloseButton();
    void ShowCurrentMessage();
    void ShowStatusValue();
    void ApplyStationMode();

    int GetStationMode() const { return stationMode_; }
    std::uint32_t GetCurrentIndex() const { return current_; }
    const std::set<std::uint32_t>& GetToggled() const { return toggled_; }
    bool GetStatusFlag() const { return statusFlag_; }
    // The label of "StatusButton": the message's number and the count.
    const std::wstring& GetStatusLabel() const { return statusLabel_; }
    int GetQualityLevel() const;
    std::wstring GetFrequencyText() const;
    std::wstring GetStationText() const;
    const std::wstring& GetKeptStationName() const { return keptName_; }
    std::int32_t GetKeptPiCode() const { return keptPiCode_; }
    // The decisions the last close passed to the manager: ignored ones accepted (origin 0),
    // accepted ones removed (origin 1); for the map view's route check.
    const TMCCollisionList& GetCommittedCollisions() const { return committed_; }
    const SkinBitmapPtr& GetQualityPicture(int level) const { return quality_[level]; }
    const RECT& GetQualityRect() const { return qualityRect_; }

    CLinkedButton& Button(UINT id);
    CSplitButton& StatusButton() { return status_; }
    const CSkinStatic& MessageStatic() const { return message_; }
    const CSkinStatic& ColliderStatic() const { return collider_; }
    const CTmcSign& StatusBar() const { return sign_; }
    void DrawContents(HDC dc);

    vexo::ConnectionList& GetConnectionList() { return connections_; }

protected:
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnModalLoopEnded() override;

private:
    void OnStationEvent(TMCStationInfo info);
    void TakeMessageList();
    void SendTuner(DWORD command, std::uint8_t parameter, DWORD value);
    void UpdateMessageButtons(bool movedBack);
    std::wstring OptionsText() const;

    vexo::IntfPtr<TMCManagerImpl> manager_;
    vexo::ConnectionList connections_;
    bool connected_ = false;
    std::vector<TMCMessage> messages_;
    bool haveList_ = false;
    std::uint32_t current_ = 0;
    std::atomic<int> stationMode_{1}; // also read by the station handler
    bool statusFlag_ = true;
    std::wstring statusLabel_;
    std::set<std::uint32_t> toggled_;
    std::wstring keptName_;
    std::int32_t keptPiCode_ = -1;
    TMCCollisionList committed_;

    std::wstring anyStationText_;  // 146
    std::wstring keptStationText_; // 147, a format with the station name
    std::wstring manualText_;      // 148
    std::wstring clearFlagText_;   // 810, the status flag cleared
    std::wstring setFlagText_;     // 150, the status flag set
    std::wstring onRouteText_;     // 151
    std::wstring countText_;       // 152, a format with the number and the count

    CSkinStatic frequency_{L"frequenz"};
    CSkinStatic station_{L"station"};
    CSkinStatic message_{L"message"};
    CSkinStatic collider_{L"collider_static"};
    CTmcSign sign_{L"status_bar"};
    CLinkedButton prevStation_{L"prev_station"};
    CLinkedButton nextStation_{L"next_station"};
    CPopupButton options_{L"options"};
    CLinkedButton prevMessage_{L"prev_message"};
    CLinkedButton nextMessage_{L"next_message"};
    CSplitButton status_{L"StatusButton"};
    CLinkedButton update_{L"update"};
    CLinkedButton close_{L"close"};

    std::array<SkinBitmapPtr, 6> quality_;
    RECT qualityRect_{};

    // Guards the station texts, the quality level and whether the window is there, between
    // the station handler and the dialog's thread.
    mutable std::mutex stationLock_;
    bool windowShown_ = false;
    int qualityLevel_ = 0;
};
