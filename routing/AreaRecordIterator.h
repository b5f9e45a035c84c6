#pragma once
// The crossing records of one page file that lie in a rectangle (geometric mode) or that
// carry a road (id mode), found through the file's cell tree: only the cells whose halves
// overlap the query are walked. Without a tree the whole file is one cell.

#include "framework/geo/GeoPointF.h"
#include "framework/geo/GeoRect.h"
#include "framework/geo/GeoRectF.h"
#include "routing/CrossingCursor.h"
#include "routing/RoutePageFile.h"

#include <cstdint>
#include <vector>

// One cell of a query: its first page and its rectangle.
struct PageCell {
    std::uint16_t startPage = 0;
    GeoRectF rect{0, 0, 0, 0};
};

class AreaRecordIterator : public CrossingCursor {
public:
    // Searched link ids: kGeometric walks by position, kAnyRecord takes every record of the
    // cells, any other value takes the records with a link of that id.
    static constexpr std::uint32_t kGeometric = 0xFFFFFFFF;
    static constexpr std::uint32_t kAnyRecord = 0xFFFFFFFE;

    // Stands on the first matching record (none when there is none).
    AreaRecordIterator(const GeoRectF& query, RoutePageFile& file, RecordPos start,
                       std::uint32_t searchedLinkId, bool widen);

    // The next matching record, or none.
    const RecordRef& Next() override;

    // The cells of the query over the file's tree, in file order (tests and diagnostics).
    const std::vector<PageCell>& Cells() const { return cells_; }
    // Records looked at in the current cell.
    std::uint32_t Examined() const { return examined_; }
    // The position of the current record as the walk read it (geometric mode), or else as
    // CrossingPosition reads it.
    GeoPointF CurrentPosition();

private:
    void Start();
    void CollectCells();
    // Stands on the first record of the current cell; false when it has none.
    bool EnterCell();
    // Moves to the next cell holding a record; false when none is left.
    bool NextCell();

    std::uint32_t searchedLinkId_;
    bool widen_;
    std::vector<PageCell> cells_;
    std::size_t cell_ = 0;
    GeoRectF query_;
    GeoRect queryMicro_{0, 0, 0, 0};
    std::uint32_t examined_ = 0;
    RecordPos cellEnd_ = RecordPos::None();
    GeoRectF cellRect_{0, 0, 0, 0};
    GeoRect cellMicro_{0, 0, 0, 0};
    bool inside_ = false;
    // The walk reads the ".sep" entries of its records in file order: their page stays held.
    RoutePageFile::SepHold sepHold_;
    GeoPointF knownPosition_{0.0f, 0.0f}; // the position of the record at knownAt_
    RecordPos knownAt_ = RecordPos::None();
    const RoutePageFile* knownIn_ = nullptr;
    // The position of the current record, kept for CurrentPosition.
    GeoPointF ReadPosition();
};

// The point that stands for "no position": FLT_MAX twice.
GeoPointF NoPosition();

// The record nearest to point within radius metres (any distance for kAnyRecord), among
// those the area iterator finds with the searched link id; point becomes the record's
// position. None, point unchanged, when there is no such record. A record carrying a
// searched road at exactly the point is taken at once.
RecordPos FindNearestRecord(RoutePageFile& file, GeoPointF& point, std::int32_t radius,
                            std::uint32_t searchedLinkId);

// The position of the record at position: its ".sep" entry, else the end its roads share
// (through the file's map link adapter); NoPosition when neither can be had, (-1, -1) when
// a road has fewer than two points.
GeoPointF CrossingPosition(RoutePageFile& file, const RecordRef& record, RecordPos position);
// The same, with the ".sep" page of a walk held between its lookups.
GeoPointF CrossingPosition(RoutePageFile& file, const RecordRef& record, RecordPos position,
                           RoutePageFile::SepHold& hold);
