#pragma once
// A traffic message as the overlays read it. The traffic message store's messages are
// offered through it by the store's overlay feed.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class ITrafficMessage {
public:
    virtual ~ITrafficMessage() = default;

    // Unique among the stored messages.
    virtual std::uint32_t GetId() const = 0;
    // File names of the sign bitmaps of the message's event, in ascending order.
    virtual const std::set<std::wstring>& GetSignNames() const = 0;
    // The element words of the location's map objects: a 2-bit direction code in bits
    // 30-31 (1 forward, 2 as the object allows, 3 backward, 0 none), the object id in bits
    // 0-27.
    virtual std::vector<std::uint32_t> GetLocationElements() const = 0;
    virtual const std::wstring& GetText() const = 0;
    // 1 for the traffic-flow events (they are drawn with their own overlay style).
    virtual std::uint8_t GetEventClassFlag() const = 0;
    virtual std::uint8_t GetBothDirectionsFlag() const = 0;
};
