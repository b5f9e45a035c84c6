#pragma once
// One traffic message of an RDS-TMC service as the ALERT-C protocol carries it in type 8A
// groups: the basic fields of every message and the optional fields that multi-group
// messages add in their free-format part.

#include <cstdint>
#include <vector>

namespace AlertC {

// Group type 8, version A: bits 15-12 and 11 of block B.
constexpr std::uint16_t kGroupType = 8;
// Block B: bit 4 marks tuning and system information, bit 3 a single-group message; bits
// 2-0 hold the duration (single group) or the continuity index (multi-group).
constexpr std::uint16_t kTuningBit = 0x0010;
constexpr std::uint16_t kSingleGroupBit = 0x0008;
// Block C of a single group and of a first group: bit 15 diversion (single) or first-group
// mark (multi), bit 14 direction, bits 13-11 extent, bits 10-0 event.
constexpr std::uint16_t kFirstGroupBit = 0x8000;
constexpr std::uint16_t kDiversionBit = 0x8000;
constexpr std::uint16_t kDirectionBit = 0x4000;
// Block C of a later group: bit 14 marks the second group, bits 13-12 count the groups
// still to come; its bits 11-0 and block D are 28 bits of free-format data.
constexpr std::uint16_t kSecondGroupBit = 0x4000;
constexpr int kFreeFormatBitsPerGroup = 28;
// A message has at most five groups, so at most four carry free-format data.
constexpr int kMaxGroups = 5;

// Free-format labels (4 bits) and the width of the field that follows each.
enum Label : std::uint8_t {
    kDuration = 0,
    kControlCode = 1,
    kLengthAffected = 2,
    kSpeedLimit = 3,
    kQuantifier5 = 4,
    kQuantifier8 = 5,
    kSupplementary = 6,
    kStartTime = 7,
    kStopTime = 8,
    kAdditionalEvent = 9,
    kDiversionRoute = 10,
    kDestination = 11,
    kReserved12 = 12,
    kCrossLinkage = 13,
    kSeparator = 14,
    kReserved15 = 15,
};
constexpr int kLabelBits[16] = {3, 3, 5, 5, 5, 8, 8, 8, 8, 11, 16, 16, 16, 16, 0, 0};

// Control codes (label 1).
enum ControlCode : std::uint8_t {
    kUrgencyUp = 0,
    kUrgencyDown = 1,
    kDirectionalityChanged = 2,
    kNatureChanged = 3,
    kDurationSpokenChanged = 4,
    kDiversionSet = 5,
    kExtentPlus8 = 6,
    kExtentPlus16 = 7,
};

} // namespace AlertC

struct AlertCMessage {
    std::uint16_t pi = 0;       // programme identification of the service (block A)
    std::uint16_t event = 0;    // 11-bit event code
    std::uint16_t location = 0; // primary location code
    bool negativeDirection = false;
    std::uint8_t extent = 0;   // steps from the primary location; up to 31 with control codes
    std::uint8_t duration = 0; // 3-bit duration and persistence code
    bool diversion = false;
    bool multiGroup = false;

    // Optional content; -1 where a field was not sent.
    int quantifier = -1;     // label 4 or 5, the first one sent
    int lengthAffected = -1; // label 2
    int speedLimit = -1;     // label 3, in km/h
    int startTime = -1;      // label 7
    int stopTime = -1;       // label 8
    int supplementary = -1;  // label 6, the first one sent
    std::int8_t urgencyChange = 0;
    bool directionalityChanged = false;
    std::vector<std::uint16_t> additionalEvents;   // label 9, in order
    std::vector<std::uint16_t> diversionLocations; // label 10, in order
    std::vector<std::uint16_t> destinations;       // label 11, in order

    bool operator==(const AlertCMessage& other) const = default;
};
