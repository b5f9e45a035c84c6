#include "routing/AreaRecordIterator.h"

#include "framework/geo/GeoMath.h"
#include "navlib/geometry/CoordinateConversions.h"
#include "routing/RoutePageFile.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace {

bool Contains(const GeoRect& r, const GeoPoint& p) {
    return p.x >= r.x0 && p.x <= r.x1 && p.y >= r.y0 && p.y <= r.y1;
}

bool Contains(const GeoRectF& r, const GeoPointF& p) {
    return p.x >= r.x0 && p.x <= r.x1 && p.y >= r.y0 && p.y <= r.y1;
}

bool CarriesLink(const RecordRef& record, std::uint32_t linkId) {
    const std::uint32_t links = RoutePageFile::LinkCount(record);
    for (std::uint32_t i = 0; i < links; ++i) {
        if (RoutePageFile::LinkWord(record, i) == linkId) {
            return true;
        }
    }
    return false;
}

} // namespace

GeoPointF NoPosition() {
    return GeoPointF{FLT_MAX, FLT_MAX};
}

AreaRecordIterator::AreaRecordIterator(const GeoRectF& query, RoutePageFile& file, RecordPos start,
                                       std::uint32_t searchedLinkId, bool widen)
    : CrossingCursor(file, RecordPos::None()), searchedLinkId_(searchedLinkId), widen_(widen),
      query_(query) {
    queryMicro_ = DegreesToMicroDegreesRect(query);
    MoveTo(start);
    Start();
}

void AreaRecordIterator::CollectCells() {
    const PageIndexTree* tree = file_->IndexTree();
    struct Item {
        std::uint32_t word;
        GeoRectF rect;
        bool splitOnX; // the axis on which an inner child splits its own children
    };
    std::vector<Item> stack;
    // The second child is handled before the first; each leaf is put at the head of the
    // list, so the list ends up in file order (first children first).
    auto pushChildren = [&stack](const PageIndexTree::Node& node, const GeoRectF& r,
                                 bool splitOnX) {
        GeoRectF first = r;
        GeoRectF second = r;
        if (splitOnX) {
            const float m = (r.x0 + r.x1) * 0.5f;
            first.x1 = m;
            second.x0 = m;
        } else {
            const float m = (r.y0 + r.y1) * 0.5f;
            first.y1 = m;
            second.y0 = m;
        }
        stack.push_back(Item{node.first, first, !splitOnX});
        stack.push_back(Item{node.second, second, !splitOnX});
    };
    pushChildren(tree->Root(), file_->Bounds(), true);
    std::vector<PageCell> visited;
    while (!stack.empty()) {
        const Item item = stack.back();
        stack.pop_back();
        if (!DegreesToMicroDegreesRect(item.rect).Overlaps(queryMicro_)) {
            continue;
        }
        if (PageIndexTree::IsLeaf(item.word)) {
            const std::uint16_t page = PageIndexTree::LeafPage(item.word);
            if (visited.empty() || visited.back().startPage != page) {
                visited.push_back(PageCell{page, item.rect});
            }
        } else if (const PageIndexTree::Node* node =
                       tree->NodeAt(PageIndexTree::InnerIndex(item.word))) {
            pushChildren(*node, item.rect, item.splitOnX);
        }
    }
    cells_.assign(visited.rbegin(), visited.rend());
}

void AreaRecordIterator::Start() {
    inside_ = false;
    cells_.clear();
    cell_ = 0;
    const RecordPos end = file_->EndPosition();
    if (end.page == 0 && end.offset == 0) {
        record_ = RecordRef();
        return;
    }
    examined_ = 0;
    const PageIndexTree* tree = file_->IndexTree();
    if (tree != nullptr && !tree->IsEmpty()) {
        CollectCells();
    } else {
        cells_.push_back(PageCell{0, file_->Bounds()});
    }
    if (cells_.empty() || !EnterCell()) {
        record_ = RecordRef();
        return;
    }
    // The first record is judged by the rule of the mode: by its position, or by its links.
    if (searchedLinkId_ == kGeometric) {
        if (Contains(query_, ReadPosition())) {
            return;
        }
    } else if (searchedLinkId_ == kAnyRecord || CarriesLink(record_, searchedLinkId_)) {
        ++examined_;
        return;
    }
    Next();
}

bool AreaRecordIterator::EnterCell() {
    while (cell_ < cells_.size()) {
        const PageCell& cell = cells_[cell_];
        MoveTo(RecordPos{cell.startPage, 0});
        cellEnd_ = cell_ + 1 < cells_.size() ? RecordPos{cells_[cell_ + 1].startPage, 0}
                                             : file_->EndPosition();
        cellRect_ = cell.rect;
        cellMicro_ = DegreesToMicroDegreesRect(cell.rect);
        inside_ = false;
        examined_ = 0;
        if (record_) {
            return true;
        }
        // A cell whose first page holds no record: the next cell.
        ++cell_;
    }
    return false;
}

bool AreaRecordIterator::NextCell() {
    ++cell_;
    if (!EnterCell()) {
        record_ = RecordRef();
        return false;
    }
    return true;
}

const RecordRef& AreaRecordIterator::Next() {
    if (cell_ >= cells_.size()) {
        record_ = RecordRef();
        return record_;
    }
    Advance();
    while (true) {
        bool leaveCell = !record_ || !position_.IsBefore(cellEnd_);
        if (!leaveCell) {
            ++examined_;
            const std::uint16_t startPage = cells_[cell_].startPage;
            if (searchedLinkId_ != kGeometric) {
                const std::uint32_t pageLimit = startPage + (widen_ ? 2u : 1u);
                if (!inside_ && position_.page > pageLimit) {
                    leaveCell = true;
                } else if (searchedLinkId_ == kAnyRecord || CarriesLink(record_, searchedLinkId_)) {
                    return record_;
                }
            } else {
                const GeoPoint p = DegreesToMicroDegrees(ReadPosition());
                if (!inside_) {
                    // The first record inside the cell starts it; until then the cell's
                    // records are looked for on its first page only.
                    if (Contains(cellMicro_, p)) {
                        inside_ = true;
                    } else if (position_.page > startPage) {
                        leaveCell = true;
                    }
                }
                if (!leaveCell) {
                    if (Contains(queryMicro_, p)) {
                        return record_;
                    }
                    if (inside_ && !Contains(cellMicro_, p)) {
                        leaveCell = true;
                    }
                }
            }
        }
        if (leaveCell) {
            if (!NextCell()) {
                return record_;
            }
            continue; // the cell's first record, not advanced past
        }
        Advance();
    }
}

GeoPointF AreaRecordIterator::ReadPosition() {
    knownPosition_ = CrossingPosition(*file_, record_, position_, sepHold_);
    knownAt_ = position_;
    knownIn_ = file_;
    return knownPosition_;
}

GeoPointF AreaRecordIterator::CurrentPosition() {
    if (record_ && knownIn_ == file_ && knownAt_ == position_) {
        return knownPosition_;
    }
    return ReadPosition();
}

RecordPos FindNearestRecord(RoutePageFile& file, GeoPointF& point, std::int32_t radius,
                            std::uint32_t searchedLinkId) {
    GeoRectF rect{0, 0, 0, 0};
    GeoRectAroundPoint(rect, point, radius);
    RecordPos best = RecordPos::None();
    GeoPointF bestPoint{-1.0f, -1.0f};
    std::int64_t bestDistance =
        searchedLinkId == AreaRecordIterator::kAnyRecord ? 0x7FFFFFFF : radius;
    const bool specific = searchedLinkId != AreaRecordIterator::kGeometric &&
                          searchedLinkId != AreaRecordIterator::kAnyRecord;
    AreaRecordIterator it(rect, file, RecordPos{0, 0}, searchedLinkId, file.ReducedTree());
    for (const RecordRef* record = &it.Record(); *record; record = &it.Next()) {
        const GeoPointF p = it.CurrentPosition();
        if (specific) {
            if (!CarriesLink(*record, searchedLinkId)) {
                continue;
            }
            if (p.x == point.x && p.y == point.y) {
                return it.Position();
            }
        }
        // Whole metres, compared as doubles: a crossing without a position (NoPosition, or
        // coordinates that are not numbers) is never the nearest.
        const double d = std::floor(FlatDistance(point, p.x, p.y));
        if (d < static_cast<double>(bestDistance)) {
            best = it.Position();
            bestPoint = p;
            bestDistance = static_cast<std::int64_t>(d);
        }
    }
    if (!best.IsNone()) {
        point = bestPoint;
    }
    return best;
}

namespace {

using Points = std::vector<GeoPointF>;

bool SamePoint(const GeoPointF& a, const GeoPointF& b) {
    return a.x == b.x && a.y == b.y;
}

// Two roads are ambiguous when they join the same two distinct end points.
bool Ambiguous(const Points& p, const Points& q) {
    if (p.empty() || q.empty() || SamePoint(p.front(), p.back())) {
        return false;
    }
    return (SamePoint(q.front(), p.front()) && SamePoint(q.back(), p.back())) ||
           (SamePoint(q.front(), p.back()) && SamePoint(q.back(), p.front()));
}

bool RoadOf(const MapLinkAdapter& adapter, const RecordRef& record, std::uint32_t link,
            Points& points) {
    const std::int32_t object = adapter.MapObjectIdForLink(RoutePageFile::LinkWord(record, link));
    return object != -1 && adapter.GetObjectGeometry(object, points);
}

GeoPointF PositionOf(RoutePageFile& file, const RecordRef& record, RecordPos position,
                     RoutePageFile::SepHold* hold) {
    if (!record) {
        return NoPosition();
    }
    // The ".sep" holds crossings by their record number; a single lookup pins no page.
    SepEntry entry;
    const std::uint32_t number = RoutePageFile::RecordNumber(record);
    if (file.IsSeparated() && !position.IsNone() &&
        (hold != nullptr ? file.GetSepEntry(number, entry, *hold)
                         : file.GetSepEntry(number, entry))) {
        return GeoPointF{entry.x, entry.y};
    }
    const MapLinkAdapterPtr& adapter = file.LinkAdapter();
    if (!adapter || !adapter->IsAvailable()) {
        return NoPosition();
    }
    const std::uint32_t links = RoutePageFile::LinkCount(record);
    Points p;
    const bool haveP = RoadOf(*adapter, record, 0, p);
    // Without a second road a dead end takes the first point of its only road.
    auto withoutSecondRoad = [&]() {
        if (links > 1 || p.empty()) {
            return NoPosition();
        }
        return p.front();
    };
    if (!haveP) {
        return withoutSecondRoad();
    }
    const RecordPos firstTarget = RoutePageFile::LinkTarget(record, 0);
    // Candidates for the second road: the further roads of this crossing that lead elsewhere,
    // then the roads of the neighbour at the end of road 0.
    Points q;
    bool haveQ = false;
    bool farCrossing = false;
    Points candidate;
    // The first candidate is kept unless a later one is not ambiguous with road 0.
    auto consider = [&](const RecordRef& from, std::uint32_t link, bool far) {
        if (!RoadOf(*adapter, from, link, candidate)) {
            return false;
        }
        const bool ambiguous = Ambiguous(p, candidate);
        if (!haveQ || !ambiguous) {
            q = candidate;
            farCrossing = far;
            haveQ = true;
        }
        return !ambiguous;
    };
    bool settled = false;
    for (std::uint32_t i = 1; i < links && !settled; ++i) {
        if (!(RoutePageFile::LinkTarget(record, i) == firstTarget)) {
            settled = consider(record, i, false);
        }
    }
    if (!settled) {
        const RecordRef neighbour = file.GetRecord(firstTarget);
        const std::uint32_t reverse = (RoutePageFile::LinkFlags(record, 0) >> 3) & 0xF;
        const std::uint32_t neighbourLinks = RoutePageFile::LinkCount(neighbour);
        for (std::uint32_t i = 0; i < neighbourLinks && !settled; ++i) {
            if (i == reverse || RoutePageFile::LinkTarget(neighbour, i) == position) {
                continue;
            }
            settled = consider(neighbour, i, true);
        }
    }
    if (!haveQ) {
        return withoutSecondRoad();
    }
    if (p.size() < 2 || q.size() < 2) {
        return GeoPointF{-1.0f, -1.0f};
    }
    const bool firstIsShared = SamePoint(p.front(), q.front()) || SamePoint(p.front(), q.back());
    if (!farCrossing) {
        return firstIsShared ? p.front() : p.back();
    }
    return firstIsShared ? p.back() : p.front();
}

} // namespace

GeoPointF CrossingPosition(RoutePageFile& file, const RecordRef& record, RecordPos position) {
    return PositionOf(file, record, position, nullptr);
}

GeoPointF CrossingPosition(RoutePageFile& file, const RecordRef& record, RecordPos position,
                           RoutePageFile::SepHold& hold) {
    return PositionOf(file, record, position, &hold);
}
