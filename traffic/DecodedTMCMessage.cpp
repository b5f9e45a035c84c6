#include "traffic/DecodedTMCMessage.h"

#include "traffic/TMCDatabase.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kForward = 1;
constexpr std::uint32_t kBothWays = 2;
constexpr std::uint32_t kBackward = 3;

// The event text with its quantifier: "%Q" becomes the number; a part in brackets that
// holds "%Q" is shown only when the message has a quantifier ("queuing traffic[ for %Q km]").
std::wstring WithQuantifier(std::wstring text, int quantifier) {
    const std::size_t mark = text.find(L"%Q");
    if (mark == std::wstring::npos) {
        return text;
    }
    const std::size_t open = text.rfind(L'[', mark);
    const std::size_t close = text.find(L']', mark);
    const bool optional = open != std::wstring::npos && close != std::wstring::npos;
    if (quantifier < 0) {
        if (optional) {
            text.erase(open, close - open + 1);
        } else {
            text.erase(mark, 2);
        }
        return text;
    }
    text.replace(mark, 2, std::to_wstring(quantifier));
    if (optional) {
        text.erase(text.find(L']', mark), 1);
        text.erase(open, 1);
    }
    return text;
}

std::uint32_t Reversed(std::uint32_t direction) {
    return direction == kForward ? kBackward : direction == kBackward ? kForward : direction;
}

} // namespace

DecodedTMCMessage::DecodedTMCMessage(std::uint32_t id, const AlertCMessage& message)
    : id_(id), message_(message) {}

void DecodedTMCMessage::Format(const TMCDatabase& database) {
    const TMCEvent* event = database.FindEvent(message_.event);
    updateClass_ = event != nullptr ? event->updateClass : 0;
    eventClassFlag_ = (updateClass_ == 1 || updateClass_ == 2) ? 1 : 0;
    bool both = event != nullptr && event->bothDirections;
    if (message_.directionalityChanged) {
        both = !both;
    }
    bothDirections_ = both ? 1 : 0;

    signs_.names_.clear();
    if (event != nullptr) {
        signs_.names_ = event->signs;
    }
    std::wstring eventText =
        WithQuantifier(database.EventText(message_.event), message_.quantifier);
    secondLine_ = eventText;
    for (const std::uint16_t extra : message_.additionalEvents) {
        if (const TMCEvent* more = database.FindEvent(extra); more != nullptr) {
            signs_.names_.insert(more->signs.begin(), more->signs.end());
        }
        secondLine_ += L", " + database.EventText(extra);
    }
    if (message_.diversion) {
        const std::wstring phrase = database.Phrase(L"diversion");
        if (!phrase.empty()) {
            secondLine_ += L". " + phrase;
        }
    }

    FormatLocation(database);
    summary_ = roadText_.empty() ? eventText : roadText_ + L": " + eventText;
    text_ = firstLine_ + L"\n" + secondLine_;
}

void DecodedTMCMessage::FormatLocation(const TMCDatabase& database) {
    elements_.clear();
    const TMCLocation* primary = database.FindLocation(message_.location);
    if (primary == nullptr) {
        roadText_.clear();
        roadClass_ = 17;
        plateKind_ = 2;
        firstLine_ = std::to_wstring(message_.location);
        return;
    }
    roadText_ = primary->roadText;
    roadClass_ = primary->roadClass;
    plateKind_ = roadText_.empty() ? 2 : primary->plateKind;

    // The primary location is the head of the problem; its extent reaches back along the
    // direction the queue grows (positive for direction bit 0), against the traffic that
    // it concerns. A point message (extent 0) covers the stretch leading up to its
    // location.
    const bool growsPositive = !message_.negativeDirection;
    const int steps = std::max<int>(message_.extent, 1);
    const TMCLocation* current = primary;
    const TMCLocation* secondary = primary;
    for (int step = 0; step < steps; ++step) {
        const std::uint16_t nextCode = growsPositive ? current->positive : current->negative;
        const TMCLocation* next = nextCode != 0 ? database.FindLocation(nextCode) : nullptr;
        if (next == nullptr || next == primary) {
            break;
        }
        // A segment's elements are stored with the location it starts from, for driving
        // in the positive direction.
        const TMCLocation* owner = growsPositive ? current : next;
        std::vector<std::uint32_t> words = owner->elements;
        if (!growsPositive) {
            std::reverse(words.begin(), words.end());
        }
        for (const std::uint32_t word : words) {
            std::uint32_t direction = word >> TMCTables::kElementDirectionShift;
            // Traffic that queues towards positive offsets drives in the negative direction.
            if (growsPositive) {
                direction = Reversed(direction);
            }
            if (bothDirections_ != 0) {
                direction = kBothWays;
            }
            Item16 item;
            item.word0 =
                direction << TMCTables::kElementDirectionShift | (word & TMCTables::kElementIdMask);
            elements_.push_back(item);
        }
        secondary = next;
        current = next;
    }
    std::wstring place =
        secondary == primary ? primary->name : secondary->name + L" - " + primary->name;
    firstLine_ = roadText_.empty() ? place : roadText_ + L" " + place;
}
