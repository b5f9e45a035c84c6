#include "framework/config/ProfileFunctions.h"

#include "framework/config/detail/ProfileFile.h"
#include "framework/core/CountedCriticalSection.h"
#include "framework/core/CriticalSectionGuard.h"
#include "platform/crt/WideText.h"

namespace {

// "%f" of the largest double: sign, 309 digits, the point and 6 decimals.
constexpr size_t kDoubleTextLength = 320;

// Made on first use: a function's static is made once even when two threads
// make their first call at the same time, and is deleted at program exit.
CountedCriticalSection& FileProfileLock() {
    static CountedCriticalSection lock;
    return lock;
}

std::wstring Text(const wchar_t* text) {
    return text != nullptr ? text : L"";
}

} // namespace

const std::wstring& GetIniString(std::wstring& out, const wchar_t* section, const wchar_t* key,
                                 const std::wstring& file, const wchar_t* defaultValue) {
    CriticalSectionGuard guard(FileProfileLock());
    ProfileFile profile(file, Text(section));
    profile.GetString(out, key, defaultValue);
    return out;
}

int GetIniInt(const wchar_t* section, const wchar_t* key, const std::wstring& file,
              int defaultValue) {
    CriticalSectionGuard guard(FileProfileLock());
    ProfileFile profile(file, Text(section));
    return profile.GetInt(key, defaultValue);
}

float GetIniFloat(const wchar_t* section, const wchar_t* key, const std::wstring& file,
                  float defaultValue) {
    std::wstring text;
    GetIniString(text, section, key, file, L"");
    float value = defaultValue;
    if (!text.empty())
        WideScan(text.c_str(), L"%f", &value);
    return value;
}

double GetIniDouble(const wchar_t* section, const wchar_t* key, const std::wstring& file,
                    double defaultValue) {
    std::wstring text;
    GetIniString(text, section, key, file, L"");
    double value = defaultValue;
    if (!text.empty())
        WideScan(text.c_str(), L"%lf", &value);
    return value;
}

bool PutIniString(const wchar_t* section, const wchar_t* key, const wchar_t* value,
                  const std::wstring& file) {
    CriticalSectionGuard guard(FileProfileLock());
    ProfileFile profile(file, Text(section));
    return profile.PutString(key, Text(value));
}

bool PutIniInt(const wchar_t* section, const wchar_t* key, int value, const std::wstring& file) {
    CriticalSectionGuard guard(FileProfileLock());
    ProfileFile profile(file, Text(section));
    return profile.PutInt(key, value);
}

bool PutIniFloat(const wchar_t* section, const wchar_t* key, float value,
                 const std::wstring& file) {
    wchar_t text[kDoubleTextLength];
    WideFormat(text, kDoubleTextLength, L"%f", static_cast<double>(value));
    return PutIniString(section, key, text, file);
}
