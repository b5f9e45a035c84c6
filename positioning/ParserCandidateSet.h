#pragma once
// Candidate sentence formats fed the same receiver bytes until one recognises complete
// sets: two hits win, or one for a candidate marked "Preferable"; ties go to the first
// in list order. The candidates are the receiver types listed in [Default GPS] as GPS1,
// GPS2, ... of the configuration file, or the three built-in NMEA sets when it lists
// none. One thread at a time.

#include "positioning/ParserCandidate.h"

#include <cstddef>
#include <string>
#include <vector>

class ParserCandidateSet {
public:
    static constexpr int kNoWinner = -1;

    ParserCandidateSet() = default;
    virtual ~ParserCandidateSet();
    ParserCandidateSet(const ParserCandidateSet&) = delete;
    ParserCandidateSet& operator=(const ParserCandidateSet&) = delete;

    // Feeds every candidate; answers whether a winner exists.
    virtual bool Feed(const void* bytes, std::size_t count);
    virtual void Reserved() {}
    // "GGA,VTG_K", "GGA,VTG_M" and "RMC_TU,GGA_TU" from the built-in table.
    virtual void CreateBuiltInCandidates();
    virtual void LoadCandidates(const std::wstring& configPath);
    // 0 with the winner's format shared into out; kNoWinner without a winner.
    virtual int GetWinner(SentenceFormatPtr& out);

    const std::vector<ParserCandidate>& Candidates() const { return candidates_; }
    int WinnerIndex() const { return winner_; }

private:
    void Add(const SentenceFormatPtr& format, bool preferable);

    std::vector<ParserCandidate> candidates_;
    int winner_ = kNoWinner;
};
