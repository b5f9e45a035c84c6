#include "traffic/RdsGroupDecoder.h"

#include <algorithm>

namespace {

constexpr int kMaxExtent = 31;

int ReadBits(const bool* bits, int& position, int width) {
    int value = 0;
    for (int i = 0; i < width; ++i) {
        value = (value << 1) | (bits[position++] ? 1 : 0);
    }
    return value;
}

bool AllZero(const bool* bits, int from, int count) {
    for (int i = from; i < count; ++i) {
        if (bits[i]) {
            return false;
        }
    }
    return true;
}

void ApplyControlCode(int code, AlertCMessage& message) {
    switch (code) {
    case AlertC::kUrgencyUp:
        ++message.urgencyChange;
        break;
    case AlertC::kUrgencyDown:
        --message.urgencyChange;
        break;
    case AlertC::kDirectionalityChanged:
        message.directionalityChanged = !message.directionalityChanged;
        break;
    case AlertC::kDiversionSet:
        message.diversion = true;
        break;
    case AlertC::kExtentPlus8:
        message.extent = static_cast<std::uint8_t>(std::min(message.extent + 8, kMaxExtent));
        break;
    case AlertC::kExtentPlus16:
        message.extent = static_cast<std::uint8_t>(std::min(message.extent + 16, kMaxExtent));
        break;
    default: // nature and spoken duration do not change what is shown
        break;
    }
}

} // namespace

void ApplyAlertCFreeFormat(const bool* bits, int count, AlertCMessage& message) {
    int position = 0;
    while (count - position >= 4) {
        if (AllZero(bits, position, count)) {
            break; // the unused rest of the last group
        }
        const int label = ReadBits(bits, position, 4);
        const int width = AlertC::kLabelBits[label];
        if (label == AlertC::kReserved15 || count - position < width) {
            break;
        }
        const int value = ReadBits(bits, position, width);
        switch (label) {
        case AlertC::kDuration:
            message.duration = static_cast<std::uint8_t>(value);
            break;
        case AlertC::kControlCode:
            ApplyControlCode(value, message);
            break;
        case AlertC::kLengthAffected:
            message.lengthAffected = value;
            break;
        case AlertC::kSpeedLimit:
            message.speedLimit = value * 5;
            break;
        case AlertC::kQuantifier5:
        case AlertC::kQuantifier8:
            if (message.quantifier < 0) {
                message.quantifier = value;
            }
            break;
        case AlertC::kSupplementary:
            if (message.supplementary < 0) {
                message.supplementary = value;
            }
            break;
        case AlertC::kStartTime:
            message.startTime = value;
            break;
        case AlertC::kStopTime:
            message.stopTime = value;
            break;
        case AlertC::kAdditionalEvent:
            message.additionalEvents.push_back(static_cast<std::uint16_t>(value));
            break;
        case AlertC::kDiversionRoute:
            message.diversionLocations.push_back(static_cast<std::uint16_t>(value));
            break;
        case AlertC::kDestination:
            message.destinations.push_back(static_cast<std::uint16_t>(value));
            break;
        default: // reserved, cross linkage and separator carry nothing shown here
            break;
        }
    }
}

RdsGroupDecoder::Result RdsGroupDecoder::Decode(const RdsGroup& group, AlertCMessage& message,
                                                std::int64_t now) {
    const std::uint16_t b = group.blocks[1];
    if ((b >> 12) != AlertC::kGroupType || (b & 0x0800) != 0) {
        return Result::NotTmc;
    }
    const bool repeated = havePrevious_ && group == previous_ && now >= previousTime_ &&
                          now - previousTime_ <= kRepetitionWindowSeconds;
    if (repeated) {
        return Result::Repeated;
    }
    previous_ = group;
    previousTime_ = now;
    havePrevious_ = true;
    if ((b & AlertC::kTuningBit) != 0) {
        return Result::SystemInfo;
    }
    const std::uint16_t c = group.blocks[2];
    if ((b & AlertC::kSingleGroupBit) != 0) {
        AlertCMessage single;
        single.pi = group.blocks[0];
        single.duration = static_cast<std::uint8_t>(b & 7);
        single.diversion = (c & AlertC::kDiversionBit) != 0;
        single.negativeDirection = (c & AlertC::kDirectionBit) != 0;
        single.extent = static_cast<std::uint8_t>((c >> 11) & 7);
        single.event = static_cast<std::uint16_t>(c & 0x07FF);
        single.location = group.blocks[3];
        message = single;
        return Result::Message;
    }
    const int index = b & 7;
    if (index == 0 || index == 7) {
        return Result::Reserved;
    }
    Assembly& assembly = assemblies_[static_cast<std::size_t>(index)];
    if ((c & AlertC::kFirstGroupBit) != 0) {
        if (assembly.active) {
            Discard(assembly); // the earlier message never got its last group
        }
        assembly.active = true;
        assembly.message = AlertCMessage();
        assembly.message.pi = group.blocks[0];
        assembly.message.multiGroup = true;
        assembly.message.negativeDirection = (c & AlertC::kDirectionBit) != 0;
        assembly.message.extent = static_cast<std::uint8_t>((c >> 11) & 7);
        assembly.message.event = static_cast<std::uint16_t>(c & 0x07FF);
        assembly.message.location = group.blocks[3];
        assembly.groups = 1;
        assembly.remaining = -1;
        assembly.bitCount = 0;
        return Result::Started;
    }
    return Continue(assembly, group, message);
}

RdsGroupDecoder::Result RdsGroupDecoder::Continue(Assembly& assembly, const RdsGroup& group,
                                                  AlertCMessage& message) {
    const std::uint16_t c = group.blocks[2];
    const bool second = (c & AlertC::kSecondGroupBit) != 0;
    const int remaining = (c >> 12) & 3;
    if (!assembly.active || group.blocks[0] != assembly.message.pi) {
        return Discard(assembly);
    }
    // The second group announces how many follow; each later one counts down by one.
    const bool fits =
        second ? assembly.groups == 1 : assembly.groups >= 2 && remaining == assembly.remaining - 1;
    if (!fits || assembly.groups >= AlertC::kMaxGroups) {
        return Discard(assembly);
    }
    const std::uint32_t data = (static_cast<std::uint32_t>(c & 0x0FFF) << 16) | group.blocks[3];
    for (int bit = AlertC::kFreeFormatBitsPerGroup - 1; bit >= 0; --bit) {
        assembly.bits[static_cast<std::size_t>(assembly.bitCount++)] = ((data >> bit) & 1) != 0;
    }
    ++assembly.groups;
    assembly.remaining = remaining;
    if (remaining != 0) {
        return Result::Continued;
    }
    ApplyAlertCFreeFormat(assembly.bits.data(), assembly.bitCount, assembly.message);
    message = assembly.message;
    assembly.active = false;
    return Result::Message;
}

RdsGroupDecoder::Result RdsGroupDecoder::Discard(Assembly& assembly) {
    if (assembly.active) {
        ++lostMessages_;
    }
    assembly.active = false;
    return Result::Lost;
}

void RdsGroupDecoder::Reset() {
    for (Assembly& assembly : assemblies_) {
        assembly.active = false;
    }
    havePrevious_ = false;
}
