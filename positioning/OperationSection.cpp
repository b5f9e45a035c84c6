#include "positioning/OperationSection.h"

#include "framework/config/ProfileFunctions.h"

namespace {
constexpr wchar_t kSection[] = L"Operation";
}

OperationSection::OperationSection() : GpsSettingsSection(kSection, L"") {}

void OperationSection::read() {
    const wchar_t* s = sectionName_.c_str();
    operationTimeOut = GetIniInt(s, L"OperationTimeOut", fileName_, 1);
    attemptsNum = GetIniInt(s, L"AttemptsNum", fileName_, 3);
    speed = GetIniFloat(s, L"Speed", fileName_, 2.0f);
    predictionDelay = GetIniFloat(s, L"PredictionDelay", fileName_, 1.5f);
    predictionActive = GetIniInt(s, L"PredictionActive", fileName_, 1) != 0;
    algo = GetIniInt(s, L"Algo", fileName_, 1);
    smoothTime = GetIniInt(s, L"SmoothTime", fileName_, 7);
    GetIniString(logDir, s, L"LogDir", fileName_, L"");
    if (logDir.size() > kMaxTextChars)
        logDir.resize(kMaxTextChars);
    GetIniString(matcherLogDir, s, L"MatcherLogDir", fileName_, L"");
    if (matcherLogDir.size() > kMaxTextChars)
        matcherLogDir.resize(kMaxTextChars);
}

void OperationSection::write() {
    const wchar_t* s = sectionName_.c_str();
    PutIniInt(s, L"OperationTimeOut", operationTimeOut, fileName_);
    PutIniInt(s, L"AttemptsNum", attemptsNum, fileName_);
    PutIniInt(s, L"PredictionActive", predictionActive, fileName_);
    PutIniInt(s, L"Algo", algo, fileName_);
    PutIniInt(s, L"SmoothTime", smoothTime, fileName_);
    PutIniFloat(s, L"Speed", speed, fileName_);
    PutIniFloat(s, L"PredictionDelay", predictionDelay, fileName_);
    PutIniString(s, L"LogDir", logDir.c_str(), fileName_);
    PutIniString(s, L"MatcherLogDir", matcherLogDir.c_str(), fileName_);
}
