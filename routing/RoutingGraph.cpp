#include "routing/RoutingGraph.h"

#include "routing/AreaRecordIterator.h"
#include "routing/RouteCacheBudget.h"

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
