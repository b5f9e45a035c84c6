#include "positioning/MatcherSection.h"

#include "framework/config/ProfileFunctions.h"

MatcherSection::MatcherSection() : GpsSettingsSection(L"Matcher", L"") {}

void MatcherSection::read() {
    ignoreOneWay = GetIniInt(sectionName_.c_str(), L"IgnoreOneWay", fileName_, 0) != 0;
}
