#include "positioning/ParserCandidateSet.h"

#include "framework/config/ProfileFunctions.h"
#include "framework/core/CriticalSectionGuard.h"
#include "positioning/BuiltInFormatTable.h"
#include "positioning/detail/FormatPool.h"

namespace {
constexpr wchar_t kDefaultSection[] = L"Default GPS";
// A configuration lists its receiver types as GPS1, GPS2, ...; more than this many is
// not a configuration anybody wrote.
constexpr int kMaxConfiguredTypes = 64;
} // namespace

ParserCandidateSet::~ParserCandidateSet() {
    CriticalSectionGuard guard(FormatPool::Lock());
    candidates_.clear();
}

void ParserCandidateSet::Add(const SentenceFormatPtr& format, bool preferable) {
    CriticalSectionGuard guard(FormatPool::Lock());
    ParserCandidate candidate;
    candidate.format = format;
    candidate.preferable = preferable ? 1 : 0;
    candidates_.push_back(candidate);
}

void ParserCandidateSet::CreateBuiltInCandidates() {
    const auto& table = BuiltInFormatTable();
    const std::vector<std::vector<std::wstring>> sets = {
        {L"GGA", L"VTG_K"}, {L"GGA", L"VTG_M"}, {L"RMC_TU", L"GGA_TU"}};
    for (const auto& names : sets) {
        SentenceFormatPtr format = FormatPool::Create();
        if (format) {
            format->LoadFromTable(table, names);
            Add(format, false);
        }
        FormatPool::Release(format);
    }
}

void ParserCandidateSet::LoadCandidates(const std::wstring& configPath) {
    if (configPath.empty()) {
        CreateBuiltInCandidates();
        return;
    }
    int listed = 0;
    for (int n = 1; n <= kMaxConfiguredTypes; ++n) {
        std::wstring type;
        GetIniString(type, kDefaultSection, (L"GPS" + std::to_wstring(n)).c_str(), configPath, L"");
        if (type.empty())
            break;
        ++listed;
        SentenceFormatPtr format = FormatPool::Create();
        if (format) {
            format->LoadFromProfile(configPath, type);
            Add(format, GetIniInt(type.c_str(), L"Preferable", configPath, 0) != 0);
        }
        FormatPool::Release(format);
    }
    if (listed == 0)
        CreateBuiltInCandidates();
}

bool ParserCandidateSet::Feed(const void* bytes, std::size_t count) {
    for (ParserCandidate& candidate : candidates_) {
        if (!candidate.format)
            continue;
        candidate.format->Feed(bytes, count);
        if (candidate.format->HasCompleteSet()) {
            ++candidate.hits;
            candidate.format->ResetSequence();
        }
    }
    if (winner_ == kNoWinner) {
        for (std::size_t i = 0; i < candidates_.size(); ++i) {
            const ParserCandidate& c = candidates_[i];
            if ((c.hits == 1 && c.preferable != 0) || c.hits >= 2) {
                winner_ = static_cast<int>(i);
                break;
            }
        }
    }
    return winner_ != kNoWinner;
}

int ParserCandidateSet::GetWinner(SentenceFormatPtr& out) {
    if (winner_ == kNoWinner || !candidates_[static_cast<std::size_t>(winner_)].format)
        return kNoWinner;
    FormatPool::Assign(out, candidates_[static_cast<std::size_t>(winner_)].format);
    return 0;
}
