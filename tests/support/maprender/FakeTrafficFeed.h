#pragma once
// A traffic message store for the overlays' tests: messages the test makes, the four
// events fired when the test says so, and the listing.

#include "maprender/ITrafficMessageFeed.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class FakeTrafficMessage : public ITrafficMessage {
public:
    std::uint32_t GetId() const override { return id; }
    const std::set<std::wstring>& GetSignNames() const override { return signs; }
    std::vector<std::uint32_t> GetLocationElements() const override { return elements; }
    const std::wstring& GetText() const override { return text; }
    std::uint8_t GetEventClassFlag() const override { return eventClass; }
    std::uint8_t GetBothDirectionsFlag() const override { return bothDirections; }

    // An element word: the direction code in bits 30-31, the object id below.
    static std::uint32_t Element(std::uint32_t direction, std::uint32_t objectId) {
        return (direction << 30) | (objectId & 0x0FFFFFFFu);
    }

    std::uint32_t id = 0;
    std::set<std::wstring> signs;
    std::vector<std::uint32_t> elements;
    std::wstring text;
    std::uint8_t eventClass = 0;
    std::uint8_t bothDirections = 0;
};

class FakeTrafficFeed : public ITrafficMessageFeed {
public:
    MessageEvent& MessageAdded() override { return added_; }
    MessageEvent& MessageRemoved() override { return removed_; }
    ReplacedEvent& MessageReplaced() override { return replaced_; }
    MessageEvent& MessageListed() override { return listed_; }
    void GetMessages() override {
        ++listings;
        for (const auto& message : stored)
            listed_.emit(message.get());
    }

    std::vector<std::shared_ptr<FakeTrafficMessage>> stored;
    int listings = 0;

private:
    MessageEvent added_;
    MessageEvent removed_;
    ReplacedEvent replaced_;
    MessageEvent listed_;
};
