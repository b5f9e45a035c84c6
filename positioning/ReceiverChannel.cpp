#include "positioning/ReceiverChannel.h"

#include "framework/core/CriticalSectionGuard.h"
#include "platform/kernel/Kernel.h"
#include "positioning/detail/FormatPool.h"

#include <cmath>

namespace {

std::uint32_t Milliseconds(double count, float rate) {
    if (!(rate > 0.0f) || count <= 0.0)
        return 0;
    const double ms = count / rate * 1000.0;
    return ms >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(ms);
}

} // namespace

ReceiverChannel::ReceiverChannel() : format_(FormatPool::Create()) {}

ReceiverChannel::~ReceiverChannel() {
    CloseRawLog();
    FormatPool::Release(format_);
}

void ReceiverChannel::LoadFormat(const std::wstring& iniPath, const std::wstring& typeName) {
    std::int32_t inputs = 0;
    {
        CriticalSectionGuard guard(formatLock_);
        if (format_) {
            format_->LoadFromProfile(iniPath, typeName);
            format_->ResetCounters();
            inputs = format_->InputCount();
        }
    }
    SetRate(static_cast<float>(inputs));
}

void ReceiverChannel::SetFormat(const SentenceFormatPtr& format) {
    std::int32_t inputs = 0;
    {
        CriticalSectionGuard guard(formatLock_);
        FormatPool::Assign(format_, format);
        if (format_) {
            format_->ResetCounters();
            inputs = format_->InputCount();
        }
    }
    SetRate(static_cast<float>(inputs));
}

SentenceFormatPtr ReceiverChannel::Format() {
    CriticalSectionGuard guard(formatLock_);
    CriticalSectionGuard pool(FormatPool::Lock());
    return format_;
}

void ReceiverChannel::ResetCounters() {
    CriticalSectionGuard guard(formatLock_);
    if (format_)
        format_->ResetCounters();
}

void ReceiverChannel::Feed(const void* bytes, std::size_t count) {
    CriticalSectionGuard guard(formatLock_);
    if (format_)
        format_->Feed(bytes, count);
}

bool ReceiverChannel::HasCompleteSet() {
    CriticalSectionGuard guard(formatLock_);
    return format_ && format_->HasCompleteSet();
}

bool ReceiverChannel::BuildInputSentence(std::int32_t inputIndex, std::wstring& out) {
    CriticalSectionGuard guard(formatLock_);
    return format_ && format_->BuildInputSentence(inputIndex, out);
}

std::int32_t ReceiverChannel::InputCount() {
    CriticalSectionGuard guard(formatLock_);
    return format_ ? format_->InputCount() : 0;
}

void ReceiverChannel::SetRate(float rate) {
    CriticalSectionGuard guard(rateLock_);
    SetRateLocked(rate);
}

void ReceiverChannel::SetRateLocked(float rate) {
    rate_ = rate;
    CriticalSectionGuard format(formatLock_);
    const std::int32_t inputs = format_ ? format_->InputCount() : 0;
    fixInterval_ = rate != 0.0f && inputs != 0 ? Milliseconds(inputs, rate) : 0;
}

float ReceiverChannel::GetRate() {
    CriticalSectionGuard guard(rateLock_);
    return rate_;
}

std::uint32_t ReceiverChannel::FixInterval() {
    CriticalSectionGuard guard(rateLock_);
    return fixInterval_;
}

std::uint32_t ReceiverChannel::PacedElapsed() {
    CriticalSectionGuard guard(rateLock_);
    if (rate_ == 0.0f)
        return 0;
    CriticalSectionGuard format(formatLock_);
    return format_ ? Milliseconds(format_->SentencesSeen(), rate_) : 0;
}

void ReceiverChannel::ReadFix(GPSFix& fix) {
    CriticalSectionGuard guard(formatLock_);
    fix.tickCount = GetTickCount();
    fix.reserved = -1;
    if (!format_)
        return;
    SentenceFormat& f = *format_;
    std::uint32_t time = 0;
    fix.utcTime = f.GetTime(L"utctime", time) ? time : 0;
    float longitude = 0.0f, latitude = 0.0f;
    const bool hasLongitude = f.GetCoordinate(L"longitude", longitude);
    const bool hasLatitude = f.GetCoordinate(L"latitude", latitude);
    // A coordinate that is no plain number, or lies outside the earth's ranges, makes the
    // whole position invalid; it then stands at 0, 0, the null position the matcher and the
    // fix worker already pass over.
    const bool inRange = std::fabs(longitude) <= 180.0f && std::fabs(latitude) <= 90.0f;
    const bool valid = hasLongitude && hasLatitude && inRange;
    fix.longitude = valid ? longitude : 0.0f;
    fix.latitude = valid ? latitude : 0.0f;
    fix.positionValid = valid ? GPSFix::kSatellitePosition : GPSFix::kNoPosition;
    if (!f.DecimalDegrees()) {
        std::wstring hemisphere;
        if (fix.longitude > 0.0f && f.GetText(L"ew", hemisphere) && hemisphere.starts_with(L"W"))
            fix.longitude = -fix.longitude;
        if (fix.latitude > 0.0f && f.GetText(L"ns", hemisphere) && hemisphere.starts_with(L"S"))
            fix.latitude = -fix.latitude;
    }
    float altitude = 0.0f;
    fix.altitude = f.GetFloat(L"altitude", altitude) ? altitude : GPSFix::kUnknownAltitude;
    std::int32_t value = 0;
    if (f.GetInt(L"course", value)) {
        fix.course = static_cast<std::int16_t>(value);
        fix.courseValid = 0;
    } else {
        fix.courseValid = -1;
    }
    if (f.GetInt(L"speed", value)) {
        fix.speed = static_cast<std::int16_t>(value);
        fix.speedValid = 0;
    } else {
        fix.speedValid = -1;
    }
    fix.satellites = f.GetInt(L"satellites", value) ? static_cast<std::int16_t>(value) : -1;
    if (f.DecimalDegrees()) {
        float quality = 0.0f;
        fix.hdop =
            f.GetFloat(L"quality", quality) && quality != 0.0f ? quality : GPSFix::kHdopUnknown;
        return;
    }
    float hdop = 0.0f;
    fix.hdop = f.GetFloat(L"hdop", hdop) ? hdop : GPSFix::kHdopUnknown;
    std::int32_t quality = 0;
    if (f.GetInt(L"quality", quality) && quality == 0) {
        // No satellite solution: -3 - HDOP keeps the measured value recoverable.
        fix.hdop = fix.hdop >= 0.0f ? GPSFix::kHdopNoSolution - fix.hdop : GPSFix::kHdopNoSolution;
    }
    if (basicFieldsOnly_ != 0)
        return;
    f.CopyText(L"date", fix.dateText, GPSFix::kTextLength);
    f.CopyText(L"utctime", fix.timeText, GPSFix::kTextLength);
    fix.fixMode = f.GetInt(L"velocity", value) ? static_cast<std::int16_t>(value) : 0;
    std::wstring accuracy;
    f.GetText(L"accuracy", accuracy);
    accuracy = accuracy.substr(0, accuracy.find(L'*'));
    fix.status = accuracy.size() == 1 ? static_cast<std::uint16_t>(accuracy[0]) : u'D';
}

void ReceiverChannel::WriteFix(const GPSFix& fix, std::wstring& out) {
    CriticalSectionGuard guard(formatLock_);
    if (!format_ || format_->DecimalDegrees())
        return;
    SentenceFormat& f = *format_;
    f.SetTime(L"utctime", fix.utcTime);
    if (fix.longitude >= 0.0f) {
        f.SetText(L"ew", L"E");
        f.SetCoordinate(L"longitude", fix.longitude);
    } else {
        f.SetText(L"ew", L"W");
        f.SetCoordinate(L"longitude", -fix.longitude);
    }
    if (fix.latitude >= 0.0f) {
        f.SetText(L"ns", L"N");
        f.SetCoordinate(L"latitude", fix.latitude);
    } else {
        f.SetText(L"ns", L"S");
        f.SetCoordinate(L"latitude", -fix.latitude);
    }
    f.SetFloat(L"altitude", fix.altitude, L"%f");
    f.SetInt(L"course", fix.course, L"%d");
    f.SetInt(L"speed", fix.speed, L"%d");
    f.SetInt(L"satellites", fix.satellites, L"%d");
    if (basicFieldsOnly_ != 0)
        return;
    f.SetInt(L"accuracy", fix.status, L"%d");
    f.SetInt(L"velocity", fix.fixMode, L"%d");
    float hdop = fix.hdop;
    if (hdop <= GPSFix::kHdopNoSolution)
        hdop = GPSFix::kHdopNoSolution - hdop;
    f.SetFloat(L"hdop", hdop, L"%.2f");
    // Sentences written from fixes always carry quality 8.
    f.SetInt(L"quality", 8, L"%d");
    for (std::int32_t i = 1; i <= f.InputCount(); ++i) {
        std::wstring sentence;
        if (f.BuildInputSentence(i, sentence))
            out += sentence;
    }
}

void ReceiverChannel::OpenRawLog(const std::wstring& path) {
    CriticalSectionGuard guard(logLock_);
    if (rawLog_ != nullptr) {
        fflush(rawLog_);
        fclose(rawLog_);
        rawLog_ = nullptr;
    }
    rawLog_ = _wfopen(path.c_str(), L"w+b");
}

void ReceiverChannel::CloseRawLog() {
    CriticalSectionGuard guard(logLock_);
    if (rawLog_ != nullptr) {
        fflush(rawLog_);
        fclose(rawLog_);
        rawLog_ = nullptr;
    }
}

void ReceiverChannel::WriteRawLog(const void* bytes, std::size_t count) {
    CriticalSectionGuard guard(logLock_);
    if (rawLog_ != nullptr) {
        fwrite(bytes, 1, count, rawLog_);
        fflush(rawLog_);
    }
}
