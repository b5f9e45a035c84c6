#include "ui/shell/GpsSection.h"

#include <cstdint>

namespace {

// Port numbers and the baud rate are 16-bit words in the record.
std::int32_t Low16(int value) {
    return static_cast<std::uint16_t>(value);
}

bool SamePrefix(const std::wstring& a, const std::wstring& b) {
    // The record holds four characters: three and a terminator.
    return a.substr(0, 3) == b.substr(0, 3);
}

} // namespace

GpsSection::GpsSection() : PreferenceSection(L"gps") {}

int GpsSection::ReceiverWord(const GpsPortSettings& settings) {
    return settings.receiverType + (settings.usePrefix ? 0x100 : 0);
}

void GpsSection::SetFromReceiverWord(GpsPortSettings& settings, int word) {
    const auto value = static_cast<std::uint16_t>(word);
    const int type = value & 0xFF;
    if (type <= 2) {
        settings.receiverType = type;
        settings.usePrefix = (value >> 8) != 0;
    } else {
        settings.receiverType = 1;
        settings.usePrefix = false;
    }
}

void GpsSection::Load() {
    portSettings.portNumber = Low16(ReadInt(L"comport", 1));
    portSettings.extTmcPort = Low16(ReadInt(L"ExtTmcPort", 0));
    portSettings.baudRate = Low16(ReadInt(L"baudrate", 4800));
    SetFromReceiverWord(portSettings, ReadInt(L"receiver", 1));
    receiverStatus = ReadBool(L"receiver_status", false);
}

void GpsSection::Save() {
    WriteInt(L"comport", portSettings.portNumber);
    WriteInt(L"ExtTmcPort", portSettings.extTmcPort);
    WriteInt(L"baudrate", portSettings.baudRate);
    WriteInt(L"receiver", ReceiverWord(portSettings));
    WriteBool(L"receiver_status", receiverStatus);
}

void GpsSection::Assign(const GpsSection& other) {
    CopyFrom(other);
    portSettings = other.portSettings;
    receiverStatus = other.receiverStatus;
}

bool GpsSection::IsEqual(const GpsSection& other) const {
    const GpsPortSettings& a = portSettings;
    const GpsPortSettings& b = other.portSettings;
    return a.receiverType == b.receiverType && a.portNumber == b.portNumber &&
           a.extTmcPort == b.extTmcPort && a.baudRate == b.baudRate && a.usePrefix == b.usePrefix &&
           SamePrefix(a.prefix, b.prefix) && receiverStatus == other.receiverStatus;
}

bool GpsSection::ApplyChanged(const GpsSection& edited) {
    GpsPortSettings& mine = portSettings;
    const GpsPortSettings& theirs = edited.portSettings;
    bool changed = false;
    changed |= Apply(L"comport", mine.portNumber, theirs.portNumber);
    changed |= Apply(L"ExtTmcPort", mine.extTmcPort, theirs.extTmcPort);
    changed |= Apply(L"baudrate", mine.baudRate, theirs.baudRate);
    if (mine.receiverType != theirs.receiverType || mine.usePrefix != theirs.usePrefix) {
        mine.receiverType = theirs.receiverType;
        mine.usePrefix = theirs.usePrefix;
        WriteInt(L"receiver", ReceiverWord(mine));
        changed = true;
    }
    changed |= Apply(L"receiver_status", receiverStatus, edited.receiverStatus);
    return AppliedResult(changed);
}
