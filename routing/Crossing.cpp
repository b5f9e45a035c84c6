/*
 * Reads the parts of a crossing record in place, at offsets computed from the header word: links
 * follow the header, then the optional turn table, then the optional extra block, while the border
 * twin is found from the record's end. Moving replaces or repositions the cursor, and the
 * accessors read through whatever record it then holds. The cursor must therefore never be null,
 * and a failed move leaves one without a record.
 */
#include "routing/Crossing.h"

#include <typeinfo>

#include "framework/storage/LittleEndian.h"
#include "routing/AreaRecordIterator.h"
#include "routing/LinkIterator.h"
#include "routing/RoutePageFile.h"
#include "routing/RoutingGraph.h"
#include "routing/detail/RouteRecordFormat.h"

using namespace RouteRecordFormat;

namespace {

// A cursor over one record file, not one of the derived cursors that move otherwise.
bool IsPlainCursor(const CrossingCursor& cursor) {
    // Compares the exact dynamic type; a dynamic_cast would also accept derived cursors such as
    // the area iterator.
    return typeid(cursor) == typeid(CrossingCursor);
}

} // namespace

// plain_ is declared after cursor_, so it is initialised from the member once the parameter has
// been moved from. The graph is held by plain pointer and must outlive the crossing.
Crossing::Crossing(RoutingGraph& graph, std::uint16_t section,
                   std::unique_ptr<CrossingCursor> cursor)
    : graph_(&graph), section_(section), cursor_(std::move(cursor)),
      plain_(cursor_ && IsPlainCursor(*cursor_)) {}

std::uint32_t Crossing::GetLinkCount() const {
    return LinkCount(Header());
}

std::int32_t Crossing::GetNumber() const {
    const std::uint32_t header = IsValid() ? Header() : 0;
    return header != 0 ? static_cast<std::int32_t>(header & kNumberMask) : -1;
}

std::uint32_t Crossing::TurnTableOffset() const {
    return HasTurnTable() ? kHeaderSize + GetLinkCount() * kLinkSize : 0;
}

std::uint32_t Crossing::ExtraBlockOffset() const {
    const std::uint32_t header = Header();
    if (!(header & kExtraBlock)) {
        return 0;
    }
    std::uint32_t at = kHeaderSize + LinkCount(header) * kLinkSize;
    if (header & kTurnTable) {
        // The table's first byte is its entry count, from which its size follows.
        at += TurnTableSize(Record().Data()[at]);
    }
    return at;
}

RecordPos Crossing::GetBorderTwin() const {
    const std::uint32_t header = Header();
    if (!(header & kBorderTwin)) {
        return RecordPos::None();
    }
    // The twin position sits just before the link ids.
    const std::uint32_t size = RoutePageFile::RecordSize(Record());
    const std::uint8_t* p = Record().Data() + size - GetLinkCount() * kLinkIdSize - 4;
    return RecordPos{ReadLe16(p), ReadLe16(p + 2)};
}

bool Crossing::IsTurnProhibited(std::uint32_t from, std::uint32_t to) const {
    return IsValid() && IsTurnProhibited(Record(), from, to);
}

// The size check rejects a record that does not fit its page before the table is read.
bool Crossing::IsTurnProhibited(const RecordRef& record, std::uint32_t from, std::uint32_t to) {
    if (from == to) {
        return true;
    }
    // Most crossings have no turn table: that answer needs no record size.
    if (from >= 15 || to >= 15 || !record || record.Available() < kHeaderSize ||
        !(ReadLe32(record.Data()) & kTurnTable) || RoutePageFile::RecordSize(record) == 0) {
        return false;
    }
    const std::uint32_t header = ReadLe32(record.Data());
    const std::uint8_t* table = record.Data() + kHeaderSize + LinkCount(header) * kLinkSize;
    const std::uint32_t count = table[0];
    for (std::uint32_t i = 0; i < count; ++i) {
        // Entries stand in groups of four bytes whose first byte is skipped: entries 0, 1, 2, 3
        // are at bytes 1, 2, 3, 5. The low half is the arriving link, the high half the leaving
        // one, so 0x52 prohibits 2 to 5.
        const std::uint8_t entry = table[4 * (i / 3) + 1 + i % 3];
        if ((entry & 0xF) == from && (entry >> 4) == to) {
            return true;
        }
    }
    return false;
}

CrossingExtrasPtr Crossing::GetExtras() const {
    const std::uint32_t at = ExtraBlockOffset();
    if (at == 0) {
        return CrossingExtrasPtr();
    }
    const std::uint32_t size = RoutePageFile::RecordSize(Record());
    return CrossingExtrasPtr(new CrossingExtras(Record().Data() + at, size - at));
}

std::uint32_t Crossing::GetSeparatedValue() const {
    return IsValid() ? Section().SepEntryWord(Record()) : 0xFFFFFFFF;
}

GeoPointF Crossing::GetCoordinates() const {
    return IsValid() ? CrossingPosition(Section(), Record(), Position()) : NoPosition();
}

void Crossing::Next() {
    cursor_->Next();
}

bool Crossing::MoveTo(const CrossingRef& ref) {
    return MoveTo(ref, nullptr);
}

bool Crossing::MoveTo(const CrossingRef& ref, PageMemo& memo) {
    return MoveTo(ref, &memo);
}

bool Crossing::MoveTo(const CrossingRef& ref, PageMemo* memo) {
    RoutePageFile* file = graph_->SectionFile(ref.section);
    if (file == nullptr) {
        // Stays on the present file and leaves section_ unchanged, so Section and GetRef remain
        // usable after the failure.
        cursor_ = std::make_unique<CrossingCursor>(Section(), RecordPos::None());
        plain_ = true;
        return false;
    }
    // A plain cursor moves in place: a crossing moves once per expanded crossing.
    if (plain_) {
        cursor_->Reposition(*file, ref.Position(), memo);
    } else {
        // Replacing a derived cursor ends its walk: from here on Next steps in plain file order.
        cursor_ = std::make_unique<CrossingCursor>(*file, ref.Position());
        plain_ = true;
    }
    section_ = ref.section;
    return IsValid();
}

bool Crossing::MoveTo(const Crossing& other) {
    // CopyFrom takes over only the base cursor's fields, which would leave an area iterator's own
    // walk state behind. Across graphs the page file differs, so the reference is looked up in
    // this crossing's graph.
    if (graph_ != other.graph_ || !plain_ || !other.plain_) {
        return MoveTo(other.GetRef());
    }
    cursor_->CopyFrom(*other.cursor_);
    section_ = other.section_;
    return IsValid();
}

bool Crossing::MoveToTarget(const LinkIterator& links) {
    return MoveTo(links.GetTargetRef());
}
