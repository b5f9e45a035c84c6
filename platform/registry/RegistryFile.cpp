#include "platform/registry/RegistryFile.h"

#include "platform/crt/Utf8.h"
#include "platform/registry/Registry.h"
#include "platform/registry/detail/RegistryFileFormat.h"

#include <cstdio>
#include <cstring>
#include <optional>

namespace platform::registry {

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

bool SameAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
        if (upper(a[i]) != upper(b[i]))
            return false;
    }
    return true;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && SameAscii(text.substr(0, prefix.size()), prefix);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A quoted string at the start of text; text moves past it.
std::optional<std::wstring> ParseQuoted(std::string_view& text) {
    if (text.empty() || text.front() != '"')
        return std::nullopt;
    std::string bytes;
    size_t i = 1;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"')
            break;
        if (c == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == '\\' || next == '"') {
                bytes += next;
                ++i;
                continue;
            }
            if (next == 'n' || next == 'r') {
                bytes += next == 'n' ? '\n' : '\r';
                ++i;
                continue;
            }
        }
        bytes += c; // any other backslash stands for itself
    }
    if (i >= text.size())
        return std::nullopt;
    text.remove_prefix(i + 1);
    return platform::Utf8ToWide(bytes);
}

// Comma-separated two-digit hex bytes, possibly none.
std::optional<std::vector<BYTE>> ParseBytes(std::string_view text) {
    std::vector<BYTE> bytes;
    text = Trim(text);
    while (!text.empty()) {
        if (text.size() < 2 || HexDigit(text[0]) < 0 || HexDigit(text[1]) < 0)
            return std::nullopt;
        bytes.push_back(static_cast<BYTE>(HexDigit(text[0]) * 16 + HexDigit(text[1])));
        text = Trim(text.substr(2));
        if (text.empty())
            break;
        if (text.front() != ',')
            return std::nullopt;
        text = Trim(text.substr(1));
    }
    return bytes;
}

struct ParsedValue {
    DWORD type;
    std::vector<BYTE> data;
};

std::optional<ParsedValue> ParseData(std::string_view text) {
    if (!text.empty() && text.front() == '"') {
        auto value = ParseQuoted(text);
        if (!value || !Trim(text).empty())
            return std::nullopt;
        return ParsedValue{REG_SZ, StringData(*value)};
    }
    if (StartsWith(text, kDwordPrefix)) {
        text.remove_prefix(kDwordPrefix.size());
        if (text.empty() || text.size() > 8)
            return std::nullopt;
        DWORD number = 0;
        for (char c : text) {
            if (HexDigit(c) < 0)
                return std::nullopt;
            number = number * 16 + static_cast<DWORD>(HexDigit(c));
        }
        std::vector<BYTE> data(sizeof(number));
        std::memcpy(data.data(), &number, sizeof(number));
        return ParsedValue{REG_DWORD, std::move(data)};
    }
    if (StartsWith(text, kBinaryPrefix)) {
        auto bytes = ParseBytes(text.substr(kBinaryPrefix.size()));
        if (!bytes)
            return std::nullopt;
        return ParsedValue{REG_BINARY, std::move(*bytes)};
    }
    if (StartsWith(text, kTypedBinaryPrefix)) {
        text.remove_prefix(kTypedBinaryPrefix.size());
        const size_t close = text.find("):");
        if (close == std::string_view::npos || close == 0 || close > 8)
            return std::nullopt;
        DWORD type = 0;
        for (char c : text.substr(0, close)) {
            if (HexDigit(c) < 0)
                return std::nullopt;
            type = type * 16 + static_cast<DWORD>(HexDigit(c));
        }
        auto bytes = ParseBytes(text.substr(close + 2));
        if (!bytes)
            return std::nullopt;
        return ParsedValue{type, std::move(*bytes)};
    }
    if (StartsWith(text, kExpandPrefix)) {
        text.remove_prefix(kExpandPrefix.size());
        auto value = ParseQuoted(text);
        if (!value || !Trim(text).empty())
            return std::nullopt;
        return ParsedValue{REG_EXPAND_SZ, StringData(*value)};
    }
    if (StartsWith(text, kMultiPrefix)) {
        text = Trim(text.substr(kMultiPrefix.size()));
        std::vector<BYTE> data;
        while (!text.empty()) {
            auto value = ParseQuoted(text);
            if (!value)
                return std::nullopt;
            const std::vector<BYTE> part = StringData(*value);
            data.insert(data.end(), part.begin(), part.end());
            text = Trim(text);
            if (text.empty())
                break;
            if (text.front() != ',')
                return std::nullopt;
            text = Trim(text.substr(1));
        }
        const std::vector<BYTE> end = StringData(L"");
        data.insert(data.end(), end.begin(), end.end());
        return ParsedValue{REG_MULTI_SZ, std::move(data)};
    }
    return std::nullopt;
}

// The key a section line names, made with the keys on its way; null when it names none.
std::shared_ptr<RegistryKey> ParseSection(std::string_view inner, const RegistryTree& tree) {
    const size_t slash = inner.find('\\');
    const std::string_view rootName = inner.substr(0, slash);
    std::shared_ptr<RegistryKey> key;
    for (size_t i = 0; i < std::size(kRoots); ++i)
        if (SameAscii(rootName, kRoots[i].name))
            key = tree.roots[i];
    if (!key)
        return nullptr;
    if (slash == std::string_view::npos)
        return key;
    const std::wstring path = platform::Utf8ToWide(inner.substr(slash + 1));
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(L'\\', start);
        if (end == std::wstring::npos)
            end = path.size();
        if (end > start)
            key = key->AddSubKey(path.substr(start, end - start));
        start = end + 1;
    }
    return key;
}

void ParseLine(std::string_view line, const RegistryTree& tree, std::shared_ptr<RegistryKey>& key) {
    line = Trim(line);
    if (line.empty() || line.front() == kCommentMark)
        return;
    if (line.front() == kSectionOpen) {
        key = line.back() == kSectionClose ? ParseSection(line.substr(1, line.size() - 2), tree)
                                           : nullptr;
        return;
    }
    if (!key)
        return;
    std::wstring name;
    if (line.front() == kDefaultValueName) {
        line.remove_prefix(1);
    } else {
        auto quoted = ParseQuoted(line);
        if (!quoted)
            return;
        name = std::move(*quoted);
    }
    line = Trim(line);
    if (line.empty() || line.front() != '=')
        return;
    if (auto value = ParseData(Trim(line.substr(1))))
        key->SetValue(name, value->type, std::move(value->data));
}

std::string Quote(const std::wstring& text) {
    std::string quoted = "\"";
    for (char c : platform::WideToUtf8(text)) {
        if (c == '\\' || c == '"')
            quoted += '\\';
        if (c == '\n') {
            quoted += "\\n";
            continue;
        }
        if (c == '\r') {
            quoted += "\\r";
            continue;
        }
        quoted += c;
    }
    return quoted + "\"";
}

std::string HexBytes(const std::vector<BYTE>& data) {
    std::string text;
    char digits[4];
    for (size_t i = 0; i < data.size(); ++i) {
        std::snprintf(digits, sizeof(digits), "%02x", data[i]);
        if (i > 0)
            text += ',';
        text += digits;
    }
    return text;
}

// True when the data is exactly one terminated string without other zeros.
bool IsPlainString(const std::vector<BYTE>& data) {
    if (data.size() % sizeof(WCHAR) != 0 || data.empty())
        return false;
    const size_t count = data.size() / sizeof(WCHAR);
    for (size_t i = 0; i < count; ++i) {
        WCHAR c;
        std::memcpy(&c, data.data() + i * sizeof(WCHAR), sizeof(c));
        if ((c == 0) != (i + 1 == count))
            return false;
    }
    return true;
}

// The strings of REG_MULTI_SZ data, or nothing when it is not well formed.
std::optional<std::vector<std::wstring>> MultiStrings(const std::vector<BYTE>& data) {
    if (data.size() % sizeof(WCHAR) != 0 || data.empty())
        return std::nullopt;
    std::vector<std::wstring> strings;
    std::wstring current;
    const size_t count = data.size() / sizeof(WCHAR);
    for (size_t i = 0; i < count; ++i) {
        WCHAR c;
        std::memcpy(&c, data.data() + i * sizeof(WCHAR), sizeof(c));
        if (c != 0) {
            current += c;
            continue;
        }
        if (current.empty())
            return i + 1 == count ? std::optional(strings) : std::nullopt;
        strings.push_back(std::move(current));
        current.clear();
    }
    return std::nullopt;
}

std::string FormatData(const RegistryValue& value) {
    switch (value.type) {
    case REG_SZ:
        if (IsPlainString(value.data))
            return Quote(DataString(value.data));
        break;
    case REG_EXPAND_SZ:
        if (IsPlainString(value.data))
            return std::string(kExpandPrefix) + Quote(DataString(value.data));
        break;
    case REG_DWORD:
        if (value.data.size() == sizeof(DWORD)) {
            DWORD number;
            std::memcpy(&number, value.data.data(), sizeof(number));
            char digits[12];
            std::snprintf(digits, sizeof(digits), "%08x", number);
            return std::string(kDwordPrefix) + digits;
        }
        break;
    case REG_BINARY:
        return std::string(kBinaryPrefix) + HexBytes(value.data);
    case REG_MULTI_SZ:
        if (auto strings = MultiStrings(value.data)) {
            std::string text(kMultiPrefix);
            for (size_t i = 0; i < strings->size(); ++i)
                text += (i > 0 ? "," : "") + Quote((*strings)[i]);
            return text;
        }
        break;
    default:
        break;
    }
    char type[16];
    std::snprintf(type, sizeof(type), "%x", value.type);
    return std::string(kTypedBinaryPrefix) + type + "):" + HexBytes(value.data);
}

void FormatKey(const RegistryKey& key, const std::string& path, bool isRoot, std::string& out) {
    if (!isRoot || !key.values.empty()) {
        out += kSectionOpen + path + kSectionClose + '\n';
        for (const RegistryValue& value : key.values) {
            out += value.name.empty() ? std::string(1, kDefaultValueName) : Quote(value.name);
            out += '=' + FormatData(value) + '\n';
        }
    }
    for (const auto& sub : key.subKeys)
        FormatKey(*sub, path + '\\' + platform::WideToUtf8(sub->name), false, out);
}

} // namespace

RegistryTree::RegistryTree() {
    for (size_t i = 0; i < roots.size(); ++i)
        roots[i] = std::make_shared<RegistryKey>(platform::Utf8ToWide(kRoots[i].name));
}

std::vector<BYTE> StringData(const std::wstring& text) {
    std::vector<BYTE> data((text.size() + 1) * sizeof(WCHAR), 0);
    std::memcpy(data.data(), text.data(), text.size() * sizeof(WCHAR));
    return data;
}

std::wstring DataString(const std::vector<BYTE>& data) {
    std::wstring text;
    for (size_t i = 0; i + sizeof(WCHAR) <= data.size(); i += sizeof(WCHAR)) {
        WCHAR c;
        std::memcpy(&c, data.data() + i, sizeof(c));
        if (c == 0)
            break;
        text += c;
    }
    return text;
}

RegistryTree RegistryFile::Parse(std::string_view text) {
    RegistryTree tree;
    std::shared_ptr<RegistryKey> key;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        ParseLine(text.substr(0, end), tree, key);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return tree;
}

std::string RegistryFile::Format(const RegistryTree& tree) {
    std::string out(kHeader);
    out += '\n';
    for (size_t i = 0; i < tree.roots.size(); ++i)
        FormatKey(*tree.roots[i], std::string(kRoots[i].name), true, out);
    return out;
}

} // namespace platform::registry
