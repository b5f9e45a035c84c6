#include "routing/RoutingGraph.h"

#include "routing/AreaRecordIterator.h"
#include "routing/RouteCacheBudget.h"
#include "routing/RoutingErrors.h"

#include "framework/core/CriticalSectionGuard.h"
#include "framework/geo/GeoMath.h"
#include "framework/storage/LittleEndian.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <new>

RoutingGraph::RoutingGraph() {
    optimizationStart_.fill(0xFFFFFFFF);
}

RoutingGraph::~RoutingGraph() {
    DeleteSections();
    objectToSegment_.Close();
    segmentToObject_.Close();
    crossingToStreet_.reset();
    mount_.UnmountAll();
    if (adapter_) {
        adapter_->DetachGraph(this);
    }
}

void RoutingGraph::DeleteSections() {
    for (auto& section : sections_) {
        section.reset();
    }
    optimizationStart_.fill(0xFFFFFFFF);
    count_ = 0;
    speeds_.Build({});
}

CrossingPtr RoutingGraph::OpenCrossing(const CrossingRef& ref) {
    RoutePageFile* file = SectionFile(ref.section);
    if (file == nullptr) {
        return CrossingPtr();
    }
    std::unique_ptr<CrossingCursor> cursor(new (std::nothrow)
                                               CrossingCursor(*file, ref.Position()));
    if (!cursor) {
        return CrossingPtr();
    }
    return CrossingPtr(new (std::nothrow) Crossing(*this, ref.section, std::move(cursor)));
}

CrossingPtr RoutingGraph::QueryArea(const GeoRectF& area, std::uint16_t section) {
    RoutePageFile* file = SectionFile(section);
    if (file == nullptr) {
        return CrossingPtr();
    }
    std::unique_ptr<CrossingCursor> cursor(new (std::nothrow) AreaRecordIterator(
        area, *file, RecordPos{0, 0}, AreaRecordIterator::kGeometric, false));
    if (!cursor) {
        return CrossingPtr();
    }
    return CrossingPtr(new (std::nothrow) Crossing(*this, section, std::move(cursor)));
}

CrossingPtr RoutingGraph::OpenBorderTwin(const Crossing& crossing) {
    const RecordPos twin = crossing.GetBorderTwin();
    if (twin.IsNone()) {
        return CrossingPtr();
    }
    return OpenCrossing(
        CrossingRef::At(twin, static_cast<std::uint16_t>(crossing.SectionIndex() + 1)));
}

GeoRectF RoutingGraph::GetSectionRect(std::uint16_t section) const {
    const RoutePageFile* file = SectionFile(section);
    return file != nullptr ? file->Bounds() : GeoRectF{0, 0, 0, 0};
}

std::uint32_t RoutingGraph::GetSectionCrossingCount(std::uint16_t section) const {
    const RoutePageFile* file = SectionFile(section);
    return file != nullptr ? file->Crossings() : 0;
}

std::uint32_t RoutingGraph::OptimizationStart(std::uint16_t section) const {
    return section < count_ ? optimizationStart_[section] : 0xFFFFFFFF;
}

std::uint16_t RoutingGraph::SetCacheShares(bool lowerLevels, bool reuse) {
    const std::uint32_t budget = EnsureRouteCacheBudget(40);
    for (std::uint16_t i = 0; i < count_ && i < 3; ++i) {
        if (sections_[i]) {
            sections_[i]->SetCacheBudget(SectionShare(budget, i, lowerLevels, reuse));
        }
    }
    return count_;
}

LinkIteratorPtr RoutingGraph::OpenLinks(const Crossing& crossing, bool forward,
                                        std::uint8_t entryLink, std::uint32_t mode,
                                        PathHistory* history) {
    return LinkIteratorPtr(new (std::nothrow)
                               LinkIterator(crossing, forward, entryLink, mode, history));
}

LinkIteratorPtr RoutingGraph::OpenAllLinks(const Crossing& crossing, std::uint8_t firstLink,
                                           std::uint32_t mode) {
    return LinkIteratorPtr(new (std::nothrow) LinkIterator(crossing, firstLink, mode));
}

bool RoutingGraph::ReadCrossingToStreet(std::uint32_t index, RecordPos& first, RecordPos& second) {
    CriticalSectionGuard guard(crossingToStreetLock_);
    if (!crossingToStreet_ || !crossingToStreet_->IsOpen() || index > 0x0FFFFFFF) {
        return false;
    }
    crossingToStreet_->Seek(0, RouteDataStream::kOriginEnd);
    const std::uint32_t size = crossingToStreet_->Tell();
    const std::uint64_t at = static_cast<std::uint64_t>(index) * 8;
    if (size == 0xFFFFFFFF || at + 8 > size) {
        return false;
    }
    std::uint8_t entry[8];
    crossingToStreet_->Seek(static_cast<std::int32_t>(at), RouteDataStream::kOriginBegin);
    const bool read = crossingToStreet_->Read(entry, 8);
    crossingToStreet_->Seek(0, RouteDataStream::kOriginBegin);
    if (!read) {
        return false;
    }
    const std::uint32_t word = ReadLe32(entry);
    first = RecordPos{static_cast<std::uint16_t>(word >> 16), static_cast<std::uint16_t>(word)};
    second = RecordPos{ReadLe16(entry + 6), ReadLe16(entry + 4)};
    return true;
}

bool RoutingGraph::ResolveCrossing(GraphPosition& position) {
    RoutePageFile* file = SectionFile(position.section);
    RecordPos found = RecordPos::None();
    if (position.section == 0 && crossingToStreet_ && position.linkWord != 0xFFFFFFFF) {
        // The entry of the street-index number; a number outside the file has none.
        RecordPos first = RecordPos::None();
        RecordPos second = RecordPos::None();
        if (file == nullptr || !ReadCrossingToStreet(position.linkWord, first, second) ||
            (first.IsNone() && second.IsNone())) {
            RoutingError::Report(RoutingError::CrossingNotFound);
            return false;
        }
        found = first.IsNone() ? second : first;
        if (!first.IsNone() && !second.IsNone()) {
            const CrossingPtr a = OpenCrossing(CrossingRef::At(first, 0));
            const CrossingPtr b = OpenCrossing(CrossingRef::At(second, 0));
            const GeoPointF pa = a->GetCoordinates();
            const GeoPointF pb = b->GetCoordinates();
            const double da = FlatDistance(position.queryPoint, pa.x, pa.y);
            const double db = FlatDistance(position.queryPoint, pb.x, pb.y);
            found = da < db ? first : second;
        }
    } else {
        if (file == nullptr) {
            RoutingError::Report(RoutingError::SectionOpen);
            return false;
        }
        const float limit = position.searchRadius;
        std::int64_t radius = std::min<std::int64_t>(static_cast<std::int64_t>(limit), 500);
        if (static_cast<float>(radius) > limit) {
            RoutingError::Report(RoutingError::CrossingNotFound);
            return false;
        }
        std::int64_t factor = 1;
        while (true) {
            factor *= 4;
            GeoPointF point = position.queryPoint;
            found = FindNearestRecord(*file, point, static_cast<std::int32_t>(radius),
                                      position.linkWord);
            if (!found.IsNone()) {
                break;
            }
            radius += factor * 250;
            if (static_cast<float>(radius) > limit || radius > 0x7FFFFFFF) {
                RoutingError::Report(RoutingError::CrossingNotFound);
                return false;
            }
        }
    }
    position.resultPoint = position.queryPoint;
    position.crossing = CrossingRef{found.page, found.offset, position.linkWord, position.section};
    return true;
}

LinkIteratorPtr RoutingGraph::LinkWithId(const Crossing& crossing, std::uint32_t linkId) {
    for (LinkIteratorPtr it = OpenAllLinks(crossing, 0, 0); it && it->IsValid(); it->Next()) {
        if (it->GetLinkId() == linkId) {
            return it;
        }
    }
    return LinkIteratorPtr();
}

bool RoutingGraph::ChangeLinkSpeed(const Crossing& crossing, std::uint32_t linkId,
                                   const SpeedBytePtr& speed, const SpeedByte* removed,
                                   std::uint32_t direction, bool adding) {
    LinkIteratorPtr link = LinkWithId(crossing, linkId);
    if (!link) {
        return false;
    }
    if (adding) {
        speeds_.Insert(*link, speed, direction);
    } else {
        speeds_.Remove(*link, removed);
    }
    // The same road as numbered at its far crossing.
    CrossingPtr far = OpenCrossing(link->GetTargetRef());
    if (!far || !far->IsValid()) {
        return true;
    }
    LinkIteratorPtr back =
        OpenAllLinks(*far, static_cast<std::uint8_t>(link->GetReverseLinkNumber()), 0);
    if (!back || !back->IsValid()) {
        return true;
    }
    if (adding) {
        speeds_.Insert(*back, speed, direction == 1 ? 2 : direction == 2 ? 1 : direction);
    } else {
        speeds_.Remove(*back, removed);
    }
    return true;
}

bool RoutingGraph::InstallLinkSpeed(const Crossing& crossing, std::uint32_t linkId,
                                    const SpeedBytePtr& speed, std::uint32_t direction) {
    return ChangeLinkSpeed(crossing, linkId, speed, nullptr, direction, true);
}

bool RoutingGraph::UninstallLinkSpeed(const Crossing& crossing, std::uint32_t linkId,
                                      const SpeedByte* speed) {
    return ChangeLinkSpeed(crossing, linkId, SpeedBytePtr(), speed, 0, false);
}

std::int32_t RoutingGraph::SectionOfMergedLink(std::uint32_t id) const {
    if (id == 0xFFFFFFFF) {
        return -1;
    }
    std::int32_t section = -1;
    std::uint32_t best = 0;
    for (std::uint16_t i = 0; i < count_; ++i) {
        const std::uint32_t start = optimizationStart_[i];
        if (start != 0xFFFFFFFF && start <= id && (section < 0 || start >= best)) {
            section = i;
            best = start;
        }
    }
    return section;
}

std::vector<RoutingGraph::ChainSegment>
RoutingGraph::ExpandLinkChain(std::uint32_t mergedId) const {
    std::vector<ChainSegment> records;
    if (!objectToSegment_.IsOpen() || mergedId == 0xFFFFFFFF) {
        return records;
    }
    std::uint8_t key[4];
    WriteLe32(key, mergedId & ~1u);
    for (KeyIterator it = objectToSegment_.Find(key, 4, false); it.IsValid(); it.Next()) {
        if (it.RecordSize() < 8) {
            break;
        }
        records.push_back(ChainSegment{mergedId, ReadLe32(it.Record() + 4)});
        if (records.size() > 0xFFFF) {
            break; // a chain cannot be longer than a section has links
        }
    }
    // The chain ends before a segment 0; an odd id runs it backward, each segment the other
    // way. The records turn into the chain where they are.
    records.erase(std::find_if(records.begin(), records.end(),
                               [](const ChainSegment& r) { return r.segmentId == 0; }),
                  records.end());
    if ((mergedId & 1) != 0) {
        std::reverse(records.begin(), records.end());
        for (ChainSegment& segment : records) {
            segment.segmentId ^= 1u;
        }
    }
    return records;
}

std::uint32_t RoutingGraph::MapMergedLink(std::uint32_t id) const {
    if (!IsMergedLinkId(id)) {
        return id;
    }
    const std::vector<ChainSegment> chain = ExpandLinkChain(id);
    return chain.empty() ? 0xFFFFFFFF : chain.front().segmentId;
}

bool RoutingGraph::LinkStandsFor(std::uint32_t a, std::uint32_t b) const {
    if (!IsMergedLinkId(b)) {
        return a == b;
    }
    for (const ChainSegment& segment : ExpandLinkChain(b)) {
        if (segment.segmentId == a) {
            return true;
        }
    }
    return false;
}

CrossingRef RoutingGraph::FindLinkTarget(const CrossingRef& at, std::uint32_t linkId) {
    CrossingRef none{RecordPos::kNoPage, RecordPos::kNoPage, 0xFFFFFFFF, 0};
    RoutePageFile* file = SectionFile(at.section);
    const RecordPos position = at.Position();
    if (at.page == RecordPos::kNoPage || file == nullptr ||
        !position.IsBefore(file->EndPosition())) {
        return none;
    }
    // The record is read in place: a route's expansion asks this twice for every element.
    const RecordRef record = file->GetRecord(position);
    const std::uint32_t links =
        RoutePageFile::RecordSize(record) != 0 ? RoutePageFile::LinkCount(record) : 0;
    for (std::uint32_t i = 0; i < links; ++i) {
        if (RoutePageFile::LinkWord(record, i) == linkId) {
            CrossingRef target = CrossingRef::At(RoutePageFile::LinkTarget(record, i), at.section);
            target.aux = at.aux;
            return target;
        }
    }
    return none;
}

std::uint32_t RoutingGraph::FindLinkLength(const Crossing& crossing, std::uint32_t linkId) {
    for (LinkIterator it(crossing, 0, 0); it.IsValid(); it.Next()) {
        if (it.GetLinkId() == linkId) {
            return it.GetLength();
        }
    }
    return 0;
}

void RoutingGraph::ExpandMergedLink(std::uint32_t mergedId, CrossingRef& position,
                                    std::vector<RouteElement>& elements) {
    if (position.page == RecordPos::kNoPage) {
        return;
    }
    for (const ChainSegment& segment : ExpandLinkChain(mergedId)) {
        CrossingPtr crossing = OpenCrossing(position);
        if (!crossing || !crossing->IsValid()) {
            return;
        }
        RouteElement element;
        MakeRouteElement(element, segment.segmentId,
                         static_cast<float>(FindLinkLength(*crossing, segment.segmentId)), 0,
                         crossing->GetCoordinates(), 1.0f);
        elements.push_back(std::move(element));
        const CrossingRef next = FindLinkTarget(position, segment.segmentId);
        if (next.page == RecordPos::kNoPage) {
            return;
        }
        position = next;
    }
}

int RoutingGraph::ExpandRoute(RouteElements& route) {
    // A recalculated route often ends like the one before: walk both back from their ends
    // while the route's links are the ones the previous elements came from, and take the
    // expanded tail over when it is long enough to be worth it. j is the last previous
    // element not matched; -1 when the whole previous expansion matched, and then the route's
    // head may hold links the tail cannot stand for, so nothing is taken over.
    const std::vector<RouteElement>& previous = expanded_.elements;
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(route.elements.size());
    const std::ptrdiff_t m = static_cast<std::ptrdiff_t>(previous.size());
    std::ptrdiff_t i = n - 1;
    std::ptrdiff_t j = m - 1;
    std::vector<RouteElement> kept;
    if (n > 0 && m > 0) {
        while (i > 0 && j >= 0) {
            const std::uint32_t id = route.elements[static_cast<std::size_t>(i)].linkId;
            if (id != previous[static_cast<std::size_t>(j)].mergedLinkId) {
                break;
            }
            while (j >= 0 && previous[static_cast<std::size_t>(j)].mergedLinkId == id) {
                --j;
            }
            --i;
        }
        if (j != -1 && m - j >= 6) {
            kept.assign(previous.begin() + j + 1, previous.end());
        }
    }
    const std::ptrdiff_t reuseFrom = kept.empty() ? -1 : i + 1;

    expanded_.elements.clear();
    expanded_.target = route.target;
    int result = 1;
    CrossingRef running{0, 0, 0xFFFFFFFF, 0};
    std::uint32_t previousLink = 0xFFFFFFFF;
    CrossingRef previousCrossing = running;
    CrossingPtr crossing; // each segment's start, moved along
    // Moves the running position over the previous link, unless the next link does not leave
    // the crossing reached.
    auto advance = [&](std::uint32_t link) {
        const CrossingRef remembered = running;
        running = FindLinkTarget(running, previousLink);
        if (FindLinkTarget(running, link).page == RecordPos::kNoPage) {
            running = remembered;
        }
    };
    for (std::ptrdiff_t k = 0; k < n; ++k) {
        const RouteElement& element = route.elements[static_cast<std::size_t>(k)];
        if (element.linkId == 0xFFFFFFFF) {
            continue;
        }
        if (k == reuseFrom) {
            expanded_.elements.insert(expanded_.elements.end(), kept.begin(), kept.end());
            break;
        }
        if (IsMergedLinkId(element.linkId)) {
            const float speed =
                element.travelTime == 0
                    ? 100.0f
                    : static_cast<float>(element.length / element.travelTime) * 3.6f;
            const std::vector<ChainSegment> chain = ExpandLinkChain(element.linkId);
            if (chain.empty()) {
                result = 0;
            }
            for (const ChainSegment& segment : chain) {
                advance(segment.segmentId);
                if (!crossing) {
                    crossing = OpenCrossing(running);
                } else {
                    crossing->MoveTo(running);
                }
                if (!crossing || !crossing->IsValid()) {
                    result = 0;
                    break;
                }
                RouteElement piece;
                const std::uint16_t flags =
                    static_cast<std::uint16_t>(element.flags[0] | (element.flags[1] << 8));
                MakeRouteElement(piece, segment.segmentId,
                                 static_cast<float>(FindLinkLength(*crossing, segment.segmentId)),
                                 flags, crossing->GetCoordinates(), speed);
                piece.crossing = running;
                piece.mergedLinkId = element.linkId;
                expanded_.elements.push_back(std::move(piece));
                previousLink = segment.segmentId;
                previousCrossing = running;
            }
            continue;
        }
        RouteElement plain = element;
        if (plain.crossing.page == RecordPos::kNoPage) {
            advance(plain.linkId);
            plain.crossing = running;
        } else {
            running = plain.crossing;
            if (FindLinkTarget(running, plain.linkId).page == RecordPos::kNoPage &&
                !expanded_.elements.empty()) {
                const CrossingRef p = FindLinkTarget(previousCrossing, previousLink);
                if (p.page != RecordPos::kNoPage &&
                    FindLinkTarget(p, plain.linkId).page != RecordPos::kNoPage) {
                    plain.crossing = p;
                    running = p;
                    if (CrossingPtr crossing = OpenCrossing(p)) {
                        plain.startPoint = crossing->GetCoordinates();
                    }
                }
            }
        }
        plain.mergedLinkId = plain.linkId;
        previousLink = plain.linkId;
        previousCrossing = plain.crossing;
        expanded_.elements.push_back(std::move(plain));
    }
    route = expanded_;
    for (std::uint16_t i = 0; i < count_; ++i) {
        if (sections_[i]) {
            sections_[i]->SetCacheBudget(i == 0 ? 384 : 96);
        }
    }
    return result;
}

bool RoutingGraph::LocateCrossing(CrossingPtr& holder, const GeoPointF& point, std::uint32_t linkId,
                                  std::uint16_t section) {
    GraphPosition position;
    position.queryPoint = point;
    position.linkWord = linkId;
    position.searchRadius = 100.0f;
    position.section = section;
    if (!ResolveCrossing(position)) {
        return holder && holder->IsValid();
    }
    if (holder) {
        holder->MoveTo(position.crossing);
    } else {
        holder = OpenCrossing(position.crossing);
    }
    return holder && holder->IsValid();
}

RecordPos RoutingGraph::FindLinkCrossing(std::uint32_t linkId, const GeoPointF& point) {
    RoutePageFile* file = SectionFile(0);
    if (file == nullptr) {
        return RecordPos::None();
    }
    if (crossingToStreet_) {
        RecordPos first = RecordPos::None();
        RecordPos second = RecordPos::None();
        if (!ReadCrossingToStreet(linkId, first, second)) {
            return RecordPos::None();
        }
        return first.IsNone() ? second : first;
    }
    for (std::int32_t radius : {10, 10000}) {
        GeoPointF at = point;
        const RecordPos found = FindNearestRecord(*file, at, radius, linkId);
        if (!found.IsNone()) {
            return found;
        }
    }
    return RecordPos::None();
}

namespace {

// The junction attribute bits of a cost class: bits 0, 1, 4, 6, 7 and 8.
std::uint32_t JunctionAttributes(std::uint32_t costClass) {
    std::uint32_t bits = 0;
    bits |= (costClass & 8) ? 1u << 0 : 0u;
    bits |= (costClass & 16) ? 1u << 1 : 0u;
    bits |= (costClass & 128) ? 1u << 4 : 0u;
    bits |= (costClass & 256) ? 1u << 6 : 0u;
    bits |= (costClass & 512) ? 1u << 7 : 0u;
    bits |= (costClass & 1024) ? 1u << 8 : 0u;
    return bits;
}

} // namespace

bool RoutingGraph::GetJunctionLinks(JunctionRecord& junction, std::uint32_t mode) {
    const std::uint16_t section = junction.crossing.section;
    if (SectionFile(section) == nullptr) {
        return false;
    }
    if (junction.crossing.page == RecordPos::kNoPage) {
        const RecordPos found = section == 0
                                    ? FindLinkCrossing(junction.arrivingLink, junction.point)
                                    : RecordPos::None();
        if (found.IsNone()) {
            return false;
        }
        junction.crossing.page = found.page;
        junction.crossing.offset = found.offset;
    }
    CrossingPtr crossing = OpenCrossing(junction.crossing);
    if (!crossing || !crossing->IsValid()) {
        return false;
    }
    // A route names the arriving road by the id it was taken with; at the junction the same
    // road carries the id of the other direction (bit 0 flipped).
    std::uint32_t arrivingId = junction.arrivingLink;
    LinkIteratorPtr arriving = LinkWithId(*crossing, arrivingId);
    if (!arriving) {
        arrivingId = junction.arrivingLink ^ 1u;
        arriving = LinkWithId(*crossing, arrivingId);
    }
    if (!arriving) {
        return false;
    }
    std::vector<std::uint32_t> allowed;
    for (LinkIteratorPtr it =
             OpenLinks(*crossing, true, arriving->GetLinkNumberByte(), mode, nullptr);
         it && it->IsValid(); it->Next()) {
        const std::uint32_t id = it->GetLinkId();
        if (id != arrivingId && id != junction.outgoingLink) {
            allowed.push_back(id);
        }
    }
    const GeoPointF at = crossing->GetCoordinates();
    for (LinkIteratorPtr it = OpenAllLinks(*crossing, 0, mode); it && it->IsValid(); it->Next()) {
        const std::uint32_t id = it->GetLinkId();
        if (id == junction.outgoingLink) {
            junction.target = it->GetTargetRef();
            continue;
        }
        if (id == arrivingId) {
            continue;
        }
        JunctionLink link;
        link.point = TaggedGeoPointF{at.x, at.y, id};
        link.attributes = JunctionAttributes(it->GetCostClass());
        const bool isAllowed = std::find(allowed.begin(), allowed.end(), id) != allowed.end();
        (isAllowed ? junction.allowed : junction.forbidden).push_back(link);
    }
    return true;
}

bool RoutingGraph::FindOpenCrossing(PointRecord& point) {
    if (SectionFile(0) == nullptr) {
        return false;
    }
    auto blocked = [this](const LinkIterator& link) {
        const SpeedByte* speed = GetLinkSpeedEntry(link, 0);
        return speed != nullptr && (speed->value & 127) == 0;
    };
    if (point.linkId == 0xFFFFFFFF) {
        GeoPointF best{FLT_MAX, FLT_MAX};
        std::int64_t bestDistance = 0x7FFFFFFF;
        for (std::int32_t half : {500, 1500, 2500, 3500, 4500}) {
            if (best.x != FLT_MAX) {
                break;
            }
            bestDistance = half;
            GeoRectF square{0, 0, 0, 0};
            GeoRectAroundPoint(square, point.first, half);
            for (CrossingPtr c = QueryArea(square, 0); c && c->IsValid(); c->Next()) {
                const GeoPointF p = c->GetCoordinates();
                // Compared as doubles: a crossing without a position never qualifies.
                const double metres = std::floor(FlatDistance(point.first, p.x, p.y));
                if (!(metres < static_cast<double>(bestDistance))) {
                    continue;
                }
                const auto d = static_cast<std::int64_t>(metres);
                bool open = false;
                for (LinkIteratorPtr it = OpenAllLinks(*c, 0, 0); it && it->IsValid() && !open;
                     it->Next()) {
                    open = !blocked(*it);
                }
                if (open) {
                    best = p;
                    bestDistance = d;
                }
            }
        }
        point.first = best;
        point.second = best;
        point.flags = 0;
        return best.x < FLT_MAX && best.y < FLT_MAX;
    }
    GeoRectF square{0, 0, 0, 0};
    GeoRectAroundPoint(square, point.second, 100);
    for (CrossingPtr c = QueryArea(square, 0); c && c->IsValid(); c->Next()) {
        if (LinkIteratorPtr link = LinkWithId(*c, point.linkId)) {
            return !blocked(*link);
        }
    }
    return false;
}

void RoutingGraph::GetObjectLinks(std::vector<std::uint32_t>& links, std::uint32_t objectId) const {
    if (!segmentToObject_.IsOpen()) {
        return;
    }
    std::uint8_t key[4];
    WriteLe32(key, objectId);
    for (KeyIterator it = segmentToObject_.Find(key, 4, false); it.IsValid(); it.Next()) {
        if (it.RecordSize() < 8) {
            break;
        }
        const std::uint32_t id = ReadLe32(it.Record() + 4);
        links.push_back(id);
        links.push_back(id + 1);
    }
}

std::int32_t RoutingGraph::GetLinkObject(std::uint32_t linkId) const {
    const std::uint32_t road = linkId & ~1u;
    const auto it = std::lower_bound(linkObjects_.begin(), linkObjects_.end(), road,
                                     [](const std::pair<std::uint32_t, std::uint32_t>& e,
                                        std::uint32_t id) { return e.first < id; });
    if (it == linkObjects_.end() || it->first != road || it->second > INT32_MAX) {
        return -1;
    }
    return static_cast<std::int32_t>(it->second);
}

bool RoutingGraph::GetObjectLinkPosition(std::uint32_t objectId, std::uint16_t section,
                                         std::int32_t& position) {
    auto firstPointOf = [this](std::int32_t object) {
        std::vector<GeoPointF> points;
        if (adapter_ && adapter_->GetObjectGeometry(object, points) && !points.empty()) {
            return points.front();
        }
        return GeoPointF{-1.0f, -1.0f};
    };
    auto write = [&position](const CrossingRef& ref) {
        position =
            static_cast<std::int32_t>((static_cast<std::uint32_t>(ref.page) << 16) | ref.offset);
    };
    if (section == 0) {
        CrossingPtr holder;
        if (!LocateCrossing(holder, firstPointOf(static_cast<std::int32_t>(objectId)), objectId,
                            0)) {
            return false;
        }
        write(holder->GetRef());
        return true;
    }
    std::vector<std::uint32_t> ids;
    GetObjectLinks(ids, objectId);
    const auto merged = std::find_if(ids.begin(), ids.end(), [&](std::uint32_t id) {
        return SectionOfMergedLink(id) == section;
    });
    if (merged == ids.end()) {
        position = -2;
        return true;
    }
    const std::vector<ChainSegment> chain = ExpandLinkChain(*merged);
    if (chain.empty() || !adapter_) {
        return false;
    }
    GraphPosition query;
    query.queryPoint = firstPointOf(adapter_->MapObjectIdForLink(chain.front().segmentId));
    query.searchRadius = 1000.0f;
    query.linkWord = *merged;
    query.section = section;
    if (!ResolveCrossing(query)) {
        return false;
    }
    CrossingPtr crossing = OpenCrossing(query.crossing);
    if (!crossing || !LinkWithId(*crossing, *merged)) {
        return false;
    }
    write(crossing->GetRef());
    return true;
}

bool RoutingGraph::GetLinkAttributes(std::uint32_t objectId, const GeoPointF& point,
                                     JunctionLink& out) {
    const RecordPos found = FindLinkCrossing(objectId, point);
    if (found.IsNone()) {
        return false;
    }
    CrossingPtr crossing = OpenCrossing(CrossingRef::At(found, 0));
    if (!crossing || !crossing->IsValid()) {
        return false;
    }
    LinkIteratorPtr link = LinkWithId(*crossing, objectId);
    if (!link) {
        return false;
    }
    const std::uint32_t c = link->GetCostClass();
    std::uint32_t bits = JunctionAttributes(c);
    bits |= (c & 32) ? 1u << 2 : 0u;
    bits |= (c & 64) ? 1u << 3 : 0u;
    bits |= (c & 2048) ? 1u << 28 : 0u;
    LinkIteratorPtr car = OpenAllLinks(*crossing, link->GetLinkNumberByte(), 1);
    LinkIteratorPtr lorry = OpenAllLinks(*crossing, link->GetLinkNumberByte(), 2);
    if (car->GetDirection() != lorry->GetDirection()) {
        bits |= 1u << 29;
    }
    const GeoPointF at = crossing->GetCoordinates();
    out.point = TaggedGeoPointF{at.x, at.y, objectId};
    out.words[0] = out.words[1] = 0;
    out.attributes = bits;
    return true;
}

bool RoutingGraph::AddLinkSpeedOverride(const SpeedOverride& entry) {
    overrideRoute_ = expanded_;
    const bool result = ChangeOverride(entry, true);
    overrideRoute_.elements.clear();
    return result;
}

bool RoutingGraph::RemoveLinkSpeedOverride(const SpeedOverride& entry) {
    return ChangeOverride(entry, false);
}

bool RoutingGraph::ChangeOverride(const SpeedOverride& entry, bool adding) {
    if (count_ == 0) {
        return true;
    }
    if (entry.links.empty()) {
        return false;
    }
    const std::uint32_t direction = adding && entry.directed ? 1 : 0;
    auto change = [&](const Crossing& crossing, std::uint32_t linkId) {
        return adding ? InstallLinkSpeed(crossing, linkId, entry.speed, direction)
                      : UninstallLinkSpeed(crossing, linkId, entry.speed.get());
    };
    std::vector<LinkRef> records = entry.links;
    std::stable_sort(records.begin(), records.end(), [](const LinkRef& a, const LinkRef& b) {
        return FlatDistance(GeoPointF{0, 0}, a.x, a.y) < FlatDistance(GeoPointF{0, 0}, b.x, b.y);
    });
    for (std::uint16_t i = 0; i < count_ && i < 3; ++i) {
        std::uint32_t remembered[2] = {0xFFFFFFFF, 0xFFFFFFFF};
        auto isRemembered = [&](std::uint32_t id) {
            return id == remembered[0] || id == remembered[1];
        };
        auto remember = [&](std::uint32_t id) {
            (remembered[0] == 0xFFFFFFFF ? remembered[0] : remembered[1]) = id;
        };
        CrossingPtr held;
        for (const LinkRef& record : records) {
            const GeoPointF point{record.x, record.y};
            const std::int32_t word = record.sectionWords[i];
            if (word == -2) {
                continue;
            }
            if (word != -1) {
                const CrossingRef at{
                    static_cast<std::uint16_t>(static_cast<std::uint32_t>(word) >> 16),
                    static_cast<std::uint16_t>(word & 0xFFFF), 0xFFFFFFFF, i};
                held = OpenCrossing(at);
                if (!held || !held->IsValid()) {
                    return false;
                }
                std::uint32_t id = record.objectId;
                if (i > 0) {
                    std::vector<std::uint32_t> ids;
                    GetObjectLinks(ids, record.objectId);
                    const auto found = std::find_if(ids.begin(), ids.end(), [&](std::uint32_t v) {
                        return SectionOfMergedLink(v) == i && !isRemembered(v);
                    });
                    if (found == ids.end()) {
                        continue;
                    }
                    id = *found;
                }
                LinkIteratorPtr link = LinkWithId(*held, id);
                if (!link) {
                    link = LinkWithId(*held, id ^ 1u);
                    if (!link) {
                        return false;
                    }
                }
                // The crossing at the record's point is where the override's road starts.
                const GeoPointF here = held->GetCoordinates();
                const bool otherEnd =
                    link->GetLinkId() != id || (i == 0 && (here.x != point.x || here.y != point.y));
                if (otherEnd) {
                    // Continue from the link's far crossing, over the same road as numbered there.
                    CrossingPtr far = OpenCrossing(link->GetTargetRef());
                    if (!far || !far->IsValid()) {
                        return false;
                    }
                    LinkIteratorPtr back = OpenAllLinks(
                        *far, static_cast<std::uint8_t>(link->GetReverseLinkNumber()), 0);
                    if (!back || !back->IsValid() || !change(*far, back->GetLinkId())) {
                        return false;
                    }
                } else if (!change(*held, id)) {
                    return false;
                }
                if (i > 0) {
                    remember(id);
                }
                continue;
            }
            if (i == 0) {
                // The held crossing, a crossing of the route, or the one near the point.
                const std::uint32_t id = record.objectId;
                if (!held || !LinkWithId(*held, id)) {
                    held = CrossingPtr();
                    for (const RouteElement& element : overrideRoute_.elements) {
                        if (element.linkId == id && element.crossing.page != RecordPos::kNoPage) {
                            held = OpenCrossing(element.crossing);
                            break;
                        }
                    }
                    if (!held || !LinkWithId(*held, id)) {
                        held = CrossingPtr();
                        if (!LocateCrossing(held, point, id, 0)) {
                            return false;
                        }
                    }
                }
                if (!change(*held, id)) {
                    return false;
                }
                continue;
            }
            // Higher sections: the merged links that stand for the object.
            std::vector<std::uint32_t> ids;
            GetObjectLinks(ids, record.objectId);
            bool anyMerged = false;
            bool lastFailed = false;
            for (std::uint32_t merged : ids) {
                if (SectionOfMergedLink(merged) != i || isRemembered(merged)) {
                    continue;
                }
                anyMerged = true;
                CrossingPtr crossing = MergedLinkCrossing(merged, i);
                if (!crossing) {
                    if (!LocateCrossing(crossing, point, merged, i)) {
                        return false;
                    }
                }
                held = crossing;
                lastFailed = !change(*crossing, merged);
                if (!lastFailed) {
                    remember(merged);
                }
            }
            if (anyMerged && !lastFailed) {
                continue;
            }
            // The road keeps its plain id in this section, if it is there at all: near the
            // held crossing's road, or for the road classes this section carries.
            const std::uint32_t id = record.objectId;
            if (!held && !SectionCarriesClass(id, i)) {
                continue;
            }
            if (!held || !LinkWithId(*held, id)) {
                if (!LocateCrossing(held, point, id, i)) {
                    continue;
                }
            }
            change(*held, id);
        }
    }
    return true;
}

CrossingPtr RoutingGraph::MergedLinkCrossing(std::uint32_t mergedId, std::uint16_t section) {
    const std::vector<ChainSegment> chain = ExpandLinkChain(mergedId);
    if (chain.empty()) {
        return CrossingPtr();
    }
    const std::uint32_t first = chain.front().segmentId;
    CrossingPtr crossing;
    // The chain's first road on the route: its section-0 crossing, climbed by border twins.
    for (const RouteElement& element : overrideRoute_.elements) {
        if (element.linkId == first && element.crossing.page != RecordPos::kNoPage) {
            crossing = OpenCrossing(element.crossing);
            break;
        }
    }
    if (!crossing || !crossing->IsValid()) {
        // Otherwise near the ends of the first road's shape, in the section itself.
        crossing = CrossingPtr();
        std::vector<GeoPointF> shape;
        if (adapter_ && adapter_->GetObjectGeometry(adapter_->MapObjectIdForLink(first), shape) &&
            !shape.empty()) {
            for (const GeoPointF& end : {shape.front(), shape.back()}) {
                GraphPosition query;
                query.queryPoint = end;
                query.searchRadius = 1000.0f;
                query.linkWord = mergedId;
                query.section = section;
                if (ResolveCrossing(query)) {
                    crossing = OpenCrossing(query.crossing);
                    break;
                }
            }
        }
    }
    // The crossing, its border twin or the twin's twin, whichever of the section carries it.
    for (int climb = 0; climb < 3 && crossing && crossing->IsValid(); ++climb) {
        if (crossing->SectionIndex() == section && LinkWithId(*crossing, mergedId)) {
            return crossing;
        }
        if (crossing->SectionIndex() >= section) {
            break;
        }
        crossing = OpenBorderTwin(*crossing);
    }
    return CrossingPtr();
}

bool RoutingGraph::SectionCarriesClass(std::uint32_t objectId, std::uint16_t section) const {
    std::uint32_t objectClass = 0;
    if (!adapter_ || !adapter_->GetObjectClass(static_cast<std::int32_t>(objectId), objectClass)) {
        return false;
    }
    switch (objectClass) {
    case 1010:
    case 1020:
    case 1030:
    case 1400:
        return section == 1 || section == 2;
    case 1040:
    case 1050:
    case 1060:
        return section == 1;
    default:
        return false;
    }
}
