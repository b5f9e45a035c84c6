#include "mapdata/database/SignTables.h"

#include "mapdata/database/MapSfsMount.h"
#include "mapdata/index/TableStream.h"

#include <algorithm>
#include <string_view>

namespace {

// The whole file as bytes; false when it cannot be opened. A map packed in a
// container has its sign tables in there: when no plain file of that name exists and the
// shared map mount holds a container, the file is read from the container.
bool ReadWholeFile(const std::wstring& path, std::string& out) {
    TableStream file;
    if (!file.Open(path.c_str(), false)) {
        const SfsMountPtr& mount = GetMapSfsMount();
        if (mount.IsEmpty() || !mount->IsMounted(std::wstring()) ||
            !file.Open(path.c_str(), true)) {
            return false;
        }
    }
    out.clear();
    char buffer[4096];
    for (;;) {
        const std::uint32_t read = file.Read(buffer, sizeof buffer);
        if (read == 0) {
            break;
        }
        out.append(buffer, read);
    }
    return true;
}

// Calls f for every line of the text (without its line end).
template <class F> void ForEachLine(std::string_view text, F f) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        f(line);
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
}

// A decimal number at the start of the text, as atol reads it: leading blanks, an
// optional sign, then digits (none gives 0); kept modulo 2^32.
std::uint32_t ReadNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    }
    return negative ? 0u - value : value;
}

std::wstring TablePath(const std::wstring& folder, const wchar_t* name) {
    return folder + L"\\" + name;
}

} // namespace

int SignTables::LoadCookie2Sign() {
    std::string text;
    if (!ReadWholeFile(TablePath(folder_, kCookie2SignFile), text)) {
        return -1;
    }
    cookie2Sign_.clear();
    ForEachLine(text, [this](std::string_view line) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            return;
        }
        const std::uint32_t key = ReadNumber(line);
        std::vector<std::uint16_t> signs;
        std::string_view rest = line.substr(tab + 1);
        for (;;) {
            signs.push_back(static_cast<std::uint16_t>(ReadNumber(rest)));
            const std::size_t bar = rest.find('|');
            if (bar == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(bar + 1);
        }
        cookie2Sign_.emplace(key, std::move(signs));
    });
    return 0;
}

int SignTables::LoadSign2Enum() {
    std::string text;
    if (!ReadWholeFile(TablePath(folder_, kSign2EnumFile), text)) {
        return -1;
    }
    sign2Enum_.clear();
    ForEachLine(text, [this](std::string_view line) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            return;
        }
        const std::size_t bar = line.find('|', tab + 1);
        if (bar == std::string_view::npos) {
            return;
        }
        SignEnumEntry entry;
        entry.signNumber = ReadNumber(line);
        entry.value = static_cast<std::uint16_t>(ReadNumber(line.substr(tab + 1)));
        entry.flag = static_cast<std::uint16_t>(ReadNumber(line.substr(bar + 1))) == 1 ? 1 : 0;
        sign2Enum_.push_back(entry);
    });
    std::stable_sort(
        sign2Enum_.begin(), sign2Enum_.end(),
        [](const SignEnumEntry& a, const SignEnumEntry& b) { return a.signNumber < b.signNumber; });
    return 0;
}

bool SignTables::Load(const wchar_t* folder) {
    folder_ = folder != nullptr ? folder : L"";
    return LoadCookie2Sign() == 0 && !folder_.empty();
}
