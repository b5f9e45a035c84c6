#pragma once
// Opening helpers of the routing tests: a section written by the route-data writer into a
// temporary device root, opened as either page-file kind.

#include "routing/LoadedRoutePageFile.h"
#include "routing/RoutePageFile.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/routing/RouteDataWriter.h"

#include <memory>
#include <string>

enum class PageFileKind { Loaded, Paged };

// Writes the section under folder (page file, ".sep", "Index") and answers the parameters
// the route data loader would pass for it.
RoutePageFileParameters WriteRouteSection(const TempDeviceRoot& root, const std::wstring& folder,
                                          const RouteDataWriter::Section& section);

// A page file of the kind over the parameters; null when it does not open. Paged files get
// a retry wait that returns at once.
std::unique_ptr<RoutePageFile> OpenRoutePageFile(PageFileKind kind,
                                                 const RoutePageFileParameters& parameters,
                                                 MapLinkAdapterPtr adapter = MapLinkAdapterPtr());
