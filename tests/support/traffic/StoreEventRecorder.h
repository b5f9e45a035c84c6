#pragma once
// Records the message store's events as text ("added 1", "replaced 1>4", "removed 3",
// "listed 2") and the texts of the messages they passed, from any thread.

#include "traffic/TMCMessageStore.h"

#include "framework/core/ConnectionList.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

class StoreEventRecorder {
public:
    explicit StoreEventRecorder(TMCMessageStore& store) : store_(store) {
        store.MessageAdded().connect(this, &StoreEventRecorder::OnAdded);
        store.MessageRemoved().connect(this, &StoreEventRecorder::OnRemoved);
        store.MessageReplaced().connect(this, &StoreEventRecorder::OnReplaced);
        store.MessageListed().connect(this, &StoreEventRecorder::OnListed);
    }
    ~StoreEventRecorder() {
        store_.MessageAdded().disconnect(this);
        store_.MessageRemoved().disconnect(this);
        store_.MessageReplaced().disconnect(this);
        store_.MessageListed().disconnect(this);
    }

    std::vector<std::string> Take() {
        std::lock_guard<std::mutex> guard(lock_);
        std::vector<std::string> out;
        out.swap(log_);
        return out;
    }
    // The texts of the messages the events passed, in order.
    std::vector<std::wstring> TakeTexts() {
        std::lock_guard<std::mutex> guard(lock_);
        std::vector<std::wstring> out;
        out.swap(texts_);
        return out;
    }

    // Waits until this many events were recorded since the last Take (at most the time-out);
    // false when they did not come.
    bool WaitFor(std::size_t count, std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> guard(lock_);
        return changed_.wait_for(guard, timeout, [&] { return log_.size() >= count; });
    }

    vexo::ConnectionList& GetConnectionList() { return connections_; }

private:
    void Record(const std::string& line, const DecodedTMCMessage* message) {
        std::lock_guard<std::mutex> guard(lock_);
        log_.push_back(line);
        texts_.push_back(message->GetText());
        changed_.notify_all();
    }
    void OnAdded(const DecodedTMCMessage* m) { Record("added " + std::to_string(m->GetId()), m); }
    void OnRemoved(const DecodedTMCMessage* m) {
        Record("removed " + std::to_string(m->GetId()), m);
    }
    void OnListed(const DecodedTMCMessage* m) { Record("listed " + std::to_string(m->GetId()), m); }
    void OnReplaced(const DecodedTMCMessage* oldMessage, const DecodedTMCMessage* newMessage) {
        Record("replaced " + std::to_string(oldMessage->GetId()) + ">" +
                   std::to_string(newMessage->GetId()),
               newMessage);
    }

    TMCMessageStore& store_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::string> log_;
    std::vector<std::wstring> texts_;
    vexo::ConnectionList connections_;
};
