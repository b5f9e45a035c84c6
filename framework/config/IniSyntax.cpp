#include "framework/config/detail/IniSyntax.h"

#include "platform/crt/WideText.h"

namespace IniSyntax {

namespace {

bool IsUiLeading(wchar_t c) {
    return c == L' ' || c == L'\t';
}
bool IsUiTrailing(wchar_t c) {
    return c == L' ' || c == L'\r' || c == L'\n' || c == L'\t';
}

} // namespace

bool EqualsNoCase(const std::wstring& a, const std::wstring& b) {
    return a.size() == b.size() && _wcsicmp(a.c_str(), b.c_str()) == 0;
}

bool StartsWithNoCase(const std::wstring& text, const std::wstring& prefix) {
    return text.size() >= prefix.size() &&
           _wcsnicmp(text.c_str(), prefix.c_str(), prefix.size()) == 0;
}

std::wstring WithoutLineFeed(const std::wstring& line) {
    if (!line.empty() && line.back() == L'\n')
        return line.substr(0, line.size() - 1);
    return line;
}

std::wstring TrimUiText(const std::wstring& text) {
    size_t begin = 0;
    while (begin < text.size() && IsUiLeading(text[begin]))
        ++begin;
    size_t end = text.size();
    while (end > begin && IsUiTrailing(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

bool SplitUiLine(const std::wstring& line, std::wstring& key, std::wstring& value) {
    const size_t equals = line.find(L'=');
    if (equals == std::wstring::npos) {
        key.clear();
        value.clear();
        return false;
    }
    key = TrimUiText(line.substr(0, equals));
    value = TrimUiText(line.substr(equals + 1));
    return true;
}

std::wstring UiKeyLine(const std::wstring& key, const std::wstring& value) {
    return key + L" = " + value + L"\n";
}

std::wstring TrimEngineText(const std::wstring& text) {
    const size_t begin = text.find_first_not_of(L' ');
    if (begin == std::wstring::npos)
        return text;
    const size_t end = text.find_last_not_of(L' ');
    return text.substr(begin, end - begin + 1);
}

bool ParseEngineHeader(const std::wstring& line, std::wstring& name) {
    if (line.empty() || line[0] != L'[')
        return false;
    const size_t close = line.find(L']', 1);
    if (close == std::wstring::npos)
        return false;
    const std::wstring inner = line.substr(1, close - 1);
    const size_t begin = inner.find_first_not_of(L' ');
    name = begin == std::wstring::npos
               ? std::wstring()
               : inner.substr(begin, inner.find_last_not_of(L' ') - begin + 1);
    return true;
}

bool SplitEngineLine(const std::wstring& line, std::wstring& key, std::wstring& value) {
    const size_t equals = line.find(L'=');
    if (equals == std::wstring::npos)
        return false;
    std::wstring rawValue = line.substr(equals + 1);
    if (!rawValue.empty() && rawValue.back() == L'\n')
        rawValue.pop_back();
    if (!rawValue.empty() && rawValue.back() == L'\r')
        rawValue.pop_back();
    key = TrimEngineText(line.substr(0, equals));
    value = TrimEngineText(rawValue);
    return true;
}

std::wstring EngineHeaderLine(const std::wstring& name) {
    return L"[" + name + L"]\n";
}

std::wstring EngineKeyLine(const std::wstring& key, const std::wstring& value) {
    return key + L"=" + value + L"\n";
}

} // namespace IniSyntax
