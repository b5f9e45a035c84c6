#pragma once
// The TMC manager's table of current messages: one TMCMessage per message id, kept up to
// date from the message store's events, with the driver's decisions as states and a sorted
// copy for the message list. Every operation takes the table's lock.

#include "traffic/TMCMessage.h"

#include "framework/core/CountedCriticalSection.h"

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <vector>

class DecodedTMCMessage;

class TMCMessageTable {
public:
    TMCMessageTable();
    ~TMCMessageTable();
    TMCMessageTable(const TMCMessageTable&) = delete;
    TMCMessageTable& operator=(const TMCMessageTable&) = delete;

    std::size_t GetCount() const;
    // How setStatesForIds treats route messages: 1 automatic, 2 the driver decides, else 0.
    void SetMode(std::uint32_t mode);
    std::uint32_t GetMode() const;

    // Adds the message or updates its entry; an update keeps the entry's state.
    void addOrUpdate(const DecodedTMCMessage* message);
    // The new message takes the old one's entry, with its state and mark.
    void mergeMessage(const DecodedTMCMessage* oldMessage, const DecodedTMCMessage* newMessage);
    void remove(std::uint32_t id);

    // The entry of the id; a default record (id -1) when there is none.
    TMCMessage findMessage(std::uint32_t id) const;
    bool hasMessage(std::uint32_t id) const;
    // The entries in list order, rebuilt when the table changed. The vector belongs to the
    // table and stays valid until the next call.
    const std::vector<TMCMessage>* getMessages();

    // Sets the state; a non-zero mark keeps the id in the marked list.
    void setMessageState(std::uint32_t id, std::int32_t state, std::uint32_t mark);
    // Marked messages go back to state 2 and the marked list is emptied.
    void resetMarkedMessages();
    // For each id with an entry: the state by the mode (mode 1: 0 when a detour is
    // recommended, else 1; mode 2: 1; otherwise 2), marked, and a copy appended to the
    // notices with notice flag 0.
    void setStatesForIds(const std::set<std::uint32_t>& ids, std::list<TMCRouteNotice>& notices);

private:
    mutable CountedCriticalSection lock_;
    std::map<std::uint32_t, TMCMessage> messages_;
    std::vector<std::uint32_t> marked_;
    std::vector<TMCMessage> sorted_;
    bool changed_ = true;
    std::uint32_t mode_ = 0;
};
