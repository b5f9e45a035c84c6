#include "traffic/TMCDatabase.h"

#include "traffic/TrafficErrors.h"

#include "framework/storage/Sfs.h"
#include "framework/storage/SfsMount.h"
#include "platform/crt/Utf8.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"

#include <string_view>

namespace {

// Tables are small; a larger file is not a table.
constexpr std::uint32_t kMaxTableBytes = 8u * 1024u * 1024u;

std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) {
            return fields;
        }
        line.remove_prefix(tab + 1);
    }
}

bool ParseNumber(std::string_view text, std::int64_t low, std::int64_t high, std::int64_t& out) {
    if (text.empty() || text.size() > 10) {
        return false;
    }
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

// Calls parse for every line that is not empty or a comment; false at the first line it
// refuses, reported with its number.
template <class F> bool ForEachRecord(const std::string& text, const wchar_t* file, F parse) {
    std::string_view rest(text);
    std::uint32_t number = 0;
    while (!rest.empty()) {
        ++number;
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (!parse(SplitTabs(line))) {
            return TrafficError::Report(TrafficError::kBadTableLine, ErrorSeverity::Error, file,
                                        number);
        }
    }
    return true;
}

bool ParseElements(std::string_view text, std::vector<std::uint32_t>& out) {
    if (text == "-" || text.empty()) {
        return true;
    }
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
        const std::size_t colon = word.find(':');
        std::int64_t id = 0;
        std::int64_t direction = 0;
        if (colon == std::string_view::npos ||
            !ParseNumber(word.substr(0, colon), 0, TMCTables::kElementIdMask, id) ||
            !ParseNumber(word.substr(colon + 1), 1, 3, direction)) {
            return false;
        }
        out.push_back(static_cast<std::uint32_t>(direction) << TMCTables::kElementDirectionShift |
                      static_cast<std::uint32_t>(id));
    }
    return true;
}

bool ParseSigns(std::string_view text, std::set<std::wstring>& out) {
    if (text == "-" || text.empty()) {
        return true;
    }
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::wstring name = platform::Utf8ToWide(text.substr(0, comma));
        text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
        if (!TMCTables::IsBareFileName(name)) {
            return false;
        }
        out.insert(name);
    }
    return true;
}

bool ReadWhole(HANDLE file, bool inContainer, std::string& out) {
    out.clear();
    char buffer[4096];
    for (;;) {
        std::uint32_t got = 0;
        bool ok = false;
        if (inContainer) {
            ok = SfsRead(file, buffer, sizeof buffer, &got, nullptr);
        } else {
            DWORD read = 0;
            ok = ReadFile(file, buffer, sizeof buffer, &read, nullptr) != FALSE;
            got = read;
        }
        if (!ok) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        if (out.size() + got > kMaxTableBytes) {
            return false;
        }
        out.append(buffer, got);
    }
}

bool ReadContainerFile(const std::wstring& path, std::string& out) {
    HANDLE file =
        SfsOpen(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool ok = ReadWhole(file, true, out);
    SfsClose(file);
    return ok;
}

bool ReadPlainFile(const std::wstring& path, std::string& out) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool ok = ReadWhole(file, false, out);
    CloseHandle(file);
    return ok;
}

std::wstring Join(const std::wstring& folder, const wchar_t* name) {
    if (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) {
        return folder + name;
    }
    return folder + L"\\" + name;
}

} // namespace

std::wstring TMCTables::EventTextFileName(const std::wstring& language) {
    return L"events_" + language + L".txt";
}

bool TMCTables::IsLanguageName(const std::wstring& language) {
    if (language.empty() || language.size() > 8) {
        return false;
    }
    for (const wchar_t c : language) {
        const bool letterOrDigit =
            (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9');
        if (!letterOrDigit) {
            return false;
        }
    }
    return true;
}

bool TMCTables::IsBareFileName(const std::wstring& name) {
    if (name.empty() || name.size() > 64 || name == L"." ||
        name.find(L"..") != std::wstring::npos) {
        return false;
    }
    for (const wchar_t c : name) {
        if (c < 0x20 || c == 0x7F || c == 0xFFFD || c == L'/' || c == L'\\' || c == L':' ||
            c == L'*' || c == L'?' || c == L'"' || c == L'<' || c == L'>' || c == L'|') {
            return false;
        }
    }
    return true;
}

TMCDatabase::TMCDatabase() = default;
TMCDatabase::~TMCDatabase() = default;

bool TMCDatabase::ParseLocations(const std::string& text,
                                 std::map<std::uint16_t, TMCLocation>& out) {
    return ForEachRecord(text, TMCTables::kLocationsFile, [&](const auto& f) {
        std::int64_t code = 0, roadClass = 0, kind = 0, negative = 0, positive = 0;
        if (f.size() != 8 || !ParseNumber(f[0], 1, 65535, code) ||
            !ParseNumber(f[3], 0, 255, roadClass) || !ParseNumber(f[4], 0, 2, kind) ||
            !ParseNumber(f[5], 0, 65535, negative) || !ParseNumber(f[6], 0, 65535, positive)) {
            return false;
        }
        TMCLocation location;
        location.code = static_cast<std::uint16_t>(code);
        location.name = platform::Utf8ToWide(f[1]);
        location.roadText = platform::Utf8ToWide(f[2]);
        location.roadClass = static_cast<int>(roadClass);
        location.plateKind = static_cast<int>(kind);
        location.negative = static_cast<std::uint16_t>(negative);
        location.positive = static_cast<std::uint16_t>(positive);
        if (!ParseElements(f[7], location.elements)) {
            return false;
        }
        return out.emplace(location.code, std::move(location)).second;
    });
}

bool TMCDatabase::ParseEvents(const std::string& text, std::map<std::uint16_t, TMCEvent>& out) {
    return ForEachRecord(text, TMCTables::kEventsFile, [&](const auto& f) {
        std::int64_t code = 0, updateClass = 0, directions = 0, cancels = 0;
        if (f.size() != 5 || !ParseNumber(f[0], 1, 2047, code) ||
            !ParseNumber(f[1], 0, 63, updateClass) || !ParseNumber(f[2], 1, 2, directions) ||
            !ParseNumber(f[3], 0, 1, cancels)) {
            return false;
        }
        TMCEvent event;
        event.code = static_cast<std::uint16_t>(code);
        event.updateClass = static_cast<int>(updateClass);
        event.bothDirections = directions == 2;
        event.cancels = cancels == 1;
        if (!ParseSigns(f[4], event.signs)) {
            return false;
        }
        return out.emplace(event.code, std::move(event)).second;
    });
}

bool TMCDatabase::ParseEventTexts(const std::string& text,
                                  std::map<std::uint16_t, std::wstring>& out,
                                  std::map<std::wstring, std::wstring>& phrases) {
    return ForEachRecord(text, L"events", [&](const auto& f) {
        if (f.size() != 2 || f[0].empty()) {
            return false;
        }
        if (f[0].front() >= '0' && f[0].front() <= '9') {
            std::int64_t code = 0;
            return ParseNumber(f[0], 1, 2047, code) &&
                   out.emplace(static_cast<std::uint16_t>(code), platform::Utf8ToWide(f[1])).second;
        }
        return phrases.emplace(platform::Utf8ToWide(f[0]), platform::Utf8ToWide(f[1])).second;
    });
}

void TMCDatabase::Clear() {
    open_ = false;
    locations_.clear();
    events_.clear();
    texts_.clear();
    phrases_.clear();
}

bool TMCDatabase::Open(const std::wstring& folder, const std::wstring& language) {
    Clear();
    if (!TMCTables::IsLanguageName(language)) {
        return TrafficError::Report(TrafficError::kBadLanguage, ErrorSeverity::Error,
                                    language.c_str());
    }
    const std::wstring container = Join(folder, TMCTables::kStaticContainer);
    std::string locations;
    std::string events;
    {
        // Mounted only while the tables are read: the container's files appear in its folder.
        SfsMount mount;
        if (!mount.Mount(container.c_str()) ||
            !ReadContainerFile(Join(mount.MountPoint(), TMCTables::kLocationsFile), locations) ||
            !ReadContainerFile(Join(mount.MountPoint(), TMCTables::kEventsFile), events)) {
            return TrafficError::Report(TrafficError::kNoStaticTables, ErrorSeverity::Error,
                                        container.c_str());
        }
    }
    folder_ = folder;
    const std::wstring path = Join(folder_, TMCTables::EventTextFileName(language).c_str());
    std::string texts;
    if (!ReadPlainFile(path, texts)) {
        return TrafficError::Report(TrafficError::kNoEventTexts, ErrorSeverity::Error,
                                    path.c_str());
    }
    return Load(locations, events, texts, language);
}

bool TMCDatabase::Load(const std::string& locations, const std::string& events,
                       const std::string& texts, const std::wstring& language) {
    Clear();
    if (!ParseLocations(locations, locations_) || !ParseEvents(events, events_) ||
        !ParseEventTexts(texts, texts_, phrases_)) {
        Clear();
        return false;
    }
    language_ = language;
    open_ = true;
    return true;
}

bool TMCDatabase::SetLanguage(const std::wstring& language) {
    if (!TMCTables::IsLanguageName(language)) {
        return TrafficError::Report(TrafficError::kBadLanguage, ErrorSeverity::Error,
                                    language.c_str());
    }
    const std::wstring path = Join(folder_, TMCTables::EventTextFileName(language).c_str());
    std::string text;
    if (!ReadPlainFile(path, text)) {
        return TrafficError::Report(TrafficError::kNoEventTexts, ErrorSeverity::Error,
                                    path.c_str());
    }
    std::map<std::uint16_t, std::wstring> texts;
    std::map<std::wstring, std::wstring> phrases;
    if (!ParseEventTexts(text, texts, phrases)) {
        return false;
    }
    texts_ = std::move(texts);
    phrases_ = std::move(phrases);
    language_ = language;
    return true;
}

const TMCLocation* TMCDatabase::FindLocation(std::uint16_t code) const {
    const auto found = locations_.find(code);
    return found == locations_.end() ? nullptr : &found->second;
}

const TMCEvent* TMCDatabase::FindEvent(std::uint16_t code) const {
    const auto found = events_.find(code);
    return found == events_.end() ? nullptr : &found->second;
}

std::wstring TMCDatabase::EventText(std::uint16_t code) const {
    const auto found = texts_.find(code);
    if (found != texts_.end()) {
        return found->second;
    }
    std::wstring text = Phrase(L"unknown");
    const std::size_t mark = text.find(L"%E");
    if (mark != std::wstring::npos) {
        text.replace(mark, 2, std::to_wstring(code));
    }
    return text;
}

std::wstring TMCDatabase::Phrase(const std::wstring& key) const {
    const auto found = phrases_.find(key);
    return found == phrases_.end() ? std::wstring() : found->second;
}
