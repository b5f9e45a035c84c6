#include "routing/RoutingGraph.h"

#include "routing/AreaRecordIterator.h"
#include "routing/RouteCacheBudget.h"
#include "routing/RoutingErrors.h"

#include "framework/core/CriticalSectionGuard.h"
#include "framework/geo/GeoMath.h"
#include "framework/storage/LittleEndian.h"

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
}

void RoutingGraph::DeleteSections() {
    for (auto& section : sections_) {
        section.reset();
    }
    optimizationStart_.fill(0xFFFFFFFF);
    count_ = 0;
    speeds_.Build({});
}

RoutePageFile* RoutingGraph::SectionFile(std::uint16_t section) const {
    return section < count_ ? sections_[section].get() : nullptr;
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
            ReportRoutingError(RoutingError::CrossingNotFound);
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
            ReportRoutingError(RoutingError::SectionOpen);
            return false;
        }
        const float limit = position.searchRadius;
        std::int64_t radius = std::min<std::int64_t>(static_cast<std::int64_t>(limit), 500);
        if (static_cast<float>(radius) > limit) {
            ReportRoutingError(RoutingError::CrossingNotFound);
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
                ReportRoutingError(RoutingError::CrossingNotFound);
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
