#include "positioning/ReceiverAutoDetection.h"

#include "framework/core/CriticalSectionGuard.h"
#include "framework/core/TraceHook.h"
#include "platform/kernel/Kernel.h"
#include "positioning/IProgressListener.h"

#include <algorithm>

ReceiverAutoDetection::ReceiverAutoDetection() = default;

ReceiverAutoDetection::~ReceiverAutoDetection() {
    Cancel();
}

std::int32_t ReceiverAutoDetection::DetectedPort() {
    return detectedPort_;
}

std::int32_t ReceiverAutoDetection::DetectedBaudRate() {
    return detectedBaudRate_;
}

std::int32_t ReceiverAutoDetection::BaudRateCount() {
    return static_cast<std::int32_t>(baudRates_.size());
}

std::size_t ReceiverAutoDetection::ProbeCount() {
    CriticalSectionGuard guard(lock_);
    return probes_.size();
}

void ReceiverAutoDetection::SetDetectedEvent(EventHolder* detected) {
    detectedEvent_ = detected;
}

void ReceiverAutoDetection::SetProgressListener(IProgressListener* listener) {
    if (listener == nullptr)
        return;
    listener_ = listener;
    listener_->SetProgress(0);
}

std::int32_t ReceiverAutoDetection::Setup(std::int32_t passes, std::int32_t portCount,
                                          const std::int32_t* ports, std::int32_t baudCount,
                                          const std::int32_t* baudRates) {
    CriticalSectionGuard guard(lock_);
    // Every detection is a scan of its own: the rates, progress and a cancel of an
    // earlier one do not carry over.
    cancelled_ = false;
    ResetEvent(event);
    progress_ = 0;
    // The listener of an earlier scan may be gone; SetProgressListener names this one's.
    listener_ = nullptr;
    baudRates_.clear();
    for (std::int32_t i = 0; i < baudCount; ++i)
        baudRates_.push_back(baudRates[i]);
    std::vector<std::int32_t> seen;
    for (std::int32_t i = 0; i < portCount; ++i) {
        if (std::find(seen.begin(), seen.end(), ports[i]) != seen.end())
            continue;
        seen.push_back(ports[i]);
        probes_.emplace_back(ports[i], &foundEvent_, &silentEvent_, &failedEvent_);
        probes_.back().setBaudRates(baudRates_);
        probes_.back().setPasses(passes);
    }
    if (!probes_.empty())
        failedStep_ = 100 / static_cast<std::int32_t>(probes_.size());
    if (!baudRates_.empty()) {
        // No passes would divide by zero; such probes report nothing anyway.
        const std::int32_t silentPerProbe = baudCount * passes;
        silentStep_ = silentPerProbe > 0 ? failedStep_ / silentPerProbe : 0;
    }
    return 0;
}

std::int32_t ReceiverAutoDetection::Run() {
    if (detectedEvent_ != nullptr)
        ResetEvent(detectedEvent_->Get());
    ResetEvent(abortEvent_.Get());
    ResetEvent(foundEvent_.Get());
    // Reset once, before any probe runs: resetting them again while probes run would
    // lose a signal that came in between, and with it a progress step or the chance to
    // ask the listener. The waits below consume each signal.
    ResetEvent(failedEvent_.Get());
    ResetEvent(silentEvent_.Get());
    {
        CriticalSectionGuard guard(lock_);
        if (cancelled_)
            return kAborted;
        for (NmeaPortProbe& probe : probes_)
            probe.start();
    }
    const DWORD total = static_cast<DWORD>(baudRates_.size()) * NmeaPortProbe::kListenTime;
    const DWORD start = GetTickCount();
    if (total < 1)
        return kTimedOut;
    for (;;) {
        // A user cancel signals the abort event; a Cancel from any thread the stop event.
        const HANDLE events[] = {abortEvent_.Get(), foundEvent_.Get(), silentEvent_.Get(),
                                 failedEvent_.Get(), event};
        const DWORD result = WaitForMultipleObjects(5, events, FALSE, total);
        switch (result) {
        case WAIT_OBJECT_0:
        case WAIT_OBJECT_0 + 4:
            Cancel();
            return kAborted;
        case WAIT_OBJECT_0 + 1:
            CollectWinner();
            return kDetected;
        case WAIT_OBJECT_0 + 2:
            Advance(silentStep_);
            break;
        case WAIT_OBJECT_0 + 3:
            Advance(failedStep_);
            break;
        case WAIT_TIMEOUT:
            TraceHook(L" in WAIT_TIMEOUT ");
            Cancel();
            return kTimedOut;
        default:
            // A failed wait would fail again at once: give up instead of spinning.
            Cancel();
            return kTimedOut;
        }
        if (GetTickCount() - start >= total)
            return kTimedOut;
    }
}

void ReceiverAutoDetection::Advance(std::int32_t step) {
    progress_ += step;
    if (listener_ == nullptr)
        return;
    listener_->SetProgress(progress_);
    if (listener_->IsCancelled())
        SetEvent(abortEvent_.Get());
}

void ReceiverAutoDetection::CollectWinner() {
    CriticalSectionGuard guard(lock_);
    for (NmeaPortProbe& probe : probes_) {
        if (probe.getState() != NmeaPortProbe::kDetected)
            continue;
        detectedPort_ = probe.getPort();
        detectedBaudRate_ = probe.getBaudRate();
        if (detectedEvent_ != nullptr)
            SetEvent(detectedEvent_->Get());
        if (listener_ != nullptr)
            listener_->SetProgress(100);
        return;
    }
}

void ReceiverAutoDetection::Cancel() {
    {
        CriticalSectionGuard guard(lock_);
        cancelled_ = true;
        for (NmeaPortProbe& probe : probes_) {
            probe.stop();
            probe.Join();
        }
        while (!probes_.empty())
            probes_.pop_back();
    }
    SetEvent(event);
}
