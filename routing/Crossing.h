#pragma once
// A crossing of the routing graph: a cursor on its record in its section, with the record's
// parts read in place. Every operation gives an empty answer (false, 0, -1, none) while the
// crossing has no record. Handed out as CrossingPtr, counted with interlocked counts.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "framework/geo/GeoPointF.h"
#include "framework/storage/LittleEndian.h"
#include "navlib/records/CrossingRef.h"
#include "routing/CrossingCursor.h"
#include "routing/CrossingExtras.h"
#include "routing/detail/RouteRecordFormat.h"

#include <cstdint>
#include <memory>

class LinkIterator;
class PageMemo;
class RoutingGraph;
class RoutePageFile;

class Crossing {
public:
    // The cursor may be an area iterator, which Next then walks.
    Crossing(RoutingGraph& graph, std::uint16_t section, std::unique_ptr<CrossingCursor> cursor);
    virtual ~Crossing() = default;
    Crossing(const Crossing&) = delete;
    Crossing& operator=(const Crossing&) = delete;

    bool HasTurnTable() const { return (Header() & RouteRecordFormat::kTurnTable) != 0; }
    // The third word of the crossing's ".sep" entry; 0xFFFFFFFF without one.
    std::uint32_t GetSeparatedValue() const;
    GeoPointF GetCoordinates() const;
    // Stands on the crossing at ref, in its own section or another one; false when the
    // position holds no record there.
    bool MoveTo(const CrossingRef& ref);
    // The same, reading a record on another page through the memo.
    bool MoveTo(const CrossingRef& ref, PageMemo& memo);
    // Stands on the other crossing's record, without reading it again.
    bool MoveTo(const Crossing& other);
    // Stands on the far crossing of the iterator's current link.
    bool MoveToTarget(const LinkIterator& links);
    CrossingRef GetRef() const { return CrossingRef::At(cursor_->Position(), section_); }
    // The 24-bit crossing number; -1 without a record.
    std::int32_t GetNumber() const;
    void Next();
    bool IsValid() const { return static_cast<bool>(cursor_->Record()); }
    // Turning back onto the arriving road (from = to) is always prohibited; otherwise the
    // turn table decides, for link numbers below 15.
    bool IsTurnProhibited(std::uint32_t from, std::uint32_t to) const;
    // The same test on a record.
    static bool IsTurnProhibited(const RecordRef& record, std::uint32_t from, std::uint32_t to);
    // Null without an extra block.
    CrossingExtrasPtr GetExtras() const;
    std::uint32_t GetLinkCount() const;
    bool HasExtras() const { return (Header() & RouteRecordFormat::kExtraBlock) != 0; }
    bool HasLinks() const { return GetLinkCount() != 0; }
    // The position of the same crossing in the next section; none without the border flag.
    RecordPos GetBorderTwin() const;

    std::uint16_t SectionIndex() const { return section_; }
    RoutePageFile& Section() const { return cursor_->PageFile(); }
    const RecordRef& Record() const { return cursor_->Record(); }
    RecordPos Position() const { return cursor_->Position(); }
    RoutingGraph& Graph() const { return *graph_; }

private:
    bool MoveTo(const CrossingRef& ref, PageMemo* memo);
    // The record's header word; 0 without a record that fits its page.
    std::uint32_t Header() const {
        const RecordRef& r = Record();
        return r.Size() != 0 ? ReadLe32(r.Data()) : 0;
    }
    // Offsets of the record's parts; 0 when the part is absent or does not fit the record.
    std::uint32_t TurnTableOffset() const;
    std::uint32_t ExtraBlockOffset() const;

    RoutingGraph* graph_;
    std::uint16_t section_;
    std::unique_ptr<CrossingCursor> cursor_;
    bool plain_; // the cursor is a plain one over one record file, which moves in place
};

using CrossingPtr = vexo::RefCntPtr<Crossing, vexo::MTModel>;
