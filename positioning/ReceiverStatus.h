#pragma once
// Status codes that receiver sources publish beside their fixes.

#include <cstdint>

using ReceiverValue = std::int32_t;

namespace ReceiverStatus {
constexpr ReceiverValue kFormatDetected = 0; // format detection found a winner
constexpr ReceiverValue kPortOpenFailed = 4; // the port did not open during detection
constexpr ReceiverValue kNothingArrived = 8; // nothing usable within the time-out
constexpr ReceiverValue kDetectionTimedOut = 9;
constexpr ReceiverValue kReplayFileFailed = 15; // not opened, or detection could not read it
constexpr ReceiverValue kDeviceReadFailed = 16;
constexpr ReceiverValue kFileReadFailed = 17; // the file is closed
constexpr ReceiverValue kDetectionStopped = 18;
constexpr ReceiverValue kPortReadFailed = 30; // the port is closed
constexpr ReceiverValue kNoCompleteSet = 31;  // no complete set within the port time-out
constexpr ReceiverValue kPortReopening = 40;
constexpr ReceiverValue kNoWinner = 50; // no candidate won, or the winner could not be taken
} // namespace ReceiverStatus
