#include "positioning/ReplaySource.h"

#include "framework/config/ProfileFunctions.h"
#include "framework/core/CriticalSectionGuard.h"
#include "platform/files/Files.h"
#include "positioning/ParserCandidateSet.h"
#include "positioning/detail/FormatPool.h"

#include <new>

namespace {
constexpr float kFileRate = 2.0f;
constexpr ReceiverValue kTryAgain = 19;
constexpr ReceiverValue kNothingYet = 20;
} // namespace

ReplaySourcePtr CreateReplaySource(const std::wstring& configPath) {
    return ReplaySourcePtr(new (std::nothrow) ReplaySource(configPath));
}

ReplaySource::ReplaySource(const std::wstring& configPath)
    : dataEvent_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      stopEvent_(CreateEventW(nullptr, FALSE, FALSE, nullptr)), configPath_(configPath) {
    channel_.SetBasicFieldsOnly(true);
    std::wstring type;
    GetIniString(type, L"Default GPS", L"GPS", configPath_, L"NMEA");
    channel_.LoadFormat(configPath_, type);
}

ReplaySource::~ReplaySource() {
    CloseFile();
    {
        CriticalSectionGuard guard(lock_);
        device_.reset();
    }
    CloseHandle(dataEvent_);
    CloseHandle(stopEvent_);
}

void ReplaySource::ApplySettings(const GPSReceiverSettingsPtr& settings) {
    if (!settings)
        return;
    ParserSection parser;
    settings->getParser(parser);
    CriticalSectionGuard guard(lock_);
    autoDetect_ = parser.autoDetectEnabled;
    detectionTimeout_ = parser.autoDetectTimeout;
    detectionInfinite_ = parser.autoDetectInfinite;
}

void ReplaySource::SetPaused(std::uint8_t paused) {
    CriticalSectionGuard guard(lock_);
    paused_ = paused;
}

void ReplaySource::Stop() {
    SetEvent(stopEvent_);
}

void ReplaySource::DropDevice() {
    CriticalSectionGuard guard(lock_);
    device_.reset();
    channel_.SetRate(kFileRate);
    channel_.SetBasicFieldsOnly(true);
}

void ReplaySource::CloseFile() {
    CriticalSectionGuard guard(lock_);
    if (file_ != INVALID_HANDLE_VALUE)
        CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
}

void ReplaySource::SetFileHandle(HANDLE file) {
    DropDevice();
    CriticalSectionGuard guard(lock_);
    // The handle of an earlier file would otherwise stay open for good.
    if (file_ != INVALID_HANDLE_VALUE && file_ != file)
        CloseHandle(file_);
    file_ = file;
    AfterInstall();
}

void ReplaySource::OpenFile(const std::wstring& path) {
    DropDevice();
    CriticalSectionGuard guard(lock_);
    CloseFile();
    file_ = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file_ == INVALID_HANDLE_VALUE) {
        PublishStatus(ReceiverStatus::kReplayFileFailed);
        return;
    }
    AfterInstall();
}

void ReplaySource::UseDevice() {
    CloseFile();
    {
        CriticalSectionGuard guard(lock_);
        device_ = ReceiverDevice::getInstance();
        channel_.SetRate(0.0f); // device data is not paced
        // A live receiver: its fixes carry its own accuracy, velocity code, date and time,
        // or the GPS manager would take every one of them for no fix.
        channel_.SetBasicFieldsOnly(false);
    }
    SetEvent(dataEvent_);
}

void ReplaySource::Seek(LONG offset) {
    CriticalSectionGuard guard(lock_);
    if (file_ != INVALID_HANDLE_VALUE)
        SetFilePointer(file_, offset, nullptr, FILE_BEGIN);
}

LONG ReplaySource::Tell() {
    CriticalSectionGuard guard(lock_);
    if (file_ == INVALID_HANDLE_VALUE)
        return -1;
    return static_cast<LONG>(SetFilePointer(file_, 0, nullptr, FILE_CURRENT));
}

bool ReplaySource::AtEndOfFile() {
    CriticalSectionGuard guard(lock_);
    if (file_ == INVALID_HANDLE_VALUE)
        return false;
    const DWORD position = SetFilePointer(file_, 0, nullptr, FILE_CURRENT);
    const DWORD end = SetFilePointer(file_, 0, nullptr, FILE_END);
    SetFilePointer(file_, static_cast<LONG>(position), nullptr, FILE_BEGIN);
    return position == end;
}

void ReplaySource::AfterInstall() {
    CriticalSectionGuard guard(lock_);
    if (autoDetect_ == 0) {
        SetEvent(dataEvent_);
        return;
    }
    const ReceiverValue result = DetectInFile();
    if (result == ReceiverStatus::kFormatDetected) {
        SetEvent(dataEvent_);
        return;
    }
    // Published here only, once: the reader waits for the next file.
    PublishStatus(result);
    CloseFile();
}

ReceiverValue ReplaySource::DetectInFile() {
    if (file_ == INVALID_HANDLE_VALUE)
        return ReceiverStatus::kReplayFileFailed;
    ParserCandidateSet candidates;
    candidates.LoadCandidates(configPath_);
    for (int chunk = 0; chunk < kDetectionChunks; ++chunk) {
        char buffer[kChunkBytes];
        const std::int32_t count = ReadFileChunk(buffer);
        if (!HandleReadResult(count))
            return ReceiverStatus::kReplayFileFailed;
        if (candidates.Feed(buffer, static_cast<std::size_t>(count))) {
            SentenceFormatPtr winner;
            if (candidates.GetWinner(winner) != 0)
                return ReceiverStatus::kNoWinner;
            channel_.SetFormat(winner);
            FormatPool::Release(winner);
            return ReceiverStatus::kFormatDetected;
        }
    }
    return ReceiverStatus::kNoWinner;
}

ReceiverValue ReplaySource::DetectOnDevice() {
    ParserCandidateSet candidates;
    candidates.LoadCandidates(configPath_);
    const DWORD start = GetTickCount();
    auto expired = [&] {
        return detectionInfinite_ == 0 &&
               GetTickCount() - start > static_cast<DWORD>(detectionTimeout_);
    };
    if (expired()) {
        PublishStatus(ReceiverStatus::kNoWinner);
        return ReceiverStatus::kNoWinner;
    }
    for (;;) {
        if (expired()) {
            PublishStatus(ReceiverStatus::kDetectionTimedOut);
            return ReceiverStatus::kDetectionTimedOut;
        }
        char buffer[kChunkBytes];
        std::int32_t count = 0;
        const ReceiverValue code = ReadDeviceChunk(buffer, count);
        if (code == ReceiverStatus::kDetectionStopped) {
            PublishStatus(code);
            return code;
        }
        if (code != 0 || count < 1)
            continue;
        if (candidates.Feed(buffer, static_cast<std::size_t>(count)))
            break;
    }
    SentenceFormatPtr winner;
    if (candidates.GetWinner(winner) != 0) {
        PublishStatus(ReceiverStatus::kNoWinner);
        return ReceiverStatus::kNoWinner;
    }
    channel_.SetFormat(winner);
    FormatPool::Release(winner);
    PublishStatus(ReceiverStatus::kFormatDetected);
    return ReceiverStatus::kFormatDetected;
}

ReceiverValue ReplaySource::ReadDeviceChunk(char* buffer, std::int32_t& count) {
    count = 0;
    {
        CriticalSectionGuard guard(lock_);
        if (!device_)
            return kTryAgain;
        ReadFrom(device_);
        count = device_->readGPS(buffer, static_cast<std::int32_t>(kChunkBytes));
    }
    if (count > 0)
        return 0;
    if (count == 0)
        return WaitForSingleObject(stopEvent_, 500) == WAIT_OBJECT_0
                   ? ReceiverStatus::kDetectionStopped
                   : kNothingYet;
    PublishEmptyFix(ReceiverStatus::kDeviceReadFailed);
    HANDLE events[2] = {stopEvent_, dataEvent_};
    const DWORD wait = WaitForMultipleObjects(2, events, FALSE, 1000);
    if (wait == WAIT_OBJECT_0)
        return ReceiverStatus::kDetectionStopped;
    if (wait == WAIT_TIMEOUT) {
        CriticalSectionGuard guard(lock_);
        if (device_)
            device_->poll();
    }
    return kTryAgain;
}

std::int32_t ReplaySource::ReadFileChunk(char* buffer) {
    DWORD read = 0;
    if (!ReadFile(file_, buffer, kChunkBytes, &read, nullptr) || read > kChunkBytes)
        return -1;
    return static_cast<std::int32_t>(read);
}

bool ReplaySource::HandleReadResult(std::int32_t count) {
    if (count > 0)
        return true;
    if (count == 0 && AtEndOfFile()) {
        Seek(0);
        channel_.ResetCounters(); // the replay starts over
        return false;
    }
    CloseFile();
    PublishStatus(ReceiverStatus::kFileReadFailed);
    return false;
}

bool ReplaySource::Pace(bool useStart, DWORD start) {
    long long wait = 0;
    if (useStart) {
        wait = static_cast<long long>(channel_.PacedElapsed()) -
               static_cast<long long>(GetTickCount() - start);
    } else {
        float rate = channel_.GetRate();
        if (!(rate > 0.0f))
            rate = 1.0f;
        wait = static_cast<long long>(channel_.FixInterval() / rate);
    }
    if (wait < 1)
        return false;
    return WaitForSingleObject(stopEvent_, static_cast<DWORD>(wait)) == WAIT_OBJECT_0;
}

void ReplaySource::AnnounceReader(bool reading) {
    // No reader runs now: the thread that starts it owns the reader's side.
    CriticalSectionGuard guard(lock_);
    ReadFrom(reading ? device_ : nullptr);
}

void ReplaySource::ReadFrom(const std::shared_ptr<ReceiverDevice>& device) {
    if (device == readingFrom_)
        return;
    if (readingFrom_)
        readingFrom_->setReading(false);
    readingFrom_ = device;
    if (readingFrom_)
        readingFrom_->setReading(true);
}

void ReplaySource::Run() {
    // However the loop ends, the device learns that nobody reads it any more.
    struct ReadingEnd {
        ReplaySource& source;
        ~ReadingEnd() { source.ReadFrom(nullptr); }
    } readingEnd{*this};
    DWORD start = GetTickCount();
    bool deviceInUse = false;
    bool detect = false;
    {
        CriticalSectionGuard guard(lock_);
        deviceInUse = device_ != nullptr;
        detect = autoDetect_ != 0;
    }
    if (deviceInUse && detect && DetectOnDevice() != ReceiverStatus::kFormatDetected)
        return;
    char buffer[kChunkBytes];
    for (;;) {
        std::int32_t count = 0;
        {
            CriticalSectionGuard guard(lock_);
            deviceInUse = device_ != nullptr;
        }
        if (deviceInUse) {
            {
                CriticalSectionGuard guard(lock_);
                ReadFrom(device_);
                count =
                    device_ ? device_->readGPS(buffer, static_cast<std::int32_t>(kChunkBytes)) : 0;
            }
            if (count == 0) {
                if (WaitForSingleObject(stopEvent_, 300) == WAIT_OBJECT_0)
                    return;
                continue;
            }
            if (count < 0) {
                PublishEmptyFix(ReceiverStatus::kDeviceReadFailed);
                HANDLE events[2] = {stopEvent_, dataEvent_};
                for (;;) {
                    const DWORD wait = WaitForMultipleObjects(2, events, FALSE, 3000);
                    if (wait == WAIT_OBJECT_0)
                        return;
                    if (wait != WAIT_TIMEOUT)
                        break;
                    CriticalSectionGuard guard(lock_);
                    if (!device_ || device_->poll())
                        break;
                }
                continue;
            }
        } else {
            ReadFrom(nullptr);
            if (WaitForSingleObject(stopEvent_, 0) == WAIT_OBJECT_0)
                return;
            CriticalSectionGuard guard(lock_);
            if (file_ == INVALID_HANDLE_VALUE) {
                guard.Unlock();
                HANDLE events[2] = {stopEvent_, dataEvent_};
                if (WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0)
                    return;
                channel_.ResetCounters();
                start = GetTickCount();
                continue; // a file, the device or nothing: the next round looks again
            }
            count = ReadFileChunk(buffer);
            guard.Unlock();
            if (!HandleReadResult(count))
                continue;
        }

        channel_.WriteRawLog(buffer, static_cast<std::size_t>(count));
        bool paused = false;
        {
            CriticalSectionGuard guard(lock_);
            paused = paused_ != 0;
        }
        if (paused) {
            channel_.ResetCounters();
            if (Pace(false, 0))
                return;
            start = GetTickCount();
            continue;
        }
        channel_.Feed(buffer, static_cast<std::size_t>(count));
        if (channel_.HasCompleteSet()) {
            if (!deviceInUse && Pace(true, start))
                return;
            start = GetTickCount();
            GPSFix fix;
            channel_.ReadFix(fix);
            channel_.ResetCounters();
            PublishFix(fix);
        }
    }
}
