#pragma once
// A receiver source's sentence format behind a lock: received bytes go in, complete sets
// of input sentences come out as fixes (and fixes go back into sentences), with the
// pacing rate of replayed data and an optional raw log of the received bytes. The only
// place where the named fields of a format meet the fields of a fix.
//
// Locks: rate, log and format each have their own; the rate lock may be held while the
// format lock is taken, never the other way round.

#include "framework/core/CountedCriticalSection.h"
#include "navlib/records/GPSFix.h"
#include "platform/crt/WideFile.h"
#include "positioning/SentenceFormat.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

class ReceiverChannel {
public:
    ReceiverChannel();
    virtual ~ReceiverChannel();
    ReceiverChannel(const ReceiverChannel&) = delete;
    ReceiverChannel& operator=(const ReceiverChannel&) = delete;

    // Loads the receiver type's section into the current format and paces it at one
    // complete set per second.
    void LoadFormat(const std::wstring& iniPath, const std::wstring& typeName);
    // Replaces the format (a detected one) and paces it at one set per second.
    void SetFormat(const SentenceFormatPtr& format);
    void ResetCounters();
    void Feed(const void* bytes, std::size_t count);
    bool HasCompleteSet();
    // Under the format lock: the receiver's fix worker builds sentences for its match log
    // while the source's thread feeds the format.
    bool BuildInputSentence(std::int32_t inputIndex, std::wstring& out);
    std::int32_t InputCount();

    // Sentences per second; 0 is unpaced.
    void SetRate(float rate);
    float GetRate();
    // Milliseconds one complete set takes at the rate (0 when unpaced or without inputs).
    std::uint32_t FixInterval();
    // Milliseconds at which the sentences seen so far are due (0 when unpaced).
    std::uint32_t PacedElapsed();

    void ReadFix(GPSFix& fix);
    // Sets the field texts from the fix and appends every input sentence, framed, to out
    // (nothing for a decimal-degrees format; only the basic fields and no sentences with
    // basic fields only).
    void WriteFix(const GPSFix& fix, std::wstring& out);

    void OpenRawLog(const std::wstring& path);
    void CloseRawLog();
    void WriteRawLog(const void* bytes, std::size_t count);

    // The source may switch it while its reader thread reads fixes.
    void SetBasicFieldsOnly(bool basic) { basicFieldsOnly_ = basic ? 1 : 0; }
    bool BasicFieldsOnly() const { return basicFieldsOnly_ != 0; }
    // A new reference to the current format.
    SentenceFormatPtr Format();

private:
    void SetRateLocked(float rate);

    CountedCriticalSection rateLock_;
    float rate_ = 1.0f;
    CountedCriticalSection logLock_;
    WFILE* rawLog_ = nullptr;
    CountedCriticalSection formatLock_;
    SentenceFormatPtr format_;
    std::uint32_t fixInterval_ = 0;
    std::atomic<std::uint8_t> basicFieldsOnly_{0};
};
