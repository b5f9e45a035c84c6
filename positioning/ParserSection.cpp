#include "positioning/ParserSection.h"

#include "framework/config/ProfileFunctions.h"

ParserSection::ParserSection() : GpsSettingsSection(L"Parser", L"") {}

void ParserSection::read() {
    const wchar_t* s = sectionName_.c_str();
    autoDetectTimeout = GetIniInt(s, L"AutoDetectTimeout", fileName_, 30);
    autoDetectEnabled = GetIniInt(s, L"AutoDetectEnabled", fileName_, 1) != 0;
    autoDetectInfinite = GetIniInt(s, L"AutoDetectInfinite", fileName_, 1) != 0;
}

void ParserSection::write() {
    const wchar_t* s = sectionName_.c_str();
    PutIniInt(s, L"AutoDetectTimeout", autoDetectTimeout, fileName_);
    PutIniInt(s, L"AutoDetectEnabled", autoDetectEnabled, fileName_);
    PutIniInt(s, L"AutoDetectInfinite", autoDetectInfinite, fileName_);
}
