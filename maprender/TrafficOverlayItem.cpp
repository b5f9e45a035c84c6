#include "maprender/TrafficOverlayItem.h"

#include "maprender/IOverlayWindow.h"
#include "maprender/ITrafficMessage.h"

#include <iterator>
#include <map>

namespace {

constexpr std::uint32_t kIdMask = 0x0FFFFFFFu;

// Points ordered by x, then by y.
struct PointLess {
    bool operator()(const GeoPointF& a, const GeoPointF& b) const {
        return a.x < b.x || (!(b.x < a.x) && a.y < b.y);
    }
};

bool SamePoint(const GeoPointF& a, const GeoPointF& b) {
    return a.x == b.x && a.y == b.y;
}

struct Edge {
    std::uint32_t object;
    GeoPointF end;
    bool forward;
};

using Outgoing = std::multimap<GeoPointF, Edge, PointLess>;
using Incoming = std::multimap<GeoPointF, std::uint32_t, PointLess>;

void AddEdge(Outgoing& out, Incoming& in, std::uint32_t object, GeoPointF from, GeoPointF to,
             bool forward) {
    out.emplace(from, Edge{object, to, forward});
    in.emplace(to, object);
}

// The first outgoing edge whose start no edge of another object leads into.
Outgoing::const_iterator FindStart(const Outgoing& out, const Incoming& in) {
    for (auto it = out.begin(); it != out.end(); ++it) {
        bool enteredByOther = false;
        for (auto [i, end] = in.equal_range(it->first); i != end; ++i)
            enteredByOther = enteredByOther || i->second != it->second.object;
        if (!enteredByOther)
            return it;
    }
    return out.end();
}

} // namespace

void TrafficOverlayItem::Build(const ITrafficMessage& message, IOverlayWindow& window) {
    path.clear();
    bounds = GeoRectF{kLargest, kLargest, -kLargest, -kLargest};
    for (const std::wstring& name : message.GetSignNames())
        signNames.push_back(name);
    text = message.GetText();
    styleFlag = message.GetEventClassFlag();
    singleDirection = message.GetBothDirectionsFlag() == 0 ? 1 : 0;

    // Elements by object id; a repeated id keeps its first element.
    std::map<std::uint32_t, std::uint32_t> elements;
    for (std::uint32_t word : message.GetLocationElements())
        elements.emplace(word & kIdMask, word);

    std::map<std::uint32_t, OverlayDrawObject> objects;
    Outgoing outgoing;
    Incoming incoming;
    for (const auto& [id, word] : elements) {
        OverlayDrawObject object;
        if (!window.GetMapObject(id, object))
            continue;
        bounds.Union(object.bounds);
        if (object.points.empty()) {
            objects.emplace(id, std::move(object));
            continue;
        }
        const GeoPointF first = object.points.front();
        const GeoPointF last = object.points.back();
        std::uint32_t direction = word >> 30;
        if (direction == 2)
            direction = (object.attributeWord << 21) >> 30;
        if (direction == 1 || direction == 2)
            AddEdge(outgoing, incoming, id, first, last, true);
        if (direction == 2 || direction == 3)
            AddEdge(outgoing, incoming, id, last, first, false);
        objects.emplace(id, std::move(object));
    }

    auto edge = FindStart(outgoing, incoming);
    GeoPointF joint{0.0f, 0.0f};
    for (std::size_t step = 0; edge != outgoing.end() && step < elements.size(); ++step) {
        if (auto found = objects.find(edge->second.object); found != objects.end()) {
            const std::vector<GeoPointF>& points = found->second.points;
            if (edge->second.forward)
                path.insert(path.end(), points.begin(), points.end());
            else
                path.insert(path.end(), points.rbegin(), points.rend());
        }
        // The last point is the next object's first: it goes back in only at the end.
        if (!path.empty()) {
            joint = path.back();
            path.pop_back();
        }
        // The first outgoing edge at the end point, in map order.
        auto next = outgoing.lower_bound(edge->second.end);
        if (next != outgoing.end() && PointLess()(edge->second.end, next->first))
            next = outgoing.end();
        if (next != outgoing.end() && next->second.object == edge->second.object) {
            // A two-way object's own reverse edge: the edge after it, when it starts there.
            auto after = std::next(next);
            next = after != outgoing.end() && SamePoint(after->first, edge->second.end)
                       ? after
                       : outgoing.end();
        }
        edge = next;
    }
    if (!SamePoint(joint, GeoPointF{0.0f, 0.0f}))
        path.push_back(joint);
}
