#include "positioning/SentenceFormat.h"

#include "framework/config/ProfileFunctions.h"
#include "platform/crt/CLocale.h"
#include "platform/crt/WideText.h"
#include "platform/kernel/Kernel.h"

#include <cfloat>
#include <cmath>
#include <cwchar>

namespace {

constexpr std::size_t kPrintChars = 256;
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kHalfDay = kSecondsPerDay / 2;

// The digit value of the device's unchecked hex reading: above '9' the upper-case form
// minus 55, anything else minus 48.
std::uint32_t HexValue(wchar_t c) {
    if (c > L'9') {
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
        return static_cast<std::uint32_t>(c) - 55u;
    }
    return static_cast<std::uint32_t>(c) - 48u;
}

// A double as a float, infinite beyond the float range instead of undefined.
float NarrowToFloat(double value) {
    if (std::isnan(value))
        return static_cast<float>(value);
    if (value > FLT_MAX)
        return INFINITY;
    if (value < -FLT_MAX)
        return -INFINITY;
    return static_cast<float>(value);
}

// Truncation toward zero, held to the 32-bit range (NaN gives 0).
std::int32_t TruncateToInt(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<std::int32_t>(value);
}

double ReadDouble(const std::wstring& text) {
    platform::CLocale locale;
    return std::wcstod(text.c_str(), nullptr);
}

// A number as a receiver sends it: blanks, an optional sign, digits with at most one "."
// and at least one digit, blanks. An empty text reads as 0, as it always has. Anything
// else ("nan", "inf", "0x1p999", "1e30") is no number: the C reader would take it.
bool ReadPlainDecimal(const std::wstring& text, double& value) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == L' ')
        ++i;
    std::size_t end = n;
    while (end > i && text[end - 1] == L' ')
        --end;
    if (i == end) {
        value = 0.0;
        return true;
    }
    std::size_t digits = 0;
    bool point = false;
    for (std::size_t k = (text[i] == L'-' || text[i] == L'+') ? i + 1 : i; k < end; ++k) {
        if (text[k] >= L'0' && text[k] <= L'9')
            ++digits;
        else if (text[k] == L'.' && !point)
            point = true;
        else
            return false;
    }
    if (digits == 0)
        return false;
    value = ReadDouble(text.substr(i, end - i));
    return true;
}

std::wstring Print(const wchar_t* format, double value) {
    wchar_t buffer[kPrintChars];
    WideFormat(buffer, kPrintChars, format, value);
    return buffer;
}

std::wstring PrintInt(const wchar_t* format, std::int32_t value) {
    wchar_t buffer[kPrintChars];
    WideFormat(buffer, kPrintChars, format, value);
    return buffer;
}

// Splits at every "," with no token after a final comma.
std::vector<std::wstring> SplitTemplate(const std::wstring& text) {
    std::vector<std::wstring> tokens;
    if (text.empty())
        return tokens;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(L',', start);
        if (comma == std::wstring::npos) {
            tokens.push_back(text.substr(start));
            break;
        }
        tokens.push_back(text.substr(start, comma - start));
        start = comma + 1;
        if (start == text.size())
            break;
    }
    return tokens;
}

// Days since 1970-01-01 of a civil date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The decimal value of "-12.5" or "12,5" (optional sign, digits, "." or "," and digits).
double DecimalValue(const std::wstring& text, std::size_t position) {
    double sign = 1.0;
    if (position < text.size() && text[position] == L'-') {
        sign = -1.0;
        ++position;
    }
    double value = 0.0;
    while (position < text.size() && text[position] >= L'0' && text[position] <= L'9')
        value = value * 10.0 + (text[position++] - L'0');
    if (position < text.size() && (text[position] == L'.' || text[position] == L',')) {
        ++position;
        double scale = 0.1;
        while (position < text.size() && text[position] >= L'0' && text[position] <= L'9') {
            value += (text[position++] - L'0') * scale;
            scale *= 0.1;
        }
    }
    return sign * value;
}

long ReadLong(const std::wstring& text, std::size_t position, std::size_t length) {
    return _wtol(text.substr(position, length).c_str());
}

} // namespace

void SentenceFormat::DecodeCaretEscapes(std::wstring& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != L'^') {
            ++i;
            continue;
        }
        if (i + 2 >= text.size() || text[i + 1] == L'^')
            return;
        const std::uint32_t value = HexValue(text[i + 1]) * 16u + HexValue(text[i + 2]);
        text.replace(i, 3, 1, static_cast<wchar_t>(value));
        ++i;
    }
}

void SentenceFormat::Clear() {
    templates_.clear();
    fields_.clear();
    receiveBuffer_.clear();
    inputCount_ = 0;
}

bool SentenceFormat::RegisterSentence(const std::wstring& name, std::int32_t fieldCount,
                                      std::int32_t inputIndex, std::int32_t kind) {
    if (templates_.count(name) != 0)
        return false;
    SentenceTemplate& entry = templates_[name];
    entry.name = name;
    entry.kind = kind;
    entry.fieldCount = fieldCount;
    entry.inputIndex = inputIndex;
    return true;
}

bool SentenceFormat::RegisterField(const std::wstring& sentenceName, std::int32_t fieldIndex,
                                   const std::wstring& fieldName, float multiplier, float offset) {
    auto sentence = templates_.find(sentenceName);
    if (sentence == templates_.end() || fields_.count(fieldName) != 0 || fieldIndex < 0 ||
        fieldIndex >= sentence->second.fieldCount ||
        sentence->second.positions.count(fieldIndex) != 0)
        return false;
    SentenceField& field = fields_[fieldName];
    field.sentenceName = sentenceName;
    field.fieldName = fieldName;
    field.multiplier = multiplier;
    field.offset = offset;
    sentence->second.positions[fieldIndex] = &field;
    return true;
}

bool SentenceFormat::RegisterTemplate(
    const std::wstring& templateText, std::int32_t inputIndex,
    const std::function<std::wstring(const std::wstring&, bool)>& scale) {
    const std::vector<std::wstring> tokens = SplitTemplate(templateText);
    if (tokens.empty())
        return false;
    const std::wstring& name = tokens[0];
    if (!RegisterSentence(name, static_cast<std::int32_t>(tokens.size() - 1), inputIndex,
                          SentenceTemplate::kInputKind))
        return false;
    ++inputCount_;
    for (std::size_t k = 1; k < tokens.size(); ++k) {
        const std::wstring& field = tokens[k];
        if (field.empty())
            continue;
        const std::wstring multiplierText = scale(field, true);
        const std::wstring offsetText = scale(field, false);
        const float multiplier =
            multiplierText.empty() ? 1.0f : NarrowToFloat(ReadDouble(multiplierText));
        const float offset = offsetText.empty() ? 0.0f : NarrowToFloat(ReadDouble(offsetText));
        RegisterField(name, static_cast<std::int32_t>(k - 1), field, multiplier, offset);
    }
    return true;
}

int SentenceFormat::LoadFromProfile(const std::wstring& iniPath, const std::wstring& typeName) {
    typeName_ = typeName;
    decimalDegrees_ = typeName == kDecimalDegreesType ? 1 : 0;
    Clear();
    const wchar_t* section = typeName.c_str();
    auto read = [&](const std::wstring& key) {
        std::wstring value;
        GetIniString(value, section, key.c_str(), iniPath, L"");
        return value;
    };
    struct Delimiter {
        const wchar_t* key;
        std::wstring* value;
    } delimiters[] = {{L"StartDelimiter", &startDelimiter_},
                      {L"ChecksumDelimiter", &checksumDelimiter_},
                      {L"EndDelimiter", &endDelimiter_},
                      {L"FieldDelimiter", &fieldDelimiter_}};
    for (const Delimiter& d : delimiters) {
        std::wstring value = read(d.key);
        if (!value.empty()) {
            DecodeCaretEscapes(value);
            *d.value = value;
        }
    }
    for (int d = 1; d <= kMaxInputs; ++d) {
        std::wstring value = read(L"Input" + std::to_wstring(d));
        if (value.empty())
            break;
        DecodeCaretEscapes(value);
        RegisterTemplate(value, d, [&](const std::wstring& field, bool multiplier) {
            return read(field + (multiplier ? L"Multiplier" : L"Offset"));
        });
    }
    initText_.clear();
    for (int d = 1; d <= kMaxInputs; ++d) {
        std::wstring value = read(L"Init" + std::to_wstring(d));
        if (value.empty())
            break;
        Frame(value);
        initText_ += value;
    }
    return 1;
}

int SentenceFormat::LoadFromTable(const std::map<std::wstring, std::wstring>& table,
                                  const std::vector<std::wstring>& setNames) {
    int result = 0;
    struct Delimiter {
        const wchar_t* key;
        std::wstring* value;
        const wchar_t* fallback;
    } delimiters[] = {{L"StartDelimiter", &startDelimiter_, L"$"},
                      {L"EndDelimiter", &endDelimiter_, L"\r\n"},
                      {L"ChecksumDelimiter", &checksumDelimiter_, L"*"},
                      {L"FieldDelimiter", &fieldDelimiter_, L","}};
    for (const Delimiter& d : delimiters) {
        auto it = table.find(d.key);
        if (it == table.end()) {
            *d.value = d.fallback;
            result = kTableIncomplete;
            continue;
        }
        std::wstring value = it->second;
        DecodeCaretEscapes(value);
        // An empty delimiter would never match anything: the default stays.
        *d.value = value.empty() ? std::wstring(d.fallback) : value;
    }
    decimalDegrees_ = 0;
    Clear();
    auto lookup = [&](const std::wstring& key) {
        auto it = table.find(key);
        return it == table.end() ? std::wstring() : it->second;
    };
    for (std::size_t i = 1; i <= setNames.size(); ++i) {
        const std::wstring& suffix = setNames[i - 1];
        auto it = table.find(L"Input" + std::to_wstring(i) + suffix);
        if (it == table.end())
            return kTableIncomplete;
        std::wstring value = it->second;
        DecodeCaretEscapes(value);
        RegisterTemplate(
            value, static_cast<std::int32_t>(i), [&](const std::wstring& field, bool multiplier) {
                return lookup(field + (multiplier ? L"Multiplier" : L"Offset") + suffix);
            });
    }
    return result;
}

void SentenceFormat::Feed(const void* bytes, std::size_t count) {
    const auto* data = static_cast<const char*>(bytes);
    receiveBuffer_.reserve(receiveBuffer_.size() + count);
    for (std::size_t i = 0; i < count; ++i)
        receiveBuffer_.push_back(AnsiCharToWide(data[i]));

    std::size_t start = receiveBuffer_.find(startDelimiter_);
    if (start == std::wstring::npos) {
        receiveBuffer_.clear();
        return;
    }
    for (;;) {
        receiveBuffer_.erase(0, start);
        const std::size_t end = receiveBuffer_.find(endDelimiter_, startDelimiter_.size());
        if (end == std::wstring::npos) {
            if (receiveBuffer_.size() > kMaxPendingChars)
                receiveBuffer_.clear();
            return;
        }
        const std::size_t checksum =
            receiveBuffer_.find(checksumDelimiter_, startDelimiter_.size());
        if (checksum == std::wstring::npos) {
            receiveBuffer_.erase(0, end + endDelimiter_.size());
            return;
        }
        // A checksum delimiter behind the end delimiter belongs to a later sentence:
        // this one has no checksum and cannot match.
        if (checksum < end) {
            std::uint32_t computed = 0;
            for (std::size_t i = startDelimiter_.size(); i < checksum; ++i)
                computed ^= static_cast<std::uint32_t>(receiveBuffer_[i]);
            std::uint32_t received = 0;
            for (std::size_t i = checksum + checksumDelimiter_.size(); i < end; ++i)
                received = received * 16u + HexValue(receiveBuffer_[i]);
            if (computed == received && !HoldsControlBytes(end))
                ProcessSentence(checksum);
        }
        ++sentencesSeen_;
        receiveBuffer_.erase(0, end + endDelimiter_.size());
        start = receiveBuffer_.find(startDelimiter_);
        if (start == std::wstring::npos) {
            receiveBuffer_.clear();
            return;
        }
    }
}

bool SentenceFormat::HoldsControlBytes(std::size_t end) const {
    // A NUL leaves the checksum unchanged, so a field cut short by one would pass it: any
    // control byte that is no delimiter's own marks the sentence as damaged (the end
    // delimiter never lies inside).
    auto delimiting = [this](wchar_t c) {
        for (const std::wstring* d : {&startDelimiter_, &checksumDelimiter_, &fieldDelimiter_}) {
            if (d->find(c) != std::wstring::npos)
                return true;
        }
        return false;
    };
    for (std::size_t i = startDelimiter_.size(); i < end; ++i) {
        const wchar_t c = receiveBuffer_[i];
        if ((c < 0x20 || c == 0x7F) && !delimiting(c))
            return true;
    }
    return false;
}

void SentenceFormat::ProcessSentence(std::size_t dataEnd) {
    const std::size_t dataStart = startDelimiter_.size();
    const std::size_t nameEnd = receiveBuffer_.find(fieldDelimiter_, dataStart);
    if (nameEnd == std::wstring::npos || nameEnd >= dataEnd)
        return;
    auto it = templates_.find(receiveBuffer_.substr(dataStart, nameEnd - dataStart));
    if (it == templates_.end() || it->second.kind == SentenceTemplate::kOutputKind)
        return;
    SentenceTemplate& entry = it->second;
    const std::int32_t limit = entry.positions.empty() ? 0 : entry.positions.rbegin()->first + 1;
    std::size_t fieldStart = nameEnd + fieldDelimiter_.size();
    for (std::int32_t i = 0; i < limit; ++i) {
        std::size_t fieldEnd = receiveBuffer_.find(fieldDelimiter_, fieldStart);
        const bool last = fieldEnd == std::wstring::npos || fieldEnd >= dataEnd;
        if (last)
            fieldEnd = dataEnd;
        if (fieldStart > fieldEnd)
            fieldStart = fieldEnd;
        auto bound = entry.positions.find(i);
        if (bound != entry.positions.end())
            bound->second->text = receiveBuffer_.substr(fieldStart, fieldEnd - fieldStart);
        if (last)
            break;
        fieldStart = fieldEnd + fieldDelimiter_.size();
    }
    if (sequencePosition_ == entry.inputIndex - 1)
        sequencePosition_ = entry.inputIndex;
    else
        sequencePosition_ = entry.inputIndex == 1 ? 1 : 0;
}

bool SentenceFormat::HasCompleteSet() const {
    return inputCount_ != 0 && sequencePosition_ == inputCount_ && sentencesSeen_ != 0;
}

void SentenceFormat::ResetCounters() {
    sentencesSeen_ = 0;
    sequencePosition_ = 0;
}

const SentenceField* SentenceFormat::Find(const std::wstring& name) const {
    auto it = fields_.find(name);
    return it == fields_.end() ? nullptr : &it->second;
}

SentenceField* SentenceFormat::Find(const std::wstring& name) {
    auto it = fields_.find(name);
    return it == fields_.end() ? nullptr : &it->second;
}

const SentenceTemplate* SentenceFormat::FindTemplate(const std::wstring& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : &it->second;
}

bool SentenceFormat::GetText(const std::wstring& name, std::wstring& text) const {
    const SentenceField* field = Find(name);
    if (field == nullptr)
        return false;
    text = field->text;
    return true;
}

bool SentenceFormat::GetInt(const std::wstring& name, std::int32_t& value) const {
    const SentenceField* field = Find(name);
    if (field == nullptr)
        return false;
    const float raw = static_cast<float>(_wtol(field->text.c_str()));
    value = TruncateToInt(raw * field->multiplier + field->offset);
    return true;
}

bool SentenceFormat::GetFloat(const std::wstring& name, float& value) const {
    const SentenceField* field = Find(name);
    if (field == nullptr)
        return false;
    double number = 0.0;
    if (!ReadPlainDecimal(field->text, number))
        return false;
    value = NarrowToFloat(number) * field->multiplier + field->offset;
    return std::isfinite(value);
}

bool SentenceFormat::GetCoordinate(const std::wstring& name, float& degrees) const {
    float x = 0.0f;
    if (!GetFloat(name, x))
        return false;
    if (decimalDegrees_ != 0) {
        degrees = x;
        return true;
    }
    const double d = std::floor(x * 0.01);
    degrees = NarrowToFloat((x - d * 100.0) * 0.016666668 + d);
    return true;
}

bool SentenceFormat::GetTime(const std::wstring& name, std::uint32_t& seconds) const {
    const SentenceField* field = Find(name);
    if (field == nullptr)
        return false;
    long hours = 0, minutes = 0, secs = 0;
    if (decimalDegrees_ == 0) {
        std::int32_t v = 0;
        GetInt(name, v);
        hours = v / 10000;
        minutes = (v % 10000) / 100;
        secs = v % 100;
    } else {
        // "hh:mm:ss[.s]": a shorter text has no time.
        const std::wstring& t = field->text;
        if (t.size() < 7)
            return false;
        hours = ReadLong(t, 0, 2);
        minutes = _wtol(t.c_str() + 3);
        secs = static_cast<long>(DecimalValue(t, 6) + 0.5);
    }
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || secs < 0 || secs > 59)
        return false;
    SYSTEMTIME now{};
    GetSystemTime(&now);
    const std::int64_t nowSeconds =
        DaysFromCivil(now.wYear, now.wMonth, now.wDay) * kSecondsPerDay + now.wHour * 3600 +
        now.wMinute * 60 + now.wSecond;
    std::int64_t result =
        (nowSeconds - nowSeconds % kSecondsPerDay) + hours * 3600 + minutes * 60 + secs;
    // A time of day far ahead of now was taken before midnight; far behind, after it.
    if (result > nowSeconds + kHalfDay)
        result -= kSecondsPerDay;
    else if (result + kHalfDay < nowSeconds)
        result += kSecondsPerDay;
    seconds = static_cast<std::uint32_t>(result);
    return true;
}

bool SentenceFormat::CopyText(const std::wstring& name, wchar_t* buffer,
                              std::size_t capacity) const {
    const SentenceField* field = Find(name);
    if (field == nullptr || capacity == 0)
        return field != nullptr;
    const std::size_t n = std::min(field->text.size(), capacity - 1);
    field->text.copy(buffer, n);
    buffer[n] = 0;
    return true;
}

bool SentenceFormat::SetText(const std::wstring& name, const std::wstring& text) {
    SentenceField* field = Find(name);
    if (field == nullptr)
        return false;
    field->text = text;
    return true;
}

bool SentenceFormat::SetInt(const std::wstring& name, std::int32_t value,
                            const wchar_t* printFormat) {
    SentenceField* field = Find(name);
    if (field == nullptr)
        return false;
    const float scaled = (static_cast<float>(value) - field->offset) / field->multiplier;
    field->text = PrintInt(printFormat, TruncateToInt(scaled));
    return true;
}

bool SentenceFormat::SetFloat(const std::wstring& name, float value, const wchar_t* printFormat) {
    SentenceField* field = Find(name);
    if (field == nullptr)
        return false;
    field->text =
        Print(printFormat, static_cast<double>((value - field->offset) / field->multiplier));
    return true;
}

bool SentenceFormat::SetCoordinate(const std::wstring& name, float degrees) {
    SentenceField* field = Find(name);
    if (field == nullptr)
        return false;
    if (decimalDegrees_ != 0) {
        field->text = Print(L"%11.7f", degrees);
    } else {
        const double d = std::floor(degrees);
        field->text = Print(L"%9.4f", (degrees - d) * 60.0 + d * 100.0);
    }
    return true;
}

bool SentenceFormat::SetTime(const std::wstring&, std::uint32_t) {
    return false;
}

bool SentenceFormat::BuildSentence(const std::wstring& sentenceName, std::wstring& out) const {
    const SentenceTemplate* entry = FindTemplate(sentenceName);
    if (entry == nullptr)
        return false;
    out = sentenceName;
    for (std::int32_t i = 0; i < entry->fieldCount; ++i) {
        out += fieldDelimiter_;
        auto bound = entry->positions.find(i);
        if (bound != entry->positions.end())
            out += bound->second->text;
    }
    Frame(out);
    return true;
}

bool SentenceFormat::BuildInputSentence(std::int32_t inputIndex, std::wstring& out) const {
    for (const auto& [name, entry] : templates_) {
        if (entry.inputIndex == inputIndex)
            return BuildSentence(name, out);
    }
    return false;
}

void SentenceFormat::Frame(std::wstring& text) const {
    std::uint32_t checksum = 0;
    for (wchar_t c : text)
        checksum ^= static_cast<std::uint32_t>(c);
    static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
    std::wstring framed = startDelimiter_;
    framed += text;
    framed += checksumDelimiter_;
    framed += kHex[(checksum >> 4) & 0xF];
    framed += kHex[checksum & 0xF];
    framed += endDelimiter_;
    text = std::move(framed);
}
