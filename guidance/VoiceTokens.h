#pragma once
// The voice tokens of spoken advices: each names one recorded prompt of a voice pack (the
// token "[TurnLeft]" is the prompt "TurnLeft.ogg" or "TurnLeft.wav"). Every pack holds every
// token of All(), those the navigation library speaks itself included.

#include <cstdint>
#include <string>
#include <vector>

class VoiceTokens {
public:
    // Spoken before a distance ("[In] [300m] [TurnLeft]"), for a manoeuvre at hand
    // ("[Now] [TurnLeft]") and before a second manoeuvre that follows closely ("[Then]").
    static constexpr const wchar_t* kIn = L"[In]";
    static constexpr const wchar_t* kNow = L"[Now]";
    static constexpr const wchar_t* kThen = L"[Then]";
    static constexpr const wchar_t* kRoundabout = L"[Roundabout]";
    // Arrival: ahead at a distance, and reached.
    static constexpr const wchar_t* kDestination = L"[Destination]";
    static constexpr const wchar_t* kDestinationReached = L"[DestinationReached]";
    // Marks the arrival at the target of the route inside a token or list text.
    static constexpr wchar_t kArrivalMark = L'@';
    // Roundabout exits have tokens up to this number; a later exit is spoken without it.
    static constexpr int kLastExitToken = 8;

    // The token of a manoeuvre kind (AdviceKind), empty for a kind without one.
    static std::wstring ManoeuvreToken(std::int32_t kind);
    // "[300m]": the token of a spoken distance (one of SpokenDistances' values).
    static std::wstring DistanceToken(std::int32_t metres);
    // "[Exit3]"; empty for exits outside 1..kLastExitToken.
    static std::wstring ExitToken(int exit);
    // Every token a voice pack holds, each once.
    static std::vector<std::wstring> All();
};
