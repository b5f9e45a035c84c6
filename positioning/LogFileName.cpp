#include "positioning/LogFileName.h"

#include "positioning/GPSReceiverSettings.h"

#include <cwctype>
#include <vector>

namespace {

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// Backslashes for every separator, runs of separators as one, no trailing separator
// (a lone root "\" stays).
std::wstring Normalised(const std::wstring& path) {
    std::wstring out;
    for (wchar_t c : path) {
        if (IsSeparator(c)) {
            if (out.empty() || out.back() != L'\\')
                out += L'\\';
        } else {
            out += c;
        }
    }
    if (out.size() > 1 && out.back() == L'\\')
        out.pop_back();
    return out;
}

bool HasDotPart(const std::wstring& path) {
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(L'\\', start);
        if (end == std::wstring::npos)
            end = path.size();
        const std::wstring part = path.substr(start, end - start);
        if (part == L"." || part == L"..")
            return true;
        start = end + 1;
    }
    return false;
}

// Device storage compares names without case.
bool StartsWithFolder(const std::wstring& path, const std::wstring& folder) {
    const std::wstring prefix = folder == L"\\" ? folder : folder + L"\\";
    if (path.size() <= prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::towlower(path[i]) != std::towlower(prefix[i]))
            return false;
    }
    return true;
}

std::wstring Join(const std::wstring& folder, const std::wstring& name) {
    return folder == L"\\" ? folder + name : folder + L"\\" + name;
}

} // namespace

bool LogFileName::Resolve(const std::wstring& name, const std::wstring& folder,
                          const wchar_t* defaultName, std::wstring& path) {
    const std::wstring dir = Normalised(folder);
    if (HasDotPart(dir))
        return false;
    if (name.empty()) {
        if (dir.empty())
            return false;
        path = Join(dir, defaultName);
        return true;
    }
    const std::wstring file = Normalised(name);
    if (file.empty() || file == L"\\" || HasDotPart(file))
        return false;
    const bool bare = file.find(L'\\') == std::wstring::npos;
    if (dir.empty()) {
        path = file;
        return true;
    }
    if (bare) {
        path = Join(dir, file);
        return true;
    }
    if (!StartsWithFolder(file, dir))
        return false;
    path = file;
    return true;
}

std::int32_t LogFileName::MatchLogPath(const std::wstring& name, GPSReceiverSettings& settings,
                                       std::wstring& path) {
    OperationSection operation;
    settings.getOperation(operation);
    return Resolve(name, operation.matcherLogDir, kMatchLogName, path) ? 0 : kNoMatchLogFolder;
}

std::int32_t LogFileName::RawLogPath(const std::wstring& name, GPSReceiverSettings& settings,
                                     std::wstring& path) {
    OperationSection operation;
    settings.getOperation(operation);
    return Resolve(name, operation.logDir, kRawLogName, path) ? 0 : kNoRawLogFolder;
}
