/*
 * Keeps a trip as lines of a tab-separated text log and, at the trip's end, converts that log into
 * a workbook stored in a compound file. Receiver reports arrive through OnGpsStatus, which gathers
 * distance, top speed and fix state; WriteEntry turns what has gathered since the previous entry
 * into one row. A trip begins at once, or waits until a fix or active navigation arrives and a
 * handler agrees to the start. The operations nest inside each other under one lock, which
 * therefore has to admit the same thread again, and the events fire while it is held.
 */
#include "navlib/LogFacilityImpl.h"

#include "framework/core/CriticalSectionGuard.h"
#include "framework/core/NullLock.h"
#include "framework/geo/GeoMath.h"
#include "navlib/detail/WorkbookRecords.h"
#include "platform/com/Com.h"
#include "platform/crt/WideFile.h"
#include "platform/crt/WideText.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "traffic/TMCDatabase.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// Column indexes into the 19 names; 1 to 3 are the point texts, not columns.
enum Column {
    // Also the column that shows the point text of a row: with this name empty, the start,
    // intermediate and end texts are left out of the log too.
    kPoints = 0,
    kStartText = 1,
    kIntermediateText = 2,
    kEndText = 3,
    kComments = 4,
    // The values run on by one from here to 18 for kLat, so the order has to match the default
    // names below and the array given to setColumnNames.
    kMilage,
    kPurpose,
    kCity,
    kStreet,
    kDate,
    kTime,
    kDurationSection,
    kDurationTotal,
    kDistanceSection,
    kDistanceTotal,
    kAverageSpeed,
    kMaxSpeed,
    kLon,
    kLat,
};

constexpr const wchar_t* kDefaultColumnNames[ILogFacility::kColumnNameCount] = {
    L"Points",
    L"Start",
    L"Intermediate point",
    L"End",
    L"Comments",
    L"Milage",
    L"Purpose",
    L"City",
    L"Street",
    L"Date",
    L"Time",
    L"Duration (section)",
    L"Duration (total)",
    L"Distance (section)",
    L"Distance (total)",
    L"Average speed",
    L"Max. speed",
    L"Lon",
    L"Lat",
};

// Distances are gathered in metres and speeds in kilometres per hour; the two factors are applied
// only when a row is written.
constexpr double kMilesPerMetre = 0.000621399998664856;
constexpr float kMilesPerKilometre = 0.6214f;
// Steps of the receiver at most this long are noise, not distance driven.
constexpr double kMinimumStep = 1.5;
// The speed from which a fix counts as moving.
constexpr std::int32_t kMovingSpeed = 2;
// FILETIME counts 100-nanosecond units.
constexpr std::uint64_t kTicksPerSecond = 10000000;

// The first bytes of every compound file.
constexpr std::array<std::uint8_t, 8> kCompoundSignature = {0xD0, 0xCF, 0x11, 0xE0,
                                                            0xA1, 0xB1, 0x1A, 0xE1};

std::uint64_t Ticks(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

bool IsZero(const FILETIME& time) {
    return Ticks(time) == 0;
}

// "%.2d:%.2d:%.2d" of a difference read as a time of day: whole days drop out.
std::wstring Duration(std::uint64_t seconds, int& h, int& m, int& s) {
    // The parts go back to the caller as well as into the text. 90061 seconds, a day and 01:01:01,
    // gives "01:01:01" and h, m, s of 1, 1, 1.
    h = static_cast<int>((seconds / 3600) % 24);
    m = static_cast<int>((seconds / 60) % 60);
    s = static_cast<int>(seconds % 60);
    wchar_t text[16];
    WideFormat(text, 16, L"%.2d:%.2d:%.2d", h, m, s);
    return text;
}

// "%.2f" with the first "." replaced by ",".
std::wstring DecimalComma(double value) {
    // 1234.5 becomes "1234,50"; a text without a point is passed on unchanged.
    wchar_t text[64];
    WideFormat(text, 64, L"%.2f", value);
    std::wstring out(text);
    const std::size_t dot = out.find(L'.');
    if (dot != std::wstring::npos)
        out[dot] = L',';
    return out;
}

bool EndsWithNoCase(const std::wstring& text, const wchar_t* suffix) {
    const std::size_t n = std::wcslen(suffix);
    return text.size() >= n && _wcsicmp(text.c_str() + (text.size() - n), suffix) == 0;
}

// A file that is missing, cannot be opened or is shorter than the signature counts as not
// compound, so exportLog leaves it alone.
bool IsCompoundFile(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::array<std::uint8_t, 8> head{};
    DWORD read = 0;
    const bool ok = ReadFile(file, head.data(), static_cast<DWORD>(head.size()), &read, nullptr) &&
                    read == head.size() && head == kCompoundSignature;
    CloseHandle(file);
    return ok;
}

// Reads a whole file as bytes; text mode's line ends (CRLF or LF) both become "\n".
bool ReadTextLog(const std::wstring& path, std::string& text) {
    WFILE* in = _wfopen(path.c_str(), L"rb");
    if (in == nullptr)
        return false;
    std::string raw;
    char buffer[4096];
    for (;;) {
        const std::size_t got = fread(buffer, 1, sizeof buffer, in);
        raw.append(buffer, got);
        // A short read means either the end of the file or an error; ferror tells them apart after
        // the loop.
        if (got < sizeof buffer)
            break;
    }
    const bool failed = ferror(in) != 0;
    fclose(in);
    if (failed)
        return false;
    // The caller's text is replaced only once the whole file has been read. Only a CR directly
    // before an LF is dropped; a lone CR stays in its cell.
    text.clear();
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')
            continue;
        text.push_back(raw[i]);
    }
    return true;
}

// A short write counts as a failure even when the call itself succeeds, as half a record would
// make the rest of the stream unreadable.
bool WriteRecord(IStream* stream, const std::vector<std::uint8_t>& record) {
    ULONG written = 0;
    return SUCCEEDED(stream->Write(record.data(), static_cast<ULONG>(record.size()), &written)) &&
           written == record.size();
}

// The cells of the text log, row by row: each line a row (an empty one too), each tab
// ends a cell. Rows beyond the format's 16-bit row numbers and columns beyond its 256
// get no cells.
bool WriteCells(IStream* stream, std::string_view text) {
    // Wider than the 16-bit row number of a record, so that the count runs past the limit instead
    // of wrapping round to overwrite the first rows.
    std::uint32_t row = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (row <= workbook::kMaxRow) {
            std::uint32_t column = 0;
            // "a\t\tb" gives a, an empty cell and b in columns 0, 1 and 2. A tab at the end of the
            // line adds no further cell, because nothing is left after it.
            while (!line.empty() && column <= workbook::kMaxColumn) {
                const std::size_t tab = line.find('\t');
                const std::string_view cell = line.substr(0, tab);
                if (!WriteRecord(stream,
                                 workbook::LabelRecord(static_cast<std::uint16_t>(row),
                                                       static_cast<std::uint16_t>(column), cell)))
                    return false;
                ++column;
                line.remove_prefix(tab == std::string_view::npos ? line.size() : tab + 1);
            }
        }
        ++row;
    }
    return true;
}

// Makes the folder and the folders above it that are missing.
void MakeFolders(const std::wstring& folder) {
    // The search starts at 1 to skip a leading backslash: "\A\B\C" makes "\A", then "\A\B", and
    // the last call makes the whole path. Results are ignored because a folder that exists already
    // fails here too; a folder that is really missing shows when the log is opened.
    for (std::size_t at = folder.find(L'\\', 1); at != std::wstring::npos;
         at = folder.find(L'\\', at + 1))
        CreateDirectoryW(folder.substr(0, at).c_str(), nullptr);
    CreateDirectoryW(folder.c_str(), nullptr);
}

// Holds COM for the current scope. S_FALSE, COM already initialised on this thread, is a success
// as well and needs its own CoUninitialize, while a failed call must not be balanced by one.
class ComUse {
public:
    ComUse() : result_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    ~ComUse() {
        if (SUCCEEDED(result_))
            CoUninitialize();
    }
    bool Ok() const { return SUCCEEDED(result_); }

private:
    HRESULT result_;
};

} // namespace

LogFacilityImpl::LogFacilityImpl(std::wstring folder) : folder_(std::move(folder)) {
    // The paths are joined with a backslash of their own, so those at the end of the folder are
    // taken off.
    while (!folder_.empty() && folder_.back() == L'\\')
        folder_.pop_back();
    for (int i = 0; i < kColumnNameCount; ++i)
        columnNames_[i] = kDefaultColumnNames[i];
    OutputDebugStringW(L"Constructor LogFacilityImpl\n");
}

LogFacilityImpl::~LogFacilityImpl() {
    // Disconnected before the members go, so that no handler is left connected to a log book that
    // is being destroyed.
    connections_.disconnectAll();
    OutputDebugStringW(L"Destructor LogFacilityImpl\n");
}

// Empty when the name with its extension is not a bare file name; callers take the empty path as a
// refusal. An empty name stands for the default one.
std::wstring LogFacilityImpl::TextLogPath(const std::wstring& name) const {
    const std::wstring base = name.empty() ? kDefaultName : name;
    if (!TMCTables::IsBareFileName(base + kTextLogExtension))
        return {};
    return folder_ + L"\\" + base + kTextLogExtension;
}

std::wstring LogFacilityImpl::WorkbookPath(const std::wstring& name) const {
    std::wstring base = name.empty() ? kDefaultName : name;
    // A name that already ends in the workbook extension, in any case, does not get it twice. The
    // text log's extension, in contrast, is appended without such a test.
    if (!EndsWithNoCase(base, kWorkbookExtension))
        base += kWorkbookExtension;
    if (!TMCTables::IsBareFileName(base))
        return {};
    return folder_ + L"\\" + base;
}

// Clears what belongs to one trip. Start mode, last receiver status, navigation state and unit
// choice stay, since they outlive a trip or are set by the caller. Longitude and latitude 0 mean
// that no reference position is known yet, which AddDistance relies on.
void LogFacilityImpl::ResetTrip() {
    lastLongitude_ = 0.0f;
    lastLatitude_ = 0.0f;
    totalDistance_ = 0.0;
    distanceAtLastEntry_ = 0.0;
    fileName_.clear();
    comment_.clear();
    milage_.clear();
    purpose_.clear();
    recording_ = false;
    interrupted_ = false;
    autoPoints_ = true;
    maxSpeed_ = 0;
    tripStart_ = FILETIME{};
    lastEntryTime_ = FILETIME{};
}

// The event gets a lock that does nothing, as the callers hold the log book's own lock already.
void LogFacilityImpl::FireFix(bool valid) {
    NullLock none;
    FixEvent()->fire(&valid, none);
}

void LogFacilityImpl::FireRunning() {
    NullLock none;
    const std::uint32_t nothing = 0;
    RunningEvent()->fire(&nothing, none);
}

void LogFacilityImpl::FireInterrupted() {
    NullLock none;
    const std::uint32_t nothing = 0;
    InterruptedEvent()->fire(&nothing, none);
}

// False does not have to mean a refusal: in mode 1 without a fix, or mode 2 without navigation,
// the trip is stored and waits for OnGpsStatus or OnNavigationState to start it. A new call
// replaces a waiting trip, but not a recording one.
bool LogFacilityImpl::startLog(const std::wstring& fileName, const std::wstring& comment,
                               const std::wstring& milage, const std::wstring& purpose,
                               int startMode, bool autoPoints) {
    CriticalSectionGuard guard(lock_);
    if (recording_)
        return false;
    if (TextLogPath(fileName).empty() || WorkbookPath(fileName).empty())
        return false; // a name that would leave the log book's folder
    if (startMode == 0 && !hasValidFix())
        return false;
    // Reached only after every refusal, so a rejected call leaves a waiting trip as it was.
    ResetTrip();
    fileName_ = fileName.empty() ? kDefaultName : fileName;
    comment_ = comment;
    milage_ = milage;
    purpose_ = purpose;
    startMode_ = startMode;
    autoPoints_ = autoPoints;
    if (startMode == 0) {
        recording_ = WriteEntry(EntryKind::Start, comment_, milage_, purpose_);
    } else if ((startMode == 1 && hasValidFix()) || (startMode == 2 && navigationActive_)) {
        DelayedStart();
    }
    if (recording_)
        FireRunning();
    return recording_;
}

// Asks the handlers and writes the start entry when one agrees. With no handler the answer stays
// false and the trip is dropped. The running event is left to the callers, which look at
// recording_ afterwards.
void LogFacilityImpl::DelayedStart() {
    bool answer = false;
    bool* question = &answer;
    NullLock none;
    StartQuestion()->fire(&question, none);
    if (!answer) {
        startMode_ = 0; // nothing will start this trip later
        recording_ = false;
        return;
    }
    recording_ = WriteEntry(EntryKind::Start, comment_, milage_, purpose_);
}

bool LogFacilityImpl::logIntermediatePoint(const std::wstring& comment, const std::wstring& milage,
                                           const std::wstring& purpose) {
    CriticalSectionGuard guard(lock_);
    // Without a fix the stored status does not describe the present place, so no point is logged
    // until the fix is back.
    if (!recording_ || interrupted_)
        return false;
    return WriteEntry(EntryKind::Intermediate, comment, milage, purpose);
}

bool LogFacilityImpl::exportLog(const std::wstring& comment, const std::wstring& milage,
                                const std::wstring& purpose) {
    CriticalSectionGuard guard(lock_);
    if (!recording_)
        return false;
    // Neither a fix nor navigation matches -1, so nothing starts a trip again before the next
    // startLog.
    startMode_ = -1;
    recording_ = false;
    // Has to come before the conversion, which reads the text log back from the file. The answer
    // of exportLog is that of the conversion alone.
    WriteEntry(EntryKind::End, comment, milage, purpose);
    const std::wstring workbookFile = WorkbookPath(fileName_);
    // Only an earlier workbook is replaced; any other file of that name stays, and the
    // conversion then fails.
    if (IsCompoundFile(workbookFile))
        DeleteFileW(workbookFile.c_str());
    const bool converted = exportToWorkbook(TextLogPath(fileName_), workbookFile);
    FireInterrupted();
    return converted;
}

bool LogFacilityImpl::setColumnNames(const std::wstring (&names)[kColumnNameCount]) {
    CriticalSectionGuard guard(lock_);
    // The header row of a running trip is already written; other names, above all empty ones,
    // would shift the later rows against it.
    if (recording_)
        return false;
    for (int i = 0; i < kColumnNameCount; ++i)
        columnNames_[i] = names[i];
    return true;
}

void LogFacilityImpl::setUnitMode(int adviceMode) {
    CriticalSectionGuard guard(lock_);
    // Takes effect with the next trip: WriteEntry copies the choice at the start entry, so one
    // trip never mixes units.
    useMiles_ = adviceMode == 1 || adviceMode == 3 || adviceMode == 5;
}

void LogFacilityImpl::AddDistance(const GPSInfo& status) {
    if (status.speed < kMovingSpeed)
        return;
    // The first moving position only sets the reference, as there is nothing to measure from.
    if (lastLongitude_ == 0.0f && lastLatitude_ == 0.0f) {
        lastLongitude_ = status.longitude;
        lastLatitude_ = status.latitude;
        return;
    }
    if (status.longitude == lastLongitude_ && status.latitude == lastLatitude_)
        return;
    // After a lost fix the reference is still the last position before the gap, so the gap is
    // added as a straight line.
    const double step =
        SphericalDistance(lastLongitude_, lastLatitude_, status.longitude, status.latitude);
    if (step > kMinimumStep)
        totalDistance_ += step;
    // The reference moves on even when the step was too short to count, so skipped steps do not
    // add up into a later one.
    lastLongitude_ = status.longitude;
    lastLatitude_ = status.latitude;
}

void LogFacilityImpl::StoreStatus(const GPSInfo& status) {
    gpsStatus_ = status;
    fixStatus_ = status.status;
}

// While recording, only changes of the fix fire events: its loss fires the interrupted event once
// and its return the running event. Otherwise a valid fix may start a waiting trip, and any other
// change of the fix is reported as such. The status is stored before firing, so handlers meet the
// new state.
void LogFacilityImpl::OnGpsStatus(const GPSInfo& status) {
    CriticalSectionGuard guard(lock_);
    const bool valid = status.status == GPSInfo::kValidFix;
    if (recording_) {
        if (!valid) {
            const bool changed = !interrupted_;
            interrupted_ = true;
            StoreStatus(status);
            if (changed)
                FireInterrupted();
            return;
        }
        const bool resumed = interrupted_;
        interrupted_ = false;
        AddDistance(status);
        maxSpeed_ = std::max(maxSpeed_, status.speed);
        StoreStatus(status);
        if (resumed)
            FireRunning();
        return;
    }
    // Taken before StoreStatus replaces the state it is compared with.
    const bool wasValid = hasValidFix();
    StoreStatus(status);
    if (valid && startMode_ == 1) {
        DelayedStart();
        if (recording_)
            FireRunning();
        else
            FireFix(true);
        return;
    }
    if (valid != wasValid)
        FireFix(valid);
}

void LogFacilityImpl::OnNavigationState(bool active) {
    CriticalSectionGuard guard(lock_);
    // Remembered even while a trip records or none is waiting, because startLog looks at it in
    // mode 2. The end of navigation does not end a trip.
    navigationActive_ = active;
    if (!recording_ && active && startMode_ == 2 && hasValidFix()) {
        DelayedStart();
        if (recording_)
            FireRunning();
    }
}

void LogFacilityImpl::OnTargetReached() {
    CriticalSectionGuard guard(lock_);
    // logIntermediatePoint takes the lock again and itself refuses when no trip records or the fix
    // is lost.
    if (autoPoints_)
        logIntermediatePoint(L"", L"", L"");
}

void LogFacilityImpl::OnLastTargetReached() {
    OnTargetReached(); // the trip ends only by exportLog
}

// Appends one row and starts a new section: distance, time and top speed count afresh from here. A
// start entry puts the header row before its own. Nothing of the trip's state changes when the
// path is refused or the file cannot be opened.
bool LogFacilityImpl::WriteEntry(EntryKind kind, const std::wstring& comment,
                                 const std::wstring& milage, const std::wstring& purpose) {
    const std::wstring path = TextLogPath(fileName_);
    if (path.empty())
        return false;
    MakeFolders(folder_);
    WFILE* out = _wfopen(path.c_str(), L"a+");
    if (out == nullptr)
        return false;

    std::wstring text;
    // A column with an empty name vanishes from header and rows alike, which keeps them aligned.
    // Latitude is last and gets no tab; when it is left out, the tab at the line's end makes no
    // cell in the workbook.
    const auto column = [&](int index, const std::wstring& value) {
        if (columnNames_[index].empty())
            return;
        text += value;
        if (index != kLat)
            text += L'\t';
    };
    if (kind == EntryKind::Start) {
        tripUsesMiles_ = useMiles_;
        for (const int index : {kPoints, kComments, kMilage, kPurpose, kCity, kStreet, kDate, kTime,
                                kDurationSection, kDurationTotal, kDistanceSection, kDistanceTotal,
                                kAverageSpeed, kMaxSpeed, kLon, kLat})
            column(index, columnNames_[index]);
    }
    // Each entry starts with the line break that ends the line before it: the header at a start,
    // the previous row otherwise. The last row of a trip is closed by the end entry.
    text += L'\n';

    SYSTEMTIME local{};
    GetLocalTime(&local);
    FILETIME now{};
    SystemTimeToFileTime(&local, &now);
    if (kind == EntryKind::Start) {
        tripStart_ = now;
        lastEntryTime_ = now;
        totalDistance_ = 0.0;
        distanceAtLastEntry_ = 0.0;
    }
    // Whole seconds since the given time; 0 when it was never set or the clock was put back
    // meanwhile, as the unsigned difference would otherwise become huge.
    const auto since = [&](const FILETIME& from) -> std::uint64_t {
        if (IsZero(from) || Ticks(now) < Ticks(from))
            return 0;
        return (Ticks(now) - Ticks(from)) / kTicksPerSecond;
    };
    int h = 0, m = 0, s = 0;
    const std::wstring total = Duration(since(tripStart_), h, m, s);
    // Must be the second of the two calls: h, m and s have to hold the section's parts for the
    // line below.
    const std::wstring section = Duration(since(lastEntryTime_), h, m, s);
    const int sectionSeconds = (h * 60 + m) * 60 + s;
    const double sectionDistance = totalDistance_ - distanceAtLastEntry_;
    const double totalDistance = totalDistance_;
    distanceAtLastEntry_ = totalDistance_;
    lastEntryTime_ = now;

    // Kilometres per hour: 1500 m in 90 s gives 3600 / 90 * 1.5 = 60. A section without time or
    // distance, such as that of the start entry, gives 0 and avoids a division by zero.
    const float speed = sectionSeconds <= 0 || sectionDistance <= 0.0
                            ? 0.0f
                            : 3600.0f / static_cast<float>(sectionSeconds) *
                                  static_cast<float>(sectionDistance * 0.001);
    // Keeps the top speed from showing less than the whole part of the section's average.
    maxSpeed_ = std::max(maxSpeed_, static_cast<std::int32_t>(speed));
    const double perMetre = tripUsesMiles_ ? kMilesPerMetre : 0.001;

    wchar_t buffer[64];
    const int point = kind == EntryKind::Start          ? kStartText
                      : kind == EntryKind::Intermediate ? kIntermediateText
                                                        : kEndText;
    column(kPoints, columnNames_[point]);
    column(kComments, comment);
    column(kMilage, milage);
    column(kPurpose, purpose);
    column(kCity, gpsStatus_.city);
    column(kStreet, gpsStatus_.street);
    WideFormat(buffer, 64, L"%.2d.%.2d.%.4d", local.wDay, local.wMonth, local.wYear);
    column(kDate, buffer);
    WideFormat(buffer, 64, L"%.2d:%.2d:%.2d", local.wHour, local.wMinute, local.wSecond);
    column(kTime, buffer);
    column(kDurationSection, section);
    column(kDurationTotal, total);
    column(kDistanceSection, DecimalComma(sectionDistance * perMetre));
    column(kDistanceTotal, DecimalComma(totalDistance * perMetre));
    column(kAverageSpeed, DecimalComma(tripUsesMiles_ ? speed * kMilesPerKilometre : speed));
    // Cut to a whole number: 100 km/h shows as 62 miles per hour.
    const std::int32_t shownMax =
        tripUsesMiles_
            ? static_cast<std::int32_t>(static_cast<float>(maxSpeed_) * kMilesPerKilometre)
            : maxSpeed_;
    WideFormat(buffer, 64, L"%d", shownMax);
    column(kMaxSpeed, buffer);
    // The column shows the top speed of a section, not of the trip.
    maxSpeed_ = 0;
    WideFormat(buffer, 64, L"%.5f", static_cast<double>(gpsStatus_.longitude));
    column(kLon, buffer);
    WideFormat(buffer, 64, L"%.5f", static_cast<double>(gpsStatus_.latitude));
    column(kLat, buffer);
    if (kind == EntryKind::End)
        text += L'\n';

    const bool written = fputws(text.c_str(), out) >= 0;
    // The text may leave the buffer only on closing, so a full card can show up here first.
    const bool closed = fclose(out) == 0;
    return written && closed;
}

// Builds the workbook anew from the whole text log, including earlier trips appended under the
// same name. The target must not exist, because without STGM_CREATE the docfile call fails on an
// existing file.
bool LogFacilityImpl::exportToWorkbook(const std::wstring& textLog,
                                       const std::wstring& workbookFile) {
    CriticalSectionGuard guard(lock_);
    if (textLog.empty() || workbookFile.empty() ||
        GetFileAttributesW(textLog.c_str()) == INVALID_FILE_ATTRIBUTES)
        return false;
    exportSource_ = textLog;
    std::string text;
    const bool read = ReadTextLog(textLog, text);

    // Declared before the interfaces are obtained; each path releases them by hand before this
    // goes out of scope and closes COM.
    ComUse com;
    if (!com.Ok())
        return false;
    IStorage* storage = nullptr;
    if (FAILED(StgCreateDocfile(workbookFile.c_str(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                &storage)))
        return false;
    IStream* stream = nullptr;
    if (FAILED(
            storage->CreateStream(L"Book", STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream))) {
        storage->Release();
        return false;
    }
    bool written = true;
    // The cells belong between the leading and trailing records. After the first failure the
    // short-circuit skips every further write.
    for (const std::string_view record : workbook::LeadingRecords())
        written = written && WriteRecord(stream, workbook::DecodeHex(record));
    written = written && (!read || WriteCells(stream, text));
    for (const std::string_view record : workbook::TrailingRecords())
        written = written && WriteRecord(stream, workbook::DecodeHex(record));
    stream->Release();
    if (!written) {
        // Nothing of a workbook that could not be written whole reaches the card.
        storage->Release();
        // Possible only after the release above, as the storage holds the file exclusively.
        DeleteFileW(workbookFile.c_str());
        return false;
    }
    const bool committed = SUCCEEDED(storage->Commit(STGC_DEFAULT));
    storage->Release();
    // With an unreadable log the workbook is still made, without cells, but the answer is false.
    return read && committed;
}
