#include "tools/writers/traffic/RdsGroupWriter.h"

#include <algorithm>
#include <stdexcept>

std::uint16_t RdsGroupWriter::BlockB(bool single, int low3) const {
    return static_cast<std::uint16_t>(AlertC::kGroupType << 12 | (programmeType_ & 0x1F) << 5 |
                                      (single ? AlertC::kSingleGroupBit : 0) | (low3 & 7));
}

RdsGroup RdsGroupWriter::Single(const AlertCMessage& message) const {
    RdsGroup group;
    group.blocks[0] = pi_;
    group.blocks[1] = BlockB(true, message.duration);
    group.blocks[2] =
        static_cast<std::uint16_t>((message.diversion ? AlertC::kDiversionBit : 0) |
                                   (message.negativeDirection ? AlertC::kDirectionBit : 0) |
                                   (message.extent & 7) << 11 | (message.event & 0x07FF));
    group.blocks[3] = message.location;
    return group;
}

std::vector<RdsGroup> RdsGroupWriter::Multi(const AlertCMessage& message, int continuityIndex,
                                            const std::vector<Field>& fields) const {
    std::vector<bool> bits;
    for (const Field& field : fields) {
        for (int bit = 3; bit >= 0; --bit) {
            bits.push_back(((field.label >> bit) & 1) != 0);
        }
        for (int bit = AlertC::kLabelBits[field.label & 15] - 1; bit >= 0; --bit) {
            bits.push_back(((field.value >> bit) & 1) != 0);
        }
    }
    const int later =
        std::max<int>(1, static_cast<int>((bits.size() + AlertC::kFreeFormatBitsPerGroup - 1) /
                                          AlertC::kFreeFormatBitsPerGroup));
    if (later > AlertC::kMaxGroups - 1) {
        throw std::invalid_argument("free-format fields do not fit into four groups");
    }
    bits.resize(static_cast<std::size_t>(later * AlertC::kFreeFormatBitsPerGroup), false);

    std::vector<RdsGroup> groups;
    RdsGroup first;
    first.blocks[0] = pi_;
    first.blocks[1] = BlockB(false, continuityIndex);
    first.blocks[2] = static_cast<std::uint16_t>(
        AlertC::kFirstGroupBit | (message.negativeDirection ? AlertC::kDirectionBit : 0) |
        (message.extent & 7) << 11 | (message.event & 0x07FF));
    first.blocks[3] = message.location;
    groups.push_back(first);
    for (int g = 0; g < later; ++g) {
        std::uint32_t data = 0;
        for (int i = 0; i < AlertC::kFreeFormatBitsPerGroup; ++i) {
            data =
                data << 1 |
                (bits[static_cast<std::size_t>(g * AlertC::kFreeFormatBitsPerGroup + i)] ? 1 : 0);
        }
        const int remaining = later - 1 - g;
        RdsGroup group;
        group.blocks[0] = pi_;
        group.blocks[1] = BlockB(false, continuityIndex);
        group.blocks[2] = static_cast<std::uint16_t>((g == 0 ? AlertC::kSecondGroupBit : 0) |
                                                     remaining << 12 | (data >> 16 & 0x0FFF));
        group.blocks[3] = static_cast<std::uint16_t>(data & 0xFFFF);
        groups.push_back(group);
    }
    return groups;
}

RdsGroup RdsGroupWriter::TuningInfo(std::uint16_t c, std::uint16_t d) const {
    RdsGroup group;
    group.blocks[0] = pi_;
    group.blocks[1] = static_cast<std::uint16_t>(BlockB(false, 0) | AlertC::kTuningBit);
    group.blocks[2] = c;
    group.blocks[3] = d;
    return group;
}

RdsGroup RdsGroupWriter::OtherGroup(int type, std::uint16_t c, std::uint16_t d) const {
    RdsGroup group;
    group.blocks[0] = pi_;
    group.blocks[1] = static_cast<std::uint16_t>((type & 15) << 12 | (programmeType_ & 0x1F) << 5);
    group.blocks[2] = c;
    group.blocks[3] = d;
    return group;
}

std::uint32_t RdsGroupWriter::FirstWord(const RdsGroup& group) {
    return static_cast<std::uint32_t>(group.blocks[0]) | static_cast<std::uint32_t>(group.blocks[1])
                                                             << 16;
}

std::uint32_t RdsGroupWriter::SecondWord(const RdsGroup& group) {
    return static_cast<std::uint32_t>(group.blocks[2]) | static_cast<std::uint32_t>(group.blocks[3])
                                                             << 16;
}

std::string RdsGroupWriter::Lines(const std::vector<RdsGroup>& groups, bool sendTwice) {
    std::string text;
    for (const RdsGroup& group : groups) {
        text += FormatRdsGroupLine(group);
        if (sendTwice) {
            text += FormatRdsGroupLine(group);
        }
    }
    return text;
}
