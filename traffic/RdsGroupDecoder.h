#pragma once
// Decodes the type 8A groups of an RDS-TMC service into ALERT-C messages. A single-group
// message is complete in one group; a multi-group message starts with a first group,
// continues with a second group and up to three more, all with the same continuity index,
// and is complete when the group count of its later groups reaches 0. Broadcasters send
// every group twice within one transmission: the same group again, with no other traffic
// group between and within the repetition window, is skipped. The same group later (the
// next cycle of a station that carries one message) is a new reception. A group that does
// not continue the message of its continuity index (a group was lost, or the service
// changed) discards that message, so a message is never joined from parts of two.
//
// Every field comes from the radio and is checked before it is used; any 64-bit group is
// accepted without harm.

#include "traffic/AlertCMessage.h"
#include "traffic/RdsGroup.h"

#include <array>
#include <cstdint>

class RdsGroupDecoder {
public:
    enum class Result {
        NotTmc,     // another group type: ignored
        SystemInfo, // tuning and system information of the service: ignored
        Reserved,   // a continuity index that carries no message (0 and 7)
        Repeated,   // the same group once more: skipped
        Started,    // the first group of a multi-group message
        Continued,  // a later group, the message is not complete yet
        Message,    // a complete message was written to the argument
        Lost,       // a group that does not fit its message: that message was discarded
    };

    // A repetition follows its group within this many seconds: the stream carries about
    // eleven groups a second, and the repetition comes within the next few of them.
    static constexpr std::int64_t kRepetitionWindowSeconds = 2;

    // Takes the next group, received at now (seconds of the store's clock); answers Message
    // when it completes one, which is then in message.
    Result Decode(const RdsGroup& group, AlertCMessage& message, std::int64_t now);

    // Forgets every partial message and the last group (a new station, a new input).
    void Reset();

    // Multi-group messages discarded so far because a group was missing.
    std::uint32_t LostMessages() const { return lostMessages_; }

private:
    struct Assembly {
        bool active = false;
        AlertCMessage message;
        int groups = 0;    // groups received, the first one included
        int remaining = 0; // groups still to come, as the last one announced
        std::array<bool, AlertC::kFreeFormatBitsPerGroup*(AlertC::kMaxGroups - 1)> bits{};
        int bitCount = 0;
    };

    Result Discard(Assembly& assembly);
    Result Continue(Assembly& assembly, const RdsGroup& group, AlertCMessage& message);

    std::array<Assembly, 8> assemblies_; // by continuity index
    RdsGroup previous_;
    std::int64_t previousTime_ = 0;
    bool havePrevious_ = false;
    std::uint32_t lostMessages_ = 0;
};

// Applies the free-format fields of a multi-group message to it (bits most significant
// first). Stops at the end of the data, at zero padding, at a reserved label or at a field
// cut short; the fields read up to there are kept.
void ApplyAlertCFreeFormat(const bool* bits, int count, AlertCMessage& message);
