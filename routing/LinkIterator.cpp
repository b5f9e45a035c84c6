#include "routing/LinkIterator.h"

#include "framework/storage/LittleEndian.h"
#include "routing/Crossing.h"
#include "routing/PageMemo.h"
#include "routing/PathHistory.h"
#include "routing/RoutePageFile.h"
#include "routing/RoutingGraph.h"
#include "routing/detail/RouteRecordFormat.h"

bool LinkIterator::ManoeuvreApplies(std::uint32_t entryMode, std::uint32_t mode) {
    if (entryMode == 0) {
        return true;
    }
    if (entryMode == 15) {
        return mode == 1 || mode == 4 || mode == 5 || mode == 7 || mode == 10 || mode == 11;
    }
    return entryMode == mode;
}

LinkIterator::LinkIterator(const Crossing& crossing, bool forward, std::uint8_t entryLink,
                           std::uint32_t mode, PathHistory* history)
    : graph_(&crossing.Graph()), own_(crossing.Record()), record_(&own_),
      position_(crossing.Position()), section_(crossing.SectionIndex()), entryLink_(entryLink),
      streetAttributes_(crossing.Graph().HasStreetAttributes()), forward_(forward), mode_(mode),
      history_(history) {
    BeginRestricted(crossing);
}

LinkIterator::LinkIterator(InPlace, const Crossing& crossing, bool forward, std::uint8_t entryLink,
                           std::uint32_t mode, PathHistory* history)
    : graph_(&crossing.Graph()), record_(&crossing.Record()), position_(crossing.Position()),
      section_(crossing.SectionIndex()), entryLink_(entryLink),
      streetAttributes_(crossing.Graph().HasStreetAttributes()), forward_(forward), mode_(mode),
      history_(history) {
    BeginRestricted(crossing);
}

LinkIterator::LinkIterator(const Crossing& crossing, std::uint8_t firstLink, std::uint32_t mode)
    : graph_(&crossing.Graph()), own_(crossing.Record()), record_(&own_),
      position_(crossing.Position()), number_(firstLink), section_(crossing.SectionIndex()),
      unrestricted_(true), streetAttributes_(crossing.Graph().HasStreetAttributes()), mode_(mode) {
    BeginUnrestricted(crossing);
}

LinkIterator::LinkIterator(InPlace, const Crossing& crossing, std::uint8_t firstLink,
                           std::uint32_t mode)
    : graph_(&crossing.Graph()), record_(&crossing.Record()), position_(crossing.Position()),
      number_(firstLink), section_(crossing.SectionIndex()), unrestricted_(true),
      streetAttributes_(crossing.Graph().HasStreetAttributes()), mode_(mode) {
    BeginUnrestricted(crossing);
}

void LinkIterator::BeginRestricted(const Crossing& crossing) {
    file_ = graph_->SectionFile(section_);
    Measure();
    if (header_ & RouteRecordFormat::kExtraBlock) {
        extras_ = crossing.GetExtras();
    }
    // A record that does not fit its page counts no links here: the iterator is exhausted
    // either way.
    number_ = forward_ ? 0 : static_cast<std::int32_t>(links_) - 1;
    directionTest_ = mode_ == 0 || mode_ == 1;
    plain_ = !extras_ && !(header_ & RouteRecordFormat::kTurnTable) && !IgnoresRules(mode_) &&
             mode_ != 3;
    ReadFlags();
    Start();
}

void LinkIterator::BeginUnrestricted(const Crossing& crossing) {
    file_ = graph_->SectionFile(section_);
    Measure();
    if (header_ & RouteRecordFormat::kExtraBlock) {
        extras_ = crossing.GetExtras();
    }
    ReadFlags();
}

void LinkIterator::Measure() {
    size_ = RoutePageFile::RecordSize(*record_);
    header_ = size_ != 0 ? ReadLe32(record_->Data()) : 0;
    links_ = RouteRecordFormat::LinkCount(header_);
}

void LinkIterator::Start() {
    if (InRange() && !(plain_ ? PlainAcceptable() : IsValid() && Acceptable())) {
        Next();
    }
}

std::uint32_t LinkIterator::GetLinkId() const {
    if (!InRange()) {
        return 0xFFFFFFFF;
    }
    return ReadLe32(record_->Data() + size_ -
                    (links_ - GetLinkNumber()) * RouteRecordFormat::kLinkIdSize);
}

std::uint32_t LinkIterator::GetAttributes() const {
    const std::uint16_t flags = Flags();
    std::uint32_t bits = (flags >> 10) & 1;
    const std::uint32_t roadClass = GetRoadClass();
    if (roadClass >= 16 && roadClass <= 23) {
        bits |= 2;
    }
    const std::uint32_t code = flags >> 13;
    if (graph_->HasStreetAttributes() && code != 0) {
        bits |= (flags & (1u << 12)) ? 4u : 0u;
        bits |= code == 2 ? 1u << 4 : 0u;
        bits |= code == 3 ? 1u << 6 : 0u;
        bits |= code == 4 ? 1u << 7 : 0u;
        bits |= code == 5 ? 1u << 8 : 0u;
    }
    return bits;
}

std::int32_t LinkIterator::TargetNumberOffPage() const {
    RoutePageFile* file = file_;
    if (file == nullptr) {
        return -1;
    }
    const RecordPos at = GetTargetRef().Position();
    std::uint32_t available = 0;
    if (memo_ != nullptr) {
        const std::uint8_t* bytes = memo_->Bytes(*file, at, available);
        return bytes != nullptr && RouteRecordFormat::ExpandedRecordSize(bytes, available) != 0
                   ? static_cast<std::int32_t>(ReadLe32(bytes) & RouteRecordFormat::kNumberMask)
                   : -1;
    }
    const RecordRef target = file->GetRecord(at);
    return RoutePageFile::RecordSize(target) != 0
               ? static_cast<std::int32_t>(RoutePageFile::RecordNumber(target))
               : -1;
}

bool LinkIterator::IsMergedLink() const {
    const std::uint32_t id = GetLinkId();
    const std::uint32_t start = graph_->OptimizationStart(section_);
    return id != 0xFFFFFFFF && start != 0xFFFFFFFF && id >= start;
}

std::uint32_t LinkIterator::GetDirection() const {
    if (IgnoresRules(mode_)) {
        return 2;
    }
    const std::uint32_t link = GetLinkNumber();
    if (mode_ != 0 && mode_ != 1 && extras_ && !extras_->SlotsD().empty()) {
        std::uint32_t remembered = 0;
        const auto& slots = extras_->SlotsD();
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const std::uint16_t slot = slots[i];
            const bool present = (slot & 0x4000) != 0;
            if ((slot & 0xF) != link) {
                continue;
            }
            const std::uint32_t first = (slot >> 6) & 0xF;
            const std::uint32_t second = (slot >> 10) & 0xF;
            const std::uint32_t value = (slot >> 4) & 3;
            if (present && (first == mode_ || (second != 0 && second == mode_))) {
                return value;
            }
            if ((first == 2 && present) || second == 2) {
                remembered = value;
            }
        }
        // Mode 2 heads the group 2, 3, 4.
        if ((mode_ == 2 || mode_ == 3 || mode_ == 4) && remembered != 0) {
            return remembered;
        }
        return Flags() & 3;
    }
    if (mode_ == 3 && GetRoadClass() == kClassFree) {
        return 2;
    }
    return Flags() & 3;
}

std::uint32_t LinkIterator::AccessValue() const {
    if (mode_ == 0 || IgnoresRules(mode_)) {
        return 0;
    }
    const std::uint32_t link = GetLinkNumber();
    for (const ModeRule& rule : extras_->ListC()) {
        if (rule.present && rule.link == link &&
            (rule.firstMode == 0 || rule.firstMode == mode_ ||
             (rule.secondMode != 0 && rule.secondMode == mode_))) {
            return rule.value;
        }
    }
    return 0;
}

bool LinkIterator::MandatoryTurnForbids() const {
    if (entryLink_ > 15 || !extras_ || extras_->ListA().empty() || IgnoresRules(mode_)) {
        return false;
    }
    const std::uint32_t link = GetLinkNumber();
    bool matched = false;
    for (const ManoeuvreEntry& entry : extras_->ListA()) {
        if (entry.links.size() < 2 ||
            !(entry.mode == 0 || entry.mode == 1 || entry.mode == mode_)) {
            continue;
        }
        const std::uint32_t arriving = forward_ ? entryLink_ : link;
        const std::uint32_t leaving = forward_ ? link : entryLink_;
        if (entry.links[1] == arriving) {
            matched = true;
            if (entry.links[0] == leaving) {
                return false; // the mandatory turn is this one
            }
        }
    }
    return matched;
}

bool LinkIterator::MatchesHistory(const std::vector<std::uint8_t>& numbers,
                                  std::size_t first) const {
    bool all = true;
    for (std::size_t i = first; i < numbers.size(); ++i) {
        if (!history_->IsValid() || history_->Current() != numbers[i]) {
            all = false;
            break;
        }
        history_->StepBack();
    }
    history_->Rewind();
    return all;
}

bool LinkIterator::MatchesHistory(const std::vector<std::uint16_t>& numbers,
                                  std::size_t first) const {
    std::vector<std::uint8_t> narrow(numbers.begin(), numbers.end());
    return MatchesHistory(narrow, first);
}

bool LinkIterator::PendingManoeuvreBlocks() const {
    if (forward_ || history_ == nullptr || !StartsManoeuvre()) {
        return false;
    }
    const RecordPos target = GetTargetRef().Position();
    auto range = history_->Pending().equal_range(PendingKey(target.page, target.offset));
    for (auto it = range.first; it != range.second; ++it) {
        const std::vector<std::uint16_t>& numbers = it->second;
        if (numbers.empty() || numbers[0] != GetLinkNumber()) {
            return false;
        }
        if (MatchesHistory(numbers, 1)) {
            return true;
        }
    }
    return false;
}

bool LinkIterator::IsUsableByRules() const {
    const std::uint32_t d = GetDirection();
    const std::uint32_t roadClass = GetRoadClass();
    if ((d == 0 || d == 2) && roadClass == kClassFree) {
        return true;
    }
    if (d == 0 || (forward_ && d == 3) || (!forward_ && d == 1)) {
        return false;
    }
    if (extras_ && MandatoryTurnForbids()) {
        return false;
    }
    const std::uint32_t access = GetAccessValue();
    if (access == 1 || access == 3) {
        return false;
    }
    switch (roadClass) {
    case 0:
    case 8:
        return !IgnoresRules(mode_);
    case kClassFree:
        return mode_ == 3 || IgnoresRules(mode_);
    case 25:
    case 28:
        return IgnoresRules(mode_);
    default:
        return forward_ || history_ == nullptr || !StartsManoeuvre() || !PendingManoeuvreBlocks();
    }
}

void LinkIterator::RegisterPending(const ManoeuvreEntry& entry, std::uint32_t b) const {
    RoutePageFile* file = graph_->SectionFile(section_);
    if (file == nullptr) {
        return;
    }
    std::vector<std::uint16_t> sequence{static_cast<std::uint16_t>(b)};
    RecordRef at = *record_;
    RecordPos reached = position_;
    const std::size_t k = entry.links.size();
    for (std::size_t j = 1; j < k; ++j) {
        const std::uint32_t link = entry.links[j];
        if (link >= RoutePageFile::LinkCount(at)) {
            return; // a link number this crossing does not have
        }
        const std::uint16_t flags = RoutePageFile::LinkFlags(at, link);
        sequence.insert(sequence.begin(), j + 1 < k ? static_cast<std::uint16_t>((flags >> 3) & 0xF)
                                                    : static_cast<std::uint16_t>(link));
        reached = RoutePageFile::LinkTarget(at, link);
        at = file->GetRecord(reached);
        if (j + 1 < k && RoutePageFile::RecordSize(at) == 0) {
            return;
        }
    }
    history_->Pending().emplace(PendingKey(reached.page, reached.offset), std::move(sequence));
}

bool LinkIterator::IsTurnAllowedByTables(std::uint32_t from, std::uint32_t to) const {
    if ((header_ & RouteRecordFormat::kTurnTable) &&
        Crossing::IsTurnProhibited(*record_, from, to)) {
        return false;
    }
    if (from > 15 || to > 15 || !extras_) {
        return true;
    }
    for (const ManoeuvreEntry& entry : extras_->ListB()) {
        if (entry.links.size() < 2 || entry.links[0] != to || entry.links[1] != from ||
            !ManoeuvreApplies(entry.mode, mode_)) {
            continue;
        }
        if (entry.links.size() == 2) {
            return false;
        }
        if (history_ == nullptr) {
            continue;
        }
        if (forward_) {
            if (MatchesHistory(entry.links, 1)) {
                return false;
            }
        } else {
            RegisterPending(entry, to);
        }
    }
    return true;
}
