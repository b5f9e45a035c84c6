#include "positioning/FixQueue.h"

#include "framework/core/CriticalSectionGuard.h"
#include "positioning/GpsSourceBase.h"

FixQueue::FixQueue()
    : readerIdle_(CreateEventW(nullptr, TRUE, TRUE, nullptr)),
      fixReady_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      statusReady_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

FixQueue::~FixQueue() {
    // The reader reports into this queue until its loop has returned.
    detach();
    CloseHandle(fixReady_);
    CloseHandle(statusReady_);
    CloseHandle(readerIdle_);
}

int FixQueue::attach(GpsSourceBase* source) {
    if (WaitForSingleObject(readerIdle_, 0) != WAIT_OBJECT_0) {
        return 0;
    }
    if (source_ != nullptr && source_ != source) {
        source_->fixEvent.disconnect(this);
        source_->statusEvent.disconnect(this);
    }
    source_ = source;
    if (source_ != nullptr) {
        source_->fixEvent.connect(this, &FixQueue::onFix);
        source_->statusEvent.connect(this, &FixQueue::onStatus);
    }
    return 0;
}

void FixQueue::detach() {
    stopReader();
    if (source_ != nullptr) {
        source_->fixEvent.disconnect(this);
        source_->statusEvent.disconnect(this);
        source_ = nullptr;
    }
}

DWORD FixQueue::ReaderMain(LPVOID parameter) {
    auto* queue = static_cast<FixQueue*>(parameter);
    queue->source_->Run();
    SetEvent(queue->readerIdle_);
    return 0;
}

void FixQueue::startReader() {
    stopReader();
    if (source_ == nullptr) {
        return;
    }
    ResetEvent(readerIdle_);
    source_->AnnounceReader(true);
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, &FixQueue::ReaderMain, this, 0, &id);
    if (thread == nullptr) {
        // No reader runs: a later stopReader must not wait for one.
        source_->AnnounceReader(false);
        SetEvent(readerIdle_);
        return;
    }
    // The reader runs detached; readerIdle tells when it has ended.
    CloseHandle(thread);
    reader_.threadId = id;
}

void FixQueue::stopReader() {
    if (WaitForSingleObject(readerIdle_, 0) != WAIT_OBJECT_0) {
        if (source_ != nullptr) {
            source_->Stop();
        }
        WaitForSingleObject(readerIdle_, INFINITE);
    }
    reader_.threadId = 0;
}

void FixQueue::stopAndWake() {
    stopReader();
    SetEvent(statusReady_);
}

void FixQueue::onFix(const GPSFix* fix) {
    if (fix == nullptr) {
        return;
    }
    {
        CriticalSectionGuard guard(lock_);
        fixes_.push_back(*fix);
    }
    SetEvent(fixReady_);
}

void FixQueue::onStatus(ReceiverValue status) {
    {
        CriticalSectionGuard guard(lock_);
        status_ = status;
    }
    SetEvent(statusReady_);
}

bool FixQueue::wait() {
    HANDLE handles[2] = {fixReady_, statusReady_};
    return WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0;
}

bool FixQueue::takeAll(std::list<GPSFix>& out) {
    CriticalSectionGuard guard(lock_);
    inWork_ = inWork_ || !fixes_.empty();
    out.splice(out.end(), fixes_);
    return !out.empty();
}

void FixQueue::finished() {
    CriticalSectionGuard guard(lock_);
    inWork_ = false;
}

bool FixQueue::busy() {
    CriticalSectionGuard guard(lock_);
    return inWork_ || !fixes_.empty();
}

ReceiverValue FixQueue::status() {
    CriticalSectionGuard guard(lock_);
    return status_;
}

bool FixQueue::ReaderRunning() const {
    return WaitForSingleObject(readerIdle_, 0) != WAIT_OBJECT_0;
}
