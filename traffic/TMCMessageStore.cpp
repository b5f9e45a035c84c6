#include "traffic/TMCMessageStore.h"

#include "framework/core/CriticalSectionGuard.h"

namespace {

constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kDay = 24 * 60 * kMinute;
// Minutes a message lives after its last reception, by duration code 0-6.
constexpr std::int64_t kPersistenceMinutes[7] = {15, 15, 30, 60, 120, 180, 240};

} // namespace

TMCMessageStore::TMCMessageStore(const ITrafficClock* clock)
    : clock_(clock != nullptr ? clock : &localClock_) {}

TMCMessageStore::~TMCMessageStore() {
    StopExpiryThread();
}

bool TMCMessageStore::Open(const std::wstring& folder, const std::wstring& language) {
    CriticalSectionGuard guard(lock_);
    return database_.Open(folder, language);
}

std::int64_t TMCMessageStore::Persistence(std::uint8_t duration, std::int64_t now) {
    if (duration < 7) {
        return kPersistenceMinutes[duration] * kMinute;
    }
    const std::int64_t midnight = (now / kDay + 1) * kDay;
    return midnight - now;
}

TMCMessageStore::Key TMCMessageStore::KeyOf(const AlertCMessage& message) const {
    const TMCEvent* event = database_.FindEvent(message.event);
    // Events the database lacks are kept apart from every class, each by its own code.
    const int update = event != nullptr ? event->updateClass : 1000 + message.event;
    return Key(message.pi, message.location, message.negativeDirection, update);
}

std::uint32_t TMCMessageStore::NextId() {
    do {
        ++lastId_;
    } while (lastId_ == 0 || lastId_ == 0xFFFFFFFFu || messages_.count(lastId_) != 0);
    return lastId_;
}

TMCMessageStore::MessagePtr TMCMessageStore::Make(const AlertCMessage& message) {
    MessagePtr made(new (std::nothrow) DecodedTMCMessage(NextId(), message));
    if (made) {
        made->Format(database_);
    }
    return made;
}

void TMCMessageStore::ReceiveGroup(const RdsGroup& group) {
    CriticalSectionGuard guard(lock_);
    AlertCMessage message;
    if (decoder_.Decode(group, message, clock_->Now()) == RdsGroupDecoder::Result::Message) {
        ReceiveMessage(message);
    }
}

bool TMCMessageStore::ReceiveLine(std::string_view line) {
    RdsGroup group;
    if (!ParseRdsGroupLine(line, group)) {
        return false;
    }
    ReceiveGroup(group);
    return true;
}

void TMCMessageStore::ResetDecoder() {
    CriticalSectionGuard guard(lock_);
    decoder_.Reset();
}

void TMCMessageStore::ReceiveMessage(const AlertCMessage& message) {
    CriticalSectionGuard guard(lock_);
    const std::int64_t now = clock_->Now();
    const Key key = KeyOf(message);
    auto match = messages_.begin();
    for (; match != messages_.end(); ++match) {
        if (match->second.key == key) {
            break;
        }
    }
    const TMCEvent* event = database_.FindEvent(message.event);
    if (event != nullptr && event->cancels) {
        if (match != messages_.end()) {
            const MessagePtr old = match->second.message;
            messages_.erase(match);
            removed_.emit(old.get());
        }
        return;
    }
    const std::int64_t expiry = now + Persistence(message.duration, now);
    if (match != messages_.end() && match->second.message->GetAlertC() == message) {
        match->second.expiry = expiry;
        return;
    }
    MessagePtr made = Make(message);
    if (!made) {
        return; // out of memory: the message is not kept, the old one stays
    }
    const Entry entry{made, key, expiry};
    if (match != messages_.end()) {
        const MessagePtr old = match->second.message;
        messages_.erase(match);
        messages_.emplace(made->GetId(), entry);
        replaced_.emit({old.get(), made.get()});
        return;
    }
    messages_.emplace(made->GetId(), entry);
    added_.emit(made.get());
}

void TMCMessageStore::GetMessages() {
    CriticalSectionGuard guard(lock_);
    for (auto& [id, entry] : messages_) {
        entry.message->Format(database_);
        listed_.emit(entry.message.get());
    }
}

bool TMCMessageStore::ReformatMessages(const std::wstring& language) {
    CriticalSectionGuard guard(lock_);
    if (!database_.SetLanguage(language)) {
        return false;
    }
    // Handlers may drop messages meanwhile (they reach the store on this thread only
    // through its operations), so the walk runs over a copy.
    const std::vector<MessagePtr> messages = GetSnapshot();
    for (const MessagePtr& message : messages) {
        message->Format(database_);
        added_.emit(message.get());
    }
    return true;
}

void TMCMessageStore::ExpireMessages() {
    CriticalSectionGuard guard(lock_);
    const std::int64_t now = clock_->Now();
    for (auto it = messages_.begin(); it != messages_.end();) {
        if (it->second.expiry > now) {
            ++it;
            continue;
        }
        const MessagePtr old = it->second.message;
        it = messages_.erase(it);
        removed_.emit(old.get());
    }
}

DWORD TMCMessageStore::ExpiryThread(LPVOID self) {
    auto* store = static_cast<TMCMessageStore*>(self);
    while (WaitForSingleObject(store->stopExpiry_, store->expiryInterval_) == WAIT_TIMEOUT) {
        store->ExpireMessages();
    }
    return 0;
}

bool TMCMessageStore::StartExpiryThread(DWORD intervalMs) {
    StopExpiryThread();
    expiryInterval_ = intervalMs;
    stopExpiry_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (stopExpiry_ == nullptr) {
        return false;
    }
    expiryThread_ = CreateThread(nullptr, 0, &TMCMessageStore::ExpiryThread, this, 0, nullptr);
    if (expiryThread_ == nullptr) {
        CloseHandle(stopExpiry_);
        stopExpiry_ = nullptr;
        return false;
    }
    return true;
}

void TMCMessageStore::StopExpiryThread() {
    if (expiryThread_ != nullptr) {
        SetEvent(stopExpiry_);
        WaitForSingleObject(expiryThread_, INFINITE);
        CloseHandle(expiryThread_);
        expiryThread_ = nullptr;
    }
    if (stopExpiry_ != nullptr) {
        CloseHandle(stopExpiry_);
        stopExpiry_ = nullptr;
    }
}

std::size_t TMCMessageStore::GetCount() const {
    CriticalSectionGuard guard(lock_);
    return messages_.size();
}

std::vector<TMCMessageStore::MessagePtr> TMCMessageStore::GetSnapshot() const {
    CriticalSectionGuard guard(lock_);
    std::vector<MessagePtr> out;
    out.reserve(messages_.size());
    for (const auto& [id, entry] : messages_) {
        out.push_back(entry.message);
    }
    return out;
}

std::int64_t TMCMessageStore::GetExpiry(std::uint32_t id) const {
    CriticalSectionGuard guard(lock_);
    const auto found = messages_.find(id);
    return found == messages_.end() ? -1 : found->second.expiry;
}

std::uint32_t TMCMessageStore::LostMessages() const {
    CriticalSectionGuard guard(lock_);
    return decoder_.LostMessages();
}
