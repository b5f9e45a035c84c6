// graphdump: lists the crossings and links of each section of a map's routing data, so that
// a person can look at a network.
//
//   graphdump <route data settings (.rd) | map container (.map)> [-mode N]
//
// Each crossing: its section, position (page/offset), number and coordinates, then one line
// per link: number, target position, length, class, direction code, link id, and whether a
// car (mode 1, or the mode given) may take it forward.

#include "framework/core/ErrorInfo.h"
#include "platform/files/Files.h"
#include "routing/LinkIterator.h"
#include "routing/RouteDataLoader.h"
#include "routing/RoutingGraph.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

std::wstring ToDevicePath(const fs::path& hostPath) {
    std::wstring path = fs::absolute(hostPath).lexically_normal().wstring();
    for (wchar_t& c : path) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    return path;
}

int Usage() {
    std::fprintf(stderr, "usage: graphdump <route data (.rd) | map container (.map)> [-mode N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        return Usage();
    }
    std::uint32_t mode = 1;
    if (argc == 4) {
        if (std::string(argv[2]) != "-mode") {
            return Usage();
        }
        mode = static_cast<std::uint32_t>(std::atoi(argv[3]));
    }
    std::error_code ec;
    if (!fs::is_regular_file(argv[1], ec)) {
        std::fprintf(stderr, "graphdump: %s: no such file\n", argv[1]);
        return 1;
    }
    platform::SetDeviceRoot("/");
    RoutingGraph graph;
    if (!LoadRouteData(graph, ToDevicePath(argv[1]))) {
        IErrorInfo* error = GetThreadErrorInfo();
        std::fprintf(stderr, "graphdump: %s: cannot load the route data (error %u)\n", argv[1],
                     error != nullptr ? error->GetErrorCode() : 0u);
        return 1;
    }
    for (std::uint16_t section = 0; section < graph.GetSectionCount(); ++section) {
        const GeoRectF r = graph.GetSectionRect(section);
        std::printf("section %u: %u crossings, rectangle %.6f %.6f %.6f %.6f\n", section,
                    graph.GetSectionCrossingCount(section), r.x0, r.y0, r.x1, r.y1);
        CrossingPtr crossing = graph.OpenCrossing(CrossingRef::At(RecordPos{0, 0}, section));
        for (; crossing && crossing->IsValid(); crossing->Next()) {
            const RecordPos at = crossing->Position();
            const GeoPointF p = crossing->GetCoordinates();
            std::printf("  crossing %u/%u number %d at %.6f %.6f%s\n", at.page, at.offset,
                        crossing->GetNumber(), p.x, p.y,
                        crossing->GetBorderTwin().IsNone() ? "" : " (border)");
            std::set<std::uint32_t> usable;
            for (LinkIteratorPtr it =
                     graph.OpenLinks(*crossing, true, LinkIterator::kNoEntryLink, mode, nullptr);
                 it && it->IsValid(); it->Next()) {
                usable.insert(it->GetLinkNumber());
            }
            for (LinkIteratorPtr it = graph.OpenAllLinks(*crossing, 0, mode); it && it->IsValid();
                 it->Next()) {
                const RecordPos target = it->GetTargetRef().Position();
                std::printf("    link %u -> %u/%u length %u m class %u direction %u id %u%s\n",
                            it->GetLinkNumber(), target.page, target.offset, it->GetLength(),
                            it->GetRoadClass(), it->GetDirection(), it->GetLinkId(),
                            usable.count(it->GetLinkNumber()) ? "" : " (not usable)");
            }
        }
    }
    return 0;
}
