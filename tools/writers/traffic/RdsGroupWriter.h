#pragma once
// Writes RDS-TMC broadcasts as the receivers hand them over: type 8A groups of ALERT-C
// single-group and multi-group messages, and their text lines ("%04X%04X%04X%04X\n").
// The bit layout is the one the decoder reads (traffic/AlertCMessage.h).
//
//   RdsGroupWriter service(0xD301);
//   auto groups = service.Single(message);
//   auto more = service.Multi(first, 3, {{AlertC::kQuantifier5, 7}, {AlertC::kControlCode, 5}});
//   std::string log = RdsGroupWriter::Lines(groups, true);   // each group sent twice

#include "traffic/AlertCMessage.h"
#include "traffic/RdsGroup.h"

#include <cstdint>
#include <string>
#include <vector>

class RdsGroupWriter {
public:
    struct Field {
        int label;
        int value;
    };

    explicit RdsGroupWriter(std::uint16_t pi, std::uint8_t programmeType = 0)
        : pi_(pi), programmeType_(programmeType) {}

    // One group: event, location, direction, extent, duration and diversion of the message.
    RdsGroup Single(const AlertCMessage& message) const;
    // A first group with event, location, direction and extent, then as many later groups
    // as the free-format fields need (at least one, at most four), counting down.
    std::vector<RdsGroup> Multi(const AlertCMessage& message, int continuityIndex,
                                const std::vector<Field>& fields) const;
    // A tuning-information group of the service (ignored by message decoding).
    RdsGroup TuningInfo(std::uint16_t c, std::uint16_t d) const;
    // A group of another type (0A: programme service name).
    RdsGroup OtherGroup(int type, std::uint16_t c, std::uint16_t d) const;

    // The two words a receiver posts for a group: A | B << 16 and C | D << 16.
    static std::uint32_t FirstWord(const RdsGroup& group);
    static std::uint32_t SecondWord(const RdsGroup& group);
    static std::string Lines(const std::vector<RdsGroup>& groups, bool sendTwice = false);

private:
    std::uint16_t BlockB(bool single, int low3) const;

    std::uint16_t pi_;
    std::uint8_t programmeType_;
};
