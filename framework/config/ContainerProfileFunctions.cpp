#include "framework/config/ProfileFunctions.h"

#include "framework/config/detail/ContainerProfileFile.h"
#include "framework/core/CountedCriticalSection.h"
#include "framework/core/CriticalSectionGuard.h"
#include "platform/crt/WideText.h"

namespace {

// Made on first use, as the plain files' lock; never held together with it.
CountedCriticalSection& ContainerProfileLock() {
    static CountedCriticalSection lock;
    return lock;
}

std::wstring Text(const wchar_t* text) {
    return text != nullptr ? text : L"";
}

} // namespace

int GetIniIntEx(const wchar_t* section, const wchar_t* key, const std::wstring& file,
                int defaultValue, bool inContainer) {
    if (!inContainer)
        return GetIniInt(section, key, file, defaultValue);
    CriticalSectionGuard guard(ContainerProfileLock());
    ContainerProfileFile profile(file, Text(section));
    return profile.GetInt(key, defaultValue);
}

const std::wstring& GetIniStringEx(std::wstring& out, const wchar_t* section, const wchar_t* key,
                                   const std::wstring& file, const wchar_t* defaultValue,
                                   bool inContainer) {
    if (!inContainer)
        return GetIniString(out, section, key, file, defaultValue);
    CriticalSectionGuard guard(ContainerProfileLock());
    ContainerProfileFile profile(file, Text(section));
    profile.GetString(out, key, defaultValue);
    return out;
}

double GetIniDoubleEx(const wchar_t* section, const wchar_t* key, const std::wstring& file,
                      double defaultValue, bool inContainer) {
    if (!inContainer)
        return GetIniDouble(section, key, file, defaultValue);
    std::wstring text;
    GetIniStringEx(text, section, key, file, L"", true);
    double value = defaultValue;
    if (!text.empty())
        WideScan(text.c_str(), L"%lf", &value);
    return value;
}
