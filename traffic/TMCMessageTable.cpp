#include "traffic/TMCMessageTable.h"

#include "traffic/DecodedTMCMessage.h"

#include "framework/core/CriticalSectionGuard.h"

#include <algorithm>

TMCMessageTable::TMCMessageTable() = default;
TMCMessageTable::~TMCMessageTable() = default;

std::size_t TMCMessageTable::GetCount() const {
    CriticalSectionGuard guard(lock_);
    return messages_.size();
}

void TMCMessageTable::SetMode(std::uint32_t mode) {
    CriticalSectionGuard guard(lock_);
    mode_ = mode;
}

std::uint32_t TMCMessageTable::GetMode() const {
    CriticalSectionGuard guard(lock_);
    return mode_;
}

void TMCMessageTable::addOrUpdate(const DecodedTMCMessage* message) {
    if (message == nullptr) {
        return;
    }
    CriticalSectionGuard guard(lock_);
    TMCMessage record = TMCMessage::FromDecoded(*message);
    if (const auto found = messages_.find(record.m_id); found != messages_.end()) {
        record.m_state = found->second.m_state;
        found->second = std::move(record);
    } else {
        messages_.emplace(record.m_id, std::move(record));
    }
    changed_ = true;
}

void TMCMessageTable::mergeMessage(const DecodedTMCMessage* oldMessage,
                                   const DecodedTMCMessage* newMessage) {
    if (oldMessage == nullptr || newMessage == nullptr) {
        return;
    }
    CriticalSectionGuard guard(lock_);
    TMCMessage record = TMCMessage::FromDecoded(*newMessage);
    const std::uint32_t oldId = oldMessage->GetId();
    if (const auto found = messages_.find(oldId); found != messages_.end()) {
        record.m_state = found->second.m_state;
        messages_.erase(found);
        std::replace(marked_.begin(), marked_.end(), oldId, record.m_id);
    }
    messages_[record.m_id] = std::move(record);
    changed_ = true;
}

void TMCMessageTable::remove(std::uint32_t id) {
    CriticalSectionGuard guard(lock_);
    if (messages_.erase(id) != 0) {
        std::erase(marked_, id);
        changed_ = true;
    }
}

TMCMessage TMCMessageTable::findMessage(std::uint32_t id) const {
    CriticalSectionGuard guard(lock_);
    const auto found = messages_.find(id);
    return found == messages_.end() ? TMCMessage() : found->second;
}

bool TMCMessageTable::hasMessage(std::uint32_t id) const {
    CriticalSectionGuard guard(lock_);
    return messages_.count(id) != 0;
}

const std::vector<TMCMessage>* TMCMessageTable::getMessages() {
    CriticalSectionGuard guard(lock_);
    if (changed_) {
        sorted_.clear();
        sorted_.reserve(messages_.size());
        for (const auto& [id, record] : messages_) {
            sorted_.push_back(record);
        }
        std::sort(sorted_.begin(), sorted_.end(), &TMCMessage::Less);
        changed_ = false;
    }
    return &sorted_;
}

void TMCMessageTable::setMessageState(std::uint32_t id, std::int32_t state, std::uint32_t mark) {
    CriticalSectionGuard guard(lock_);
    const auto found = messages_.find(id);
    if (found == messages_.end()) {
        return;
    }
    found->second.m_state = state;
    if (mark != 0 && std::find(marked_.begin(), marked_.end(), id) == marked_.end()) {
        marked_.push_back(id);
    }
    changed_ = true;
}

void TMCMessageTable::resetMarkedMessages() {
    CriticalSectionGuard guard(lock_);
    for (const std::uint32_t id : marked_) {
        if (const auto found = messages_.find(id); found != messages_.end()) {
            found->second.m_state = 2;
        }
    }
    marked_.clear();
    changed_ = true;
}

void TMCMessageTable::setStatesForIds(const std::set<std::uint32_t>& ids,
                                      std::list<TMCRouteNotice>& notices) {
    CriticalSectionGuard guard(lock_);
    for (const std::uint32_t id : ids) {
        const auto found = messages_.find(id);
        if (found == messages_.end()) {
            continue;
        }
        TMCMessage& record = found->second;
        if (mode_ == 1) {
            record.m_state = (record.m_detour & 0xFF) != 0 ? 0 : 1;
        } else if (mode_ == 2) {
            record.m_state = 1;
        } else {
            record.m_state = 2;
        }
        if (std::find(marked_.begin(), marked_.end(), id) == marked_.end()) {
            marked_.push_back(id);
        }
        notices.push_back(TMCRouteNotice{record, 0});
        changed_ = true;
    }
}
