#include "guidance/VoiceTokens.h"

#include "guidance/AdviceKind.h"
#include "guidance/SpokenDistances.h"

std::wstring VoiceTokens::ManoeuvreToken(std::int32_t kind) {
    switch (kind) {
    case AdviceKind::SlightRight:
        return L"[TurnSlightRight]";
    case AdviceKind::Right:
        return L"[TurnRight]";
    case AdviceKind::SharpRight:
        return L"[TurnSharpRight]";
    case AdviceKind::SlightLeft:
        return L"[TurnSlightLeft]";
    case AdviceKind::Left:
        return L"[TurnLeft]";
    case AdviceKind::SharpLeft:
        return L"[TurnSharpLeft]";
    case AdviceKind::UTurn:
        return L"[UTurn]";
    case AdviceKind::Roundabout:
        return kRoundabout;
    case AdviceKind::Arrival:
        return kDestinationReached;
    default:
        return std::wstring();
    }
}

std::wstring VoiceTokens::DistanceToken(std::int32_t metres) {
    return L"[" + std::to_wstring(metres) + L"m]";
}

std::wstring VoiceTokens::ExitToken(int exit) {
    if (exit < 1 || exit > kLastExitToken) {
        return std::wstring();
    }
    return L"[Exit" + std::to_wstring(exit) + L"]";
}

std::vector<std::wstring> VoiceTokens::All() {
    std::vector<std::wstring> all = {kIn, kNow, kThen, kDestination};
    for (std::int32_t kind : {AdviceKind::SlightRight, AdviceKind::Right, AdviceKind::SharpRight,
                              AdviceKind::SlightLeft, AdviceKind::Left, AdviceKind::SharpLeft,
                              AdviceKind::UTurn, AdviceKind::Roundabout, AdviceKind::Arrival}) {
        all.push_back(ManoeuvreToken(kind));
    }
    for (int exit = 1; exit <= kLastExitToken; ++exit) {
        all.push_back(ExitToken(exit));
    }
    for (std::int32_t metres : SpokenDistances::Values()) {
        all.push_back(DistanceToken(metres));
    }
    // Spoken by the navigation library itself: confirmations, warnings and the end marker.
    for (const wchar_t* own :
         {L"[Beep]", L"[lauter]", L"[leiser]", L"[Attention]", L"[EOF]",
          L"[DestinationInPedestrianZone]", L"[TrafficJamCollideWithRoute]", L"[TMCOnRoute]"}) {
        all.push_back(own);
    }
    return all;
}
