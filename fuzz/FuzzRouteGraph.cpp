// Loads a routing graph whose section page file comes from the bytes and reads every crossing
// the way the route search does: its turn table and extra block, and its links in every
// transport mode, forward and backward, with a path history. Layout: byte 0 page size
// (16 x (1 + b)), byte 1 flags (bit 0 compact pages, bit 1 street attributes), bytes 2-3 last
// page, bytes 4-5 last offset, bytes 6-7 the length of a crossing-to-street file, that file,
// then the page file. Positions are resolved through the crossing-to-street entries too.
#include "routing/LinkIterator.h"
#include "routing/PathHistory.h"
#include "routing/RouteCacheBudget.h"
#include "routing/RouteDataLoader.h"
#include "routing/RoutingGraph.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/framework/IniTextWriter.h"

#include <cstdint>
#include <string_view>

namespace {

class History : public PathHistory {
public:
    void StepBack() override { ++at_; }
    bool IsValid() const override { return at_ < 3; }
    void Rewind() override { at_ = 0; }
    std::uint32_t Current() const override { return at_; }
    PendingManoeuvres& Pending() override { return pending_; }

private:
    std::uint32_t at_ = 0;
    PendingManoeuvres pending_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempDeviceRoot root;
    if (size < 8) {
        return 0;
    }
    SetRouteCacheBudget(2048);
    std::size_t c2vovSize = data[6] | (data[7] << 8);
    c2vovSize = c2vovSize < size - 8 ? c2vovSize : size - 8;
    const char* bytes = reinterpret_cast<const char*>(data);
    root.WriteHostFile(L"\\g\\C2VOV", std::string_view(bytes + 8, c2vovSize));
    root.WriteHostFile(L"\\g\\net.dat",
                       std::string_view(bytes + 8 + c2vovSize, size - 8 - c2vovSize));
    IniTextWriter ini;
    ini.Set(L"General", L"Maps", 1)
        .Set(L"General", L"Format", 0)
        .Set(L"General", L"DeFrag", data[1] & 1)
        .Set(L"General", L"Additional street attributes", (data[1] >> 1) & 1)
        .Set(L"General", L"C2VOV", (data[1] & 4) ? L"C2VOV" : L"")
        .Set(L"Map 0", L"Name", L"net.dat")
        .Set(L"Map 0", L"Page Size", 16 * (1 + data[0]))
        .Set(L"Map 0", L"Crossings", 64)
        .Set(L"Map 0", L"Last page", data[2] | (data[3] << 8))
        .Set(L"Map 0", L"Last offset", data[4] | (data[5] << 8))
        .Set(L"Map 0", L"x2", L"1.0")
        .Set(L"Map 0", L"y2", L"1.0");
    ini.WriteTo(root, L"\\g\\Route.rd");
    RoutingGraph graph;
    if (!LoadRouteData(graph, L"\\g\\Route.rd")) {
        return 0;
    }
    for (std::uint32_t word : {0u, 1u, 2u, 100u, 0xFFFFFFFFu}) {
        GraphPosition position;
        position.queryPoint = GeoPointF{0.5f, 0.5f};
        position.searchRadius = 20000.0f;
        position.linkWord = word;
        graph.ResolveCrossing(position);
        RoutingGraph::JunctionRecord junction;
        junction.point = position.queryPoint;
        junction.arrivingLink = word;
        graph.GetJunctionLinks(junction, 1);
    }
    CrossingPtr crossing = graph.OpenCrossing(CrossingRef::At(RecordPos{0, 0}, 0));
    CrossingPtr other = graph.OpenCrossing(CrossingRef::At(RecordPos{0, 0}, 0));
    for (int steps = 0; crossing && crossing->IsValid() && steps < 500; ++steps) {
        crossing->GetExtras();
        crossing->GetCoordinates();
        graph.OpenBorderTwin(*crossing);
        for (std::uint32_t a = 0; a < 16; ++a) {
            crossing->IsTurnProhibited(a, (a * 7) % 16);
        }
        History history;
        for (std::uint32_t mode : {0u, 1u, 2u, 3u, 4u, 9u, 12u}) {
            for (bool forward : {true, false}) {
                for (std::uint8_t entry :
                     {std::uint8_t{0}, std::uint8_t{1}, LinkIterator::kNoEntryLink}) {
                    LinkIteratorPtr it = graph.OpenLinks(*crossing, forward, entry, mode, &history);
                    for (int n = 0; it && it->IsValid() && n < 32; ++n) {
                        it->GetLength();
                        it->GetTargetNumber();
                        it->Next();
                    }
                }
            }
        }
        for (LinkIteratorPtr it = graph.OpenAllLinks(*crossing, 0, 2); it && it->IsValid();
             it->Next()) {
            it->GetCostClass();
            it->GetAttributes();
            it->GetAccessValue();
            it->GetDirection();
            it->IsMergedLink();
            other->MoveToTarget(*it);
            other->GetNumber();
        }
        crossing->Next();
    }
    return 0;
}
