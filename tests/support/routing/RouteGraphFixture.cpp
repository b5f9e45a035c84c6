#include "tests/support/routing/RouteGraphFixture.h"

#include "routing/RouteCacheBudget.h"

RouteGraphFixture::RouteGraphFixture(const RouteNetwork& network, std::uint32_t pageSize,
                                     bool compact)
    : previousBudget(RouteCacheBudget()) {
    SetRouteCacheBudget(2048);
    RouteSectionOptions options;
    options.pageSize = pageSize;
    files = LayOutRouteSection(network, options);
    RouteDataWriter::Section section;
    section.files = files;
    section.compact = compact;
    RouteDataWriter writer;
    writer.AddSection(section);
    writer.WriteTo(root, L"\\Maps\\Net");
    loaded = LoadRouteData(graph, L"\\Maps\\Net\\Route.rd");
}

RouteGraphFixture::~RouteGraphFixture() {
    SetRouteCacheBudget(previousBudget);
}
