#pragma once
// Walks the links of one crossing and decides, link by link, whether a vehicle of a
// transport mode may use it: direction codes, per-mode access values (list C) and
// directions (list D), mandatory turns (list A), the turn table and prohibited manoeuvres
// over several roads (list B). The unrestricted form visits every link. The iterator keeps
// its own reference to the crossing's record, so moving the crossing on does not disturb it.
//
// Transport modes: 0 applies only the direction test, the turn table and list B; 9 and 12
// ignore directions, turn tables and manoeuvres, may use classes 24, 25 and 28 and not 0
// and 8; 3 may use class 24; list B entries of mode 15 apply to modes 1, 4, 5, 7, 10, 11.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "framework/storage/LittleEndian.h"
#include "navlib/records/CrossingRef.h"
#include "routing/CrossingExtras.h"
#include "routing/RecordRef.h"
#include "routing/detail/RouteRecordFormat.h"

#include <cstdint>

class Crossing;
class PageMemo;
class RoutePageFile;
class PathHistory;
class RoutingGraph;

class LinkIterator {
public:
    static constexpr std::uint8_t kNoEntryLink = 31;

    // Whether a list B manoeuvre of this mode binds an iterator of the given mode.
    static bool ManoeuvreApplies(std::uint32_t entryMode, std::uint32_t mode);

    // The restricted form: forward (links leave the crossing) or backward (links arrive),
    // standing on the first usable link.
    LinkIterator(const Crossing& crossing, bool forward, std::uint8_t entryLink, std::uint32_t mode,
                 PathHistory* history);
    // The unrestricted form: forward from firstLink over every link.
    LinkIterator(const Crossing& crossing, std::uint8_t firstLink, std::uint32_t mode);
    // Both forms reading the crossing's own record in place, without a reference of their
    // own: for an iterator that ends before the crossing moves on.
    struct InPlace {};
    LinkIterator(InPlace, const Crossing& crossing, bool forward, std::uint8_t entryLink,
                 std::uint32_t mode, PathHistory* history);
    LinkIterator(InPlace, const Crossing& crossing, std::uint8_t firstLink, std::uint32_t mode);
    virtual ~LinkIterator() = default;
    LinkIterator(const LinkIterator&) = delete;
    LinkIterator& operator=(const LinkIterator&) = delete;

    // Length in metres: bits 0-14 of the length word times 5.
    std::uint32_t GetLength() const { return (ReadLe16(LinkData() + 4) & 0x7FFF) * 5u; }
    // Index into the cost table: the road class, plus the attribute weights when the section
    // has street attributes.
    std::uint32_t GetCostClass() const {
        std::uint32_t index = GetRoadClass();
        if (streetAttributes_) {
            if (flags_ & (1u << 12)) {
                index += 32;
            }
            const std::uint32_t code = flags_ >> 13;
            if (code >= 1 && code <= 6) {
                index += 32u << code;
            }
        }
        return index;
    }
    std::uint32_t GetLinkId() const;
    std::uint32_t GetDirection() const;
    std::uint32_t GetAttributes() const;
    // To the next valid, usable link whose turn is allowed; the iterator is exhausted past
    // the last link. A link that fails the direction test is passed over like an unusable
    // one: the links after it are still offered.
    void Next() {
        if (plain_) {
            do {
                number_ += forward_ ? 1 : -1;
                ReadFlags();
            } while (InRange() && !PlainAcceptable());
            return;
        }
        do {
            number_ += forward_ ? 1 : -1;
            ReadFlags();
        } while (InRange() && !unrestricted_ && !(IsValid() && Acceptable()));
    }
    CrossingRef GetTargetRef() const {
        if (!InRange()) {
            return CrossingRef::At(RecordPos::None(), section_);
        }
        const std::uint8_t* link = LinkData();
        return CrossingRef::At(RecordPos{ReadLe16(link), ReadLe16(link + 2)}, section_);
    }
    // A link is current, and for modes 0 and 1 it passes the direction test (forward: not
    // code 3; backward: code 2 or 3, or a closed class 24 link).
    bool IsValid() const {
        return InRange() && (unrestricted_ || (mode_ != 0 && mode_ != 1) || PassesDirection());
    }
    std::uint32_t GetReverseLinkNumber() const { return (Flags() >> 3) & 0xF; }
    // The crossing number of the far crossing; -1 when its record cannot be read. One on this
    // record's page is read there, without a lookup, in a file held in memory too.
    std::int32_t GetTargetNumber() const {
        if (file_ != nullptr && InRange()) {
            const std::uint8_t* link = LinkData();
            const std::uint16_t page = ReadLe16(link);
            const std::uint16_t offset = ReadLe16(link + 2);
            std::uint32_t available = 0;
            const std::uint8_t* same =
                record_->SamePageBytes(page, offset, RouteRecordFormat::kHeaderSize, available);
            if (same == nullptr && page == position_.page) {
                same = record_->InMemorySamePageBytes(position_.offset, offset,
                                                      RouteRecordFormat::kHeaderSize, available);
            }
            if (same != nullptr) {
                return RouteRecordFormat::ExpandedRecordSize(same, available) != 0
                           ? static_cast<std::int32_t>(ReadLe32(same) &
                                                       RouteRecordFormat::kNumberMask)
                           : -1;
            }
        }
        return TargetNumberOffPage();
    }
    // Far crossings on other pages are read through the memo from now on.
    void SetMemo(PageMemo* memo) { memo_ = memo; }
    bool IsMergedLink() const;
    std::uint32_t GetAccessValue() const { return extras_ ? AccessValue() : 0; }
    bool StartsManoeuvre() const { return (Flags() & 4) != 0; }
    std::uint32_t GetLinkNumber() const { return static_cast<std::uint32_t>(number_); }
    std::uint8_t GetLinkNumberByte() const { return static_cast<std::uint8_t>(number_); }
    // Road class (bits 7-11 of the flag word); 26 reads as 24.
    std::uint32_t GetRoadClass() const {
        const std::uint32_t roadClass = (flags_ >> 7) & 31;
        return roadClass == 26 ? 24 : roadClass;
    }

    bool IsUsable() const {
        if (mode_ == 0 || unrestricted_) {
            return true;
        }
        if (extras_ || mode_ == 3 || IgnoresRules(mode_)) {
            return IsUsableByRules();
        }
        return UsableByCode();
    }
    // IsUsable without an extra block, for a mode that keeps the rules and is not mode 3:
    // the direction code, the class, and for a backward search a manoeuvre waiting at the
    // far crossing.
    bool UsableByCode() const {
        const std::uint32_t d = Flags() & 3u;
        const std::uint32_t roadClass = GetRoadClass();
        if ((d == 0 || d == 2) && roadClass == kClassFree) {
            return true;
        }
        if (d == 0 || (forward_ && d == 3) || (!forward_ && d == 1)) {
            return false;
        }
        switch (roadClass) {
        case 0:
        case 8:
            return true;
        case kClassFree:
        case 25:
        case 28:
            return false;
        default:
            return forward_ || history_ == nullptr || !StartsManoeuvre() ||
                   !PendingManoeuvreBlocks();
        }
    }
    // Whether the turn from link a to link b of this crossing is allowed for the mode.
    bool IsTurnAllowed(std::uint32_t from, std::uint32_t to) const {
        if (IgnoresRules(mode_)) {
            return true;
        }
        if (from == to) {
            return false;
        }
        // Most crossings have neither a turn table (their header says so) nor an extra block.
        if (!(header_ & RouteRecordFormat::kTurnTable) && (from > 15 || to > 15 || !extras_)) {
            return true;
        }
        return IsTurnAllowedByTables(from, to);
    }

private:
    static constexpr std::uint32_t kClassFree = 24; // closed or one-way, still usable
    static bool IgnoresRules(std::uint32_t mode) { return mode == 9 || mode == 12; }

    void Start();
    // GetTargetNumber of a far crossing on another page.
    std::int32_t TargetNumberOffPage() const;
    // IsUsable with the extra block's rules or a mode's own direction reading.
    bool IsUsableByRules() const;
    // IsTurnAllowed past a turn from a link onto itself, with the turn table or list B.
    bool IsTurnAllowedByTables(std::uint32_t from, std::uint32_t to) const;
    // The steps of the restricted and unrestricted constructors after the record is set.
    void BeginRestricted(const Crossing& crossing);
    void BeginUnrestricted(const Crossing& crossing);
    bool InRange() const {
        // A record that does not fit its page has no links to offer (links_ is 0 then), and a
        // number below 0 reads as one past any link count: one comparison tests all three.
        return static_cast<std::uint32_t>(number_) < links_;
    }
    bool PassesDirection() const {
        const std::uint32_t code = Flags() & 3;
        if (forward_) {
            return code != 3;
        }
        return code == 2 || code == 3 || (code == 0 && GetRoadClass() == kClassFree);
    }
    std::uint32_t AccessValue() const;
    bool Acceptable() const {
        const std::uint32_t link = GetLinkNumber();
        const bool turnAllowed =
            forward_ ? IsTurnAllowed(entryLink_, link) : IsTurnAllowed(link, entryLink_);
        return turnAllowed && IsUsable();
    }
    // IsValid and Acceptable of a restricted iterator with plain_ set, in the same order:
    // without a turn table or an extra block only a turn back onto the entry link is
    // refused.
    bool PlainAcceptable() const {
        return (!directionTest_ || PassesDirection()) && GetLinkNumber() != entryLink_ &&
               (mode_ == 0 || UsableByCode());
    }
    std::uint16_t Flags() const { return flags_; }
    bool MandatoryTurnForbids() const;
    bool PendingManoeuvreBlocks() const;
    bool MatchesHistory(const std::vector<std::uint8_t>& numbers, std::size_t first) const;
    bool MatchesHistory(const std::vector<std::uint16_t>& numbers, std::size_t first) const;
    void RegisterPending(const ManoeuvreEntry& entry, std::uint32_t b) const;

    // Reads of the record's parts: the size, header and link count are worked out once, and
    // the current link's flag word at each step, as every test asks for them.
    void Measure();
    void ReadFlags() { flags_ = InRange() ? ReadLe16(LinkData() + 6) : 0; }
    const std::uint8_t* LinkData() const {
        return record_->Data() + RouteRecordFormat::kHeaderSize +
               static_cast<std::uint32_t>(number_) * RouteRecordFormat::kLinkSize;
    }

    RoutingGraph* graph_;
    RoutePageFile* file_ = nullptr; // the section's page file
    RecordRef own_;                 // the iterator's own reference; empty when it reads in place
    const RecordRef* record_;       // own_, or the crossing's record
    std::uint32_t size_ = 0;        // the record's size; 0 when it does not fit its page
    std::uint32_t links_ = 0;       // its link count; 0 when it does not fit its page
    std::uint32_t header_ = 0;      // its header word; 0 when it does not fit its page
    std::uint16_t flags_ = 0;       // the current link's flag word; 0 out of range
    RecordPos position_;
    std::int32_t number_ = 0;
    std::uint16_t section_;
    std::uint8_t entryLink_ = kNoEntryLink;
    bool unrestricted_ = false;
    // Restricted, with neither turn table nor extra block, in a mode that keeps the rules and
    // is not mode 3: the link tests reduce to PlainAcceptable.
    bool plain_ = false;
    bool directionTest_ = false; // modes 0 and 1 test the direction code in IsValid
    bool streetAttributes_ = false;
    bool forward_ = true;
    std::uint32_t mode_ = 0;
    PathHistory* history_ = nullptr;
    PageMemo* memo_ = nullptr;
    CrossingExtrasPtr extras_;
};

using LinkIteratorPtr = vexo::RefCntPtr<LinkIterator, vexo::MTModel>;
