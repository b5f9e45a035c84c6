#pragma once
// Keeps the traffic messages that an RDS-TMC service broadcasts until they expire. Groups
// from the data source are decoded and joined (RdsGroupDecoder); every complete message is
// matched with the stored ones by service, location, direction and the update class of
// its event, as ALERT-C manages messages:
//   - none matches: it is stored under a new id (message added);
//   - one matches with the same content: it is received again and only lives longer;
//   - one matches with other content: the new one replaces it (message replaced: old, new);
//   - its event cancels: the matching message is removed (message removed).
// A message lives from its last reception for as long as its duration code says (15
// minutes to 4 hours, or to the end of the day); ExpireMessages removes the expired ones
// (message removed). The four events pass the message; they fire under the store's lock,
// on the thread that received the group, on the expiry thread or on the caller of
// GetMessages and ReformatMessages.

#include "traffic/DecodedTMCMessage.h"
#include "traffic/RdsGroup.h"
#include "traffic/RdsGroupDecoder.h"
#include "traffic/TMCDatabase.h"
#include "traffic/TrafficClock.h"

#include "framework/core/CountedCriticalSection.h"
#include "framework/core/EventPublisher.h"
#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "platform/kernel/Kernel.h"

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

class TMCMessageStore {
public:
    using MessagePtr = vexo::RefCntPtr<DecodedTMCMessage, vexo::MTModel>;
    using MessageEvent = vexo::EventPublisher<const DecodedTMCMessage*>;
    using ReplacedEvent =
        vexo::EventPublisher<std::pair<const DecodedTMCMessage*, const DecodedTMCMessage*>>;

    // Without a clock the store reads the device's local clock.
    explicit TMCMessageStore(const ITrafficClock* clock = nullptr);
    ~TMCMessageStore();
    TMCMessageStore(const TMCMessageStore&) = delete;
    TMCMessageStore& operator=(const TMCMessageStore&) = delete;

    // Reads the TMC database of the folder in the language. Messages are stored without a
    // database too, with the texts of unknown locations and events.
    bool Open(const std::wstring& folder, const std::wstring& language);

    MessageEvent& MessageAdded() { return added_; }
    MessageEvent& MessageRemoved() { return removed_; }
    ReplacedEvent& MessageReplaced() { return replaced_; }
    MessageEvent& MessageListed() { return listed_; }

    // One received group (reception thread).
    void ReceiveGroup(const RdsGroup& group);
    // A received text line of one group; a line that is no group is skipped (false).
    bool ReceiveLine(std::string_view line);
    // A complete message, as the decoder gives it.
    void ReceiveMessage(const AlertCMessage& message);
    // Forgets partial multi-group messages (the input changed).
    void ResetDecoder();

    // Formats the text of every stored message and fires message listed for each, in id
    // order, under the store's lock.
    void GetMessages();
    // Reads the texts of another language, formats every message anew and fires message
    // added for each. False when the language cannot be read; the texts stay.
    bool ReformatMessages(const std::wstring& language);
    // Removes every message whose time is up.
    void ExpireMessages();
    // Runs ExpireMessages every interval on a thread of the store until it is stopped or
    // the store is destroyed.
    bool StartExpiryThread(DWORD intervalMs);
    void StopExpiryThread();

    std::size_t GetCount() const;
    // The stored messages in id order.
    std::vector<MessagePtr> GetSnapshot() const;
    // When the message of this id expires (seconds of the clock); -1 when none is stored.
    std::int64_t GetExpiry(std::uint32_t id) const;
    std::uint32_t LostMessages() const;

    // Seconds a message lives after its last reception, by duration code; 7 lasts to the
    // end of the day and is resolved against the time of reception.
    static std::int64_t Persistence(std::uint8_t duration, std::int64_t now);

private:
    // Service, location, direction and update class (or event, when the class is unknown).
    using Key = std::tuple<std::uint16_t, std::uint16_t, bool, int>;
    struct Entry {
        MessagePtr message;
        Key key;
        std::int64_t expiry = 0;
    };

    Key KeyOf(const AlertCMessage& message) const;
    std::uint32_t NextId();
    MessagePtr Make(const AlertCMessage& message);
    static DWORD ExpiryThread(LPVOID self);

    const ITrafficClock* clock_;
    LocalTrafficClock localClock_;
    mutable CountedCriticalSection lock_;
    TMCDatabase database_;
    RdsGroupDecoder decoder_;
    std::map<std::uint32_t, Entry> messages_;
    std::uint32_t lastId_ = 0;
    MessageEvent added_;
    MessageEvent removed_;
    ReplacedEvent replaced_;
    MessageEvent listed_;
    HANDLE expiryThread_ = nullptr;
    HANDLE stopExpiry_ = nullptr;
    DWORD expiryInterval_ = 1000;
};
