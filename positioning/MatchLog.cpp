#include "positioning/MatchLog.h"

#include "framework/core/CriticalSectionGuard.h"
#include "navlib/records/GPSPosition.h"
#include "positioning/GpsSource.h"
#include "positioning/LogFileName.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr char kLatitudeFormat[] = "%09.4f";   // ddmm.mmmm
constexpr char kLongitudeFormat[] = "%010.4f"; // dddmm.mmmm

// Start of the field after the n-th comma of text[0, end), or npos.
std::size_t FieldStart(const std::wstring& text, std::size_t end, int n) {
    int commas = 0;
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == L',' && ++commas == n)
            return i + 1;
    }
    return std::wstring::npos;
}

// Replaces the field that starts at start (up to the next comma or the "*" at star).
bool ReplaceField(std::wstring& text, std::size_t start, const std::wstring& value) {
    const std::size_t star = text.size() - 1;
    if (start == std::wstring::npos || start > star)
        return false;
    std::size_t end = text.find(L',', start);
    if (end == std::wstring::npos || end > star)
        end = star;
    text.replace(start, end - start, value);
    return true;
}

} // namespace

MatchLog::~MatchLog() {
    close();
}

std::int32_t MatchLog::setFile(const std::wstring& name, GPSReceiverSettings& settings) {
    std::wstring resolved;
    const std::int32_t result = LogFileName::MatchLogPath(name, settings, resolved);
    if (result != 0)
        return result;
    CriticalSectionGuard guard(lock_);
    path_ = resolved;
    enabled_ = 1;
    return 0;
}

void MatchLog::clear() {
    CriticalSectionGuard guard(lock_);
    path_.clear();
    enabled_ = 0;
}

bool MatchLog::open() {
    CriticalSectionGuard guard(lock_);
    if (enabled_ == 0 || file_ != nullptr)
        return true;
    file_ = _wfopen(path_.c_str(), L"a+");
    if (file_ == nullptr) {
        enabled_ = 0;
        return false;
    }
    return true;
}

void MatchLog::close() {
    CriticalSectionGuard guard(lock_);
    if (file_ != nullptr) {
        fclose(file_);
        file_ = nullptr;
    }
}

std::int32_t MatchLog::SentenceIndex(std::int32_t inputCount) {
    return inputCount == 3 ? 2 : 1;
}

std::wstring MatchLog::CoordinateText(float degrees, const char* format) {
    const double m = std::fabs(static_cast<double>(degrees));
    const double d = std::floor(m);
    char text[32];
    std::snprintf(text, sizeof text, format, d * 100.0 + (m - d) * 60.0);
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

bool MatchLog::EditSentence(const std::wstring& sentence, std::int32_t inputCount, float longitude,
                            float latitude, std::wstring& line) {
    const std::size_t star = sentence.find(L'*');
    if (star == std::wstring::npos)
        return false;
    std::wstring text = sentence.substr(0, star + 1);
    const int latitudeComma = inputCount == 3 ? 3 : 2;
    // The longitude field lies behind the latitude, so replacing it first keeps the
    // latitude's position.
    const std::size_t latitudeStart = FieldStart(text, star, latitudeComma);
    const std::size_t longitudeStart = FieldStart(text, star, latitudeComma + 2);
    if (latitudeStart == std::wstring::npos || longitudeStart == std::wstring::npos)
        return false;
    if (!ReplaceField(text, longitudeStart, CoordinateText(longitude, kLongitudeFormat)) ||
        !ReplaceField(text, latitudeStart, CoordinateText(latitude, kLatitudeFormat)))
        return false;
    unsigned checksum = 0;
    for (std::size_t i = 1; i + 1 < text.size(); ++i)
        checksum ^= static_cast<unsigned>(text[i]);
    wchar_t hex[16];
    std::swprintf(hex, 16, L"%X", checksum);
    line = text + hex + L"\n";
    return true;
}

void MatchLog::writeLine(const GPSPosition& position, std::int32_t inputCount,
                         const std::wstring& sentence) {
    CriticalSectionGuard guard(lock_);
    if (enabled_ == 0 || file_ == nullptr)
        return;
    if (position.matchedA.x == 0.0f || position.matchedA.y == 0.0f) {
        // The text stream writes "\n" as CR LF: a sentence framed with CR LF loses its CR
        // here, so that every line of the file ends alike.
        std::wstring text = sentence;
        if (text.size() >= 2 && text.compare(text.size() - 2, 2, L"\r\n") == 0)
            text.erase(text.size() - 2, 1);
        fputws(text.c_str(), file_);
        fflush(file_);
        return;
    }
    std::wstring line;
    if (!EditSentence(sentence, inputCount, position.matchedA.x, position.matchedA.y, line))
        return;
    fputws(line.c_str(), file_);
    fflush(file_);
}

void MatchLog::writeLine(const GPSPosition& position, GpsSource& source) {
    if (!enabled() || !isOpen())
        return;
    const std::int32_t inputCount = source.InputCount();
    std::wstring sentence;
    if (!source.BuildInputSentence(SentenceIndex(inputCount), sentence))
        return;
    writeLine(position, inputCount, sentence);
}

bool MatchLog::enabled() {
    CriticalSectionGuard guard(lock_);
    return enabled_ != 0;
}

bool MatchLog::isOpen() {
    CriticalSectionGuard guard(lock_);
    return file_ != nullptr;
}

std::wstring MatchLog::path() {
    CriticalSectionGuard guard(lock_);
    return path_;
}
