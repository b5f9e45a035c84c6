#pragma once
// A stored traffic message as the map overlays read it: a view of the decoded message for
// the time of one event.

#include "maprender/ITrafficMessage.h"
#include "traffic/DecodedTMCMessage.h"

class TMCOverlayMessage final : public ITrafficMessage {
public:
    explicit TMCOverlayMessage(const DecodedTMCMessage& message) : message_(message) {}

    std::uint32_t GetId() const override { return message_.GetId(); }
    const std::set<std::wstring>& GetSignNames() const override {
        return message_.GetSignNames().GetSet();
    }
    std::vector<std::uint32_t> GetLocationElements() const override;
    const std::wstring& GetText() const override { return message_.GetText(); }
    std::uint8_t GetEventClassFlag() const override { return message_.GetEventClassFlag(); }
    std::uint8_t GetBothDirectionsFlag() const override { return message_.GetBothDirectionsFlag(); }

private:
    const DecodedTMCMessage& message_;
};
