#pragma once
// The driver's log book. Trips are written to "<name>.tmp" in the log book's folder, one
// tab-separated line per entry (decimal commas, Windows-1252 text); when a trip ends the
// text log becomes the workbook "<name>.xls" beside it.
//
// Names of trips are bare file names inside the log book's own folder, and the only
// file the log book deletes is an earlier workbook of the same name (a compound file).

#include "framework/core/ConnectionList.h"
#include "framework/core/CountedCriticalSection.h"
#include "navlib/ILogFacility.h"
#include "navlib/records/GPSInfo.h"
#include "platform/WinTypes.h"

#include <atomic>
#include <cstdint>
#include <string>

class LogFacilityImpl final : public ILogFacility {
public:
    // The trip name used when startLog is handed an empty one.
    static constexpr const wchar_t* kDefaultName = L"DriverLog";
    static constexpr const wchar_t* kTextLogExtension = L".tmp";
    static constexpr const wchar_t* kWorkbookExtension = L".xls";

    // folder: the device folder the trips are written to (made when missing).
    explicit LogFacilityImpl(std::wstring folder);
    ~LogFacilityImpl() override;

    bool startLog(const std::wstring& fileName, const std::wstring& comment,
                  const std::wstring& milage, const std::wstring& purpose, int startMode,
                  bool autoPoints) override;
    bool logIntermediatePoint(const std::wstring& comment, const std::wstring& milage,
                              const std::wstring& purpose) override;
    bool exportLog(const std::wstring& comment, const std::wstring& milage,
                   const std::wstring& purpose) override;
    bool setColumnNames(const std::wstring (&names)[kColumnNameCount]) override;
    // Both read without the lock, from any thread.
    bool isRecording() override { return recording_; }
    bool hasValidFix() override { return fixStatus_ == GPSInfo::kValidFix; }

    // Miles for the guidance modes 1, 3 and 5, kilometres for all others.
    void setUnitMode(int adviceMode);
    void OnGpsStatus(const GPSInfo& status);
    // The GPS manager's status event.
    void OnGpsStatusEvent(const GPSInfo* status) {
        if (status != nullptr)
            OnGpsStatus(*status);
    }
    void OnNavigationState(bool active);
    void OnTargetReached();
    void OnLastTargetReached();

    // Turns a text log (tab-separated lines) into a workbook: one worksheet "Sheet1", a
    // text cell per field. False when the text log is missing or unreadable, or the
    // workbook cannot be created or written completely (an existing file is never
    // replaced). Both are device paths.
    bool exportToWorkbook(const std::wstring& textLog, const std::wstring& workbookFile);

    // The device paths of a trip's two files; empty when the name is not a bare file name.
    std::wstring TextLogPath(const std::wstring& name) const;
    std::wstring WorkbookPath(const std::wstring& name) const;

    vexo::ConnectionList& GetConnectionList() { return connections_; }

private:
    enum class EntryKind { Start, Intermediate, End };

    void ResetTrip();
    bool WriteEntry(EntryKind kind, const std::wstring& comment, const std::wstring& milage,
                    const std::wstring& purpose);
    void DelayedStart();
    void FireFix(bool valid);
    void FireRunning();
    void FireInterrupted();
    void AddDistance(const GPSInfo& status);
    void StoreStatus(const GPSInfo& status);

    vexo::ConnectionList connections_;
    std::wstring folder_;
    int startMode_ = -1;
    std::atomic<bool> recording_ = false;
    bool navigationActive_ = false;
    bool interrupted_ = false;
    CountedCriticalSection lock_;
    GPSInfo gpsStatus_;
    std::atomic<std::int32_t> fixStatus_ = GPSInfo::kNoData; // gpsStatus_.status
    float lastLongitude_ = 0.0f;
    float lastLatitude_ = 0.0f;
    double totalDistance_ = 0.0;
    double distanceAtLastEntry_ = 0.0;
    std::int32_t maxSpeed_ = 0;
    std::wstring fileName_;
    std::wstring comment_;
    std::wstring milage_;
    std::wstring purpose_;
    bool autoPoints_ = true;
    FILETIME tripStart_{};
    FILETIME lastEntryTime_{};
    std::wstring columnNames_[kColumnNameCount];
    std::wstring exportSource_;
    bool useMiles_ = false;
    bool tripUsesMiles_ = false;
};
