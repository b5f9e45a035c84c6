// Feeds the bytes of a receiver log to the built-in candidate formats in 32-byte chunks,
// as a replay file is detected, then reads the rest with the winner through a receiver
// channel into fixes and writes each fix back as sentences.
#include "positioning/ParserCandidateSet.h"
#include "positioning/ReceiverChannel.h"
#include "positioning/detail/FormatPool.h"

#include <algorithm>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ParserCandidateSet candidates;
    candidates.CreateBuiltInCandidates();
    std::size_t offset = 0;
    bool won = false;
    while (offset < size && !won) {
        const std::size_t n = std::min<std::size_t>(32, size - offset);
        won = candidates.Feed(data + offset, n);
        offset += n;
    }
    ReceiverChannel channel;
    SentenceFormatPtr winner;
    if (candidates.GetWinner(winner) == 0)
        channel.SetFormat(winner);
    FormatPool::Release(winner);
    while (offset < size) {
        const std::size_t n = std::min<std::size_t>(32, size - offset);
        channel.Feed(data + offset, n);
        offset += n;
        if (channel.HasCompleteSet()) {
            GPSFix fix;
            channel.ReadFix(fix);
            channel.ResetCounters();
            std::wstring sentences;
            channel.WriteFix(fix, sentences);
        }
    }
    return 0;
}
