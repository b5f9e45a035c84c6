/*
 * Walks the elements of a calculated route with an index, filling in an element's attribute word
 * and shape the first time the index lands on it. Each move goes through Refresh, which drops the
 * junction lists of the element left behind, loads the step record and completes the element if
 * its shape is empty. The junction lists are built from that step record when first asked for and
 * kept until the next move. Completed elements sit in the block shared by the routes of one
 * calculation, whereas index, step and lists belong to each route object. GetShapeOf only looks up
 * what these steps have already stored.
 */
#include "routing/CalculatedRoute.h"

#include "framework/geo/GeoMath.h"
#include "routing/PolylineMeasures.h"

#include <algorithm>
#include <new>

namespace {

// Compares exactly, without tolerance, so a point matches only when its coordinates were carried
// over unchanged.
bool SamePoint(const GeoPointF& a, const GeoPointF& b) {
    return a.x == b.x && a.y == b.y;
}

double Distance(const GeoPointF& a, const GeoPointF& b) {
    return FlatDistance(a, b.x, b.y);
}

// Turns shape and attribute word together, so the direction bits keep describing the order of the
// points. A second call undoes the first.
void Reverse(std::vector<GeoPointF>& shape, std::uint32_t& attributes) {
    std::reverse(shape.begin(), shape.end());
    attributes = CalculatedRoute::MirrorAttributes(attributes);
}

// Bits of a junction link's own attribute word that its list entry keeps over the map
// object's: 0, 1, 2, 4, 6, 7 and 8.
constexpr std::uint32_t kJunctionKeptBits = 0x1D7;

// One shared element stands for "no element", so GetCurrent never returns null and callers can
// read its fields even off the route.
const RouteElement& NoElement() {
    static const RouteElement none = [] {
        RouteElement e;
        e.crossing = CrossingRef{0, 0, 0, 0};
        return e;
    }();
    return none;
}

} // namespace

// The split has to come before Refresh, which would otherwise load and complete the unsplit first
// element.
CalculatedRoute::CalculatedRoute(const RouteElementsPtr& elements, const RoutingGraphPtr& graph,
                                 const RouteMapAccessPtr& map, std::int32_t vehicleProfile,
                                 bool turnAround)
    : elements_(elements), graph_(graph), map_(map), vehicleProfile_(vehicleProfile) {
    ResetStep();
    if (turnAround && elements_) {
        SplitTurnAroundStart();
    }
    Refresh(true);
}

void CalculatedRoute::ResetStep() {
    step_ = RoutingGraph::JunctionRecord{};
    step_.crossing = CrossingRef{RecordPos::kNoPage, RecordPos::kNoPage, 0xFFFFFFFF, 0};
    step_.target = step_.crossing;
}

std::int32_t CalculatedRoute::Count() const {
    return elements_ ? static_cast<std::int32_t>(elements_->elements.size()) : 0;
}

bool CalculatedRoute::IsValid() {
    return elements_ && index_ >= 0 && index_ < Count();
}

// The index moves even past the last element. With 3 elements, two steps beyond index 2 lead to 4,
// and it then takes two Previous calls to stand on an element again.
bool CalculatedRoute::Next() {
    ++index_;
    return Refresh(true);
}

bool CalculatedRoute::Previous() {
    --index_;
    return Refresh(false);
}

const RouteElement* CalculatedRoute::GetCurrent() {
    if (!IsValid()) {
        return &NoElement();
    }
    return &Elements()[static_cast<std::size_t>(index_)];
}

bool CalculatedRoute::Refresh(bool forward) {
    const bool listsWereValid = listsValid_ != 0;
    listsValid_ = 0;
    // The junction lists belong to the element just left: they go with their shapes, so that
    // a shape lookup never finds an entry without its parallel shape or of another junction.
    step_.allowed.clear();
    step_.forbidden.clear();
    shapesAllowed_.clear();
    shapesForbidden_.clear();
    if (!IsValid()) {
        return false;
    }
    std::vector<RouteElement>& elements = Elements();
    RouteElement& element = elements[static_cast<std::size_t>(index_)];
    step_.point = element.startPoint;
    // The first element has no arriving link. The 0 makes GetJunctionLinks answer with empty lists
    // there.
    step_.arrivingLink = index_ > 0 ? elements[static_cast<std::size_t>(index_ - 1)].linkId : 0;
    step_.outgoingLink = element.linkId;
    step_.crossing = element.crossing;
    // Only a forward step away from an element whose junction lists were built puts the outgoing
    // link into aux. Any other move, and the first load, keep the element's own crossing as it is.
    if (forward && listsWereValid) {
        step_.crossing.aux = element.linkId;
    }
    // An empty shape marks an element not yet completed. If the map yields no shape it stays
    // empty, and the next visit tries again.
    if (element.shape.empty()) {
        Complete(element);
    }
    return true;
}

// Bit 1 is set only when flag bit 0x10 stands without 0x08, so bits 0 and 1 are never both set.
// For example, flags 0xA8 and 0x01 give 1 from 0x08, 4 from bits 5-6, 0x10 from bit 7 and 0x200
// from the second byte: 0x215 in the low 11 bits.
std::uint32_t CalculatedRoute::ElementAttributes(std::uint32_t objectWord,
                                                 const std::uint8_t flags[2]) {
    const std::uint32_t a = flags[0];
    const std::uint32_t b = flags[1];
    std::uint32_t bits = (a >> 3) & 1;
    if ((a & 0x10) != 0 && (a & 0x08) == 0) {
        bits |= 1u << 1;
    }
    bits |= ((a >> 5) & 3) << 2;
    bits |= ((a >> 7) & 1) << 4;
    bits |= ((b >> 2) & 3) << 5;
    bits |= ((b >> 4) & 3) << 7;
    bits |= (b & 3) << 9;
    return (objectWord & ~0x7FFu) | bits;
}

std::uint32_t CalculatedRoute::MirrorAttributes(std::uint32_t attributes) {
    constexpr std::uint32_t kLow = 0x555000;  // bits 12, 14, ..., 22
    constexpr std::uint32_t kHigh = 0xAAA000; // bits 13, 15, ..., 23
    std::uint32_t word =
        (attributes & ~(kLow | kHigh)) | ((attributes & kLow) << 1) | ((attributes & kHigh) >> 1);
    word ^= 1u << 27;
    // Codes 1 and 3 change places, 0 and 2 stay. A word of 0x200 (code 1) becomes 0x08000600: code
    // 3, with bit 27 inverted. Mirroring twice gives the first word back.
    static constexpr std::uint32_t kOneWay[4] = {0, 3, 2, 1};
    const std::uint32_t oneWay = (word >> 9) & 3;
    return (word & ~(3u << 9)) | (kOneWay[oneWay] << 9);
}

void CalculatedRoute::Complete(RouteElement& element) {
    std::uint32_t word = 0;
    if (map_ && !map_->GetAttributeWord(element.linkId, word)) {
        word = 0;
    }
    // The word must be complete before MakeShape runs, because MakeShape mirrors it in place when
    // it reverses the shape.
    element.attributes = ElementAttributes(word, element.flags);
    MakeShape(element.startPoint, element.linkId, element.attributes, element.shape);
}

// Needs a non-empty element list, since it reads the first and last element; both callers run only
// after IsValid. Without shape points it leaves shape empty and attributes untouched.
bool CalculatedRoute::MakeShape(const GeoPointF& p, std::uint32_t linkId, std::uint32_t& attributes,
                                std::vector<GeoPointF>& shape) {
    shape.clear();
    if (linkId == 0 || !map_ || !map_->GetShapePoints(linkId, shape) || shape.empty()) {
        shape.clear();
        return false;
    }
    const std::vector<RouteElement>& elements = Elements();
    const GeoPointF& target = elements_->target;
    const RouteElement& first = elements.front();
    // Both link and point must match: the same link can occur again later in the route, entered at
    // another point, and must not be cut at the start then.
    if (first.linkId == linkId && SamePoint(first.startPoint, p)) {
        if (elements.size() == 1) {
            // A start nearer the shape's end than the target: the target lies behind the
            // start, and the route drives against the digitised direction.
            if (RemainingLength(shape, p) < RemainingLength(shape, target)) {
                Reverse(shape, attributes);
            }
            CutStart(shape, p);
            CutEnd(shape, target);
        } else {
            // The start may lie anywhere on the link, so its own position does not tell the
            // direction. The shape is turned so that it ends at the next element's start.
            const GeoPointF& next = elements[1].startPoint;
            if (Distance(next, shape.front()) < Distance(next, shape.back())) {
                Reverse(shape, attributes);
            }
            CutStart(shape, p);
        }
    } else {
        // Links other than the first are entered at an end, so the nearer end becomes the front.
        // On a tie, as with a closed loop, the digitised direction stays.
        if (Distance(p, shape.back()) < Distance(p, shape.front())) {
            Reverse(shape, attributes);
        }
        if (linkId == elements.back().linkId) {
            CutEnd(shape, target);
        }
    }
    return Distance(p, shape.front()) < kNearPoint;
}

void CalculatedRoute::GetJunctionLinks(std::list<JunctionLink>& allowed,
                                       std::list<JunctionLink>& forbidden) {
    allowed.clear();
    forbidden.clear();
    if (!IsValid() || step_.arrivingLink == 0) {
        return;
    }
    if (listsValid_ == 0) {
        BuildJunctionLists();
    }
    allowed.assign(step_.allowed.begin(), step_.allowed.end());
    forbidden.assign(step_.forbidden.begin(), step_.forbidden.end());
}

void CalculatedRoute::BuildJunctionLists() {
    step_.allowed.clear();
    step_.forbidden.clear();
    shapesAllowed_.clear();
    shapesForbidden_.clear();
    if (graph_) {
        graph_->GetJunctionLinks(step_, static_cast<std::uint32_t>(vehicleProfile_));
    }
    auto complete = [this](std::vector<JunctionLink>& links,
                           std::vector<std::vector<GeoPointF>>& shapes) {
        for (JunctionLink& link : links) {
            // Saved first, because the merged word overwrites it below. With a map word of 0x1028
            // and an own word of 0x3 the result is 0x102B.
            const std::uint32_t own = link.attributes;
            std::uint32_t word = 0;
            if (map_ && !map_->GetAttributeWord(link.point.tag, word)) {
                word = 0;
            }
            link.attributes = (word & ~kJunctionKeptBits) | (own & kJunctionKeptBits);
            std::vector<GeoPointF> shape;
            MakeShape(GeoPointF{link.point.x, link.point.y}, link.point.tag, link.attributes,
                      shape);
            // Pushed even when empty, so that index i keeps meaning the same link in both vectors.
            shapes.push_back(std::move(shape));
        }
    };
    complete(step_.allowed, shapesAllowed_);
    complete(step_.forbidden, shapesForbidden_);
    listsValid_ = 1;
}

bool CalculatedRoute::GetShapeOf(const TaggedGeoPointF& point, std::vector<GeoPointF>& out) {
    out.clear();
    const GeoPointF at{point.x, point.y};
    const std::vector<GeoPointF>* chosen = nullptr;
    const std::int32_t count = Count();
    // Searches backwards from the current element, so the latest visit wins when link and start
    // point occur twice, and elements still ahead are not found. The minimum keeps the index in
    // range once the cursor has run past the end.
    for (std::int32_t i = std::min(index_, count - 1); i >= 0 && chosen == nullptr; --i) {
        const RouteElement& element = Elements()[static_cast<std::size_t>(i)];
        if (element.linkId == point.tag && SamePoint(element.startPoint, at)) {
            chosen = &element.shape;
        }
    }
    auto findIn =
        [&point](
            const std::vector<JunctionLink>& links,
            const std::vector<std::vector<GeoPointF>>& shapes) -> const std::vector<GeoPointF>* {
        for (std::size_t i = 0; i < links.size() && i < shapes.size(); ++i) {
            if (links[i].point == point) {
                return &shapes[i];
            }
        }
        return nullptr;
    };
    if (chosen == nullptr) {
        chosen = findIn(step_.allowed, shapesAllowed_);
    }
    if (chosen == nullptr) {
        chosen = findIn(step_.forbidden, shapesForbidden_);
    }
    if (chosen == nullptr) {
        return false;
    }
    // Drops only consecutive repeats: A, A, B, A comes out as A, B, A.
    GeoPointF previous{-1.0f, -1.0f};
    for (const GeoPointF& p : *chosen) {
        if (!SamePoint(p, previous)) {
            out.push_back(p);
        }
        previous = p;
    }
    return true;
}

RoutePtr CalculatedRoute::NewFromStart() const {
    // Passes false because a turn-around split is already in the shared block; splitting again
    // would insert another element. A failed allocation of the object gives an empty pointer.
    return RoutePtr(new (std::nothrow)
                        CalculatedRoute(elements_, graph_, map_, vehicleProfile_, false));
}

// The copy keeps the position, step and junction lists and then moves independently, on the same
// element block.
RoutePtr CalculatedRoute::Clone() const {
    return RoutePtr(new (std::nothrow) CalculatedRoute(*this));
}

void CalculatedRoute::SplitTurnAroundStart() {
    std::vector<RouteElement>& elements = Elements();
    if (elements.size() < 2) {
        return;
    }
    std::vector<GeoPointF> shape;
    if (!map_ || !map_->GetShapePoints(elements[0].linkId, shape) || shape.empty()) {
        return;
    }
    const GeoPointF& next = elements[1].startPoint;
    const double d1 = Distance(shape.front(), next);
    const double d2 = Distance(shape.back(), next);
    // Without a link end near the next element's start, the far end cannot be told, and the route
    // stays unsplit.
    if (!(d1 < kNearPoint || d2 < kNearPoint)) {
        return;
    }
    // Afterwards the shape runs from the far end to the end where the route goes on.
    if (d1 < d2) {
        std::reverse(shape.begin(), shape.end());
    }
    const auto full = static_cast<std::int32_t>(RemainingLength(shape, shape.front()));
    const RouteElement before = elements[0];
    // A first element without length gives no ratio: its parts then take no time.
    const double perMetre = before.length > 0 ? static_cast<double>(before.travelTime) /
                                                    static_cast<double>(before.length)
                                              : 0.0;
    RouteElement& whole = elements[0];
    whole.startPoint = shape.front();
    whole.length = full;
    whole.travelTime = static_cast<std::int32_t>(static_cast<double>(full) * perMetre);
    // Keeps the original start point and covers the way to the far end. With a link of 100 m and a
    // first element of 40 m taking 20, the rate is 0.5: the whole link gets 100 m and 50, this
    // part 60 m and 30.
    RouteElement onwards = before;
    onwards.length = full - before.length;
    onwards.travelTime = static_cast<std::int32_t>(static_cast<double>(onwards.length) * perMetre);
    elements.insert(elements.begin(), onwards);
}
