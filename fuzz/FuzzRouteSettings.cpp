// Loads route data whose settings file "Route.rd" is the bytes, beside the files of two
// sections, a segment-to-object and an object-to-segment table and a crossing-to-street
// file (fuzzinputs::RouteData, written once), and asks the graph what the route search
// asks of those tables.
#include "fuzz/FuzzInputs.h"
#include "routing/RouteDataLoader.h"
#include "routing/RoutingGraph.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempDeviceRoot root;
    static const bool written = (fuzzinputs::RouteData().WriteTo(root, L"\\r"), true);
    root.WriteHostFile(L"\\r\\Route.rd",
                       std::string_view(reinterpret_cast<const char*>(data), size));
    RoutingGraph graph;
    if (!written || !LoadRouteData(graph, L"\\r\\Route.rd"))
        return 0;
    for (std::uint16_t section = 0; section < graph.GetSectionCount() && section < 4; ++section) {
        graph.GetSectionRect(section);
        graph.GetSectionCrossingCount(section);
        graph.OptimizationStart(section);
    }
    std::vector<std::uint32_t> links;
    for (std::uint32_t id : {0u, 1u, 2u, 3u, 4u, 1000u, 0x80000002u}) {
        graph.GetObjectLinks(links, id);
        graph.GetLinkObject(id);
        graph.ExpandLinkChain(id);
        graph.MapMergedLink(id);
    }
    return 0;
}
