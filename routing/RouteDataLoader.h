#pragma once
// Loads a routing graph from a map's route data: a settings file (extension "rd" or "RD")
// beside its section files, or a map container (extension "map", any case) that holds the
// settings, a "MapInfo.txt" of version 5.x and the section files. Failures leave a module
// error (RoutingErrors.h) and answer false; the graph keeps what was loaded until then.
//
// File names in the settings are taken relative to the map folder, with or without
// separators in them; an absolute name or one with a ".." component is refused, so map data
// cannot send the program to files outside its folder.

#include "routing/MapLinkAdapter.h"

#include <string>

class RoutingGraph;
class SfsMount;

class RouteDataLoader {
public:
    static bool Load(RoutingGraph& graph, const std::wstring& path, MapLinkAdapterPtr adapter);
};

// The graph's route data from the path (see RouteDataLoader).
bool LoadRouteData(RoutingGraph& graph, const std::wstring& path,
                   MapLinkAdapterPtr adapter = MapLinkAdapterPtr());

// folder + "\" + name for a name inside the folder; false for an empty name, an absolute
// one ("\x", "/x", "C:x") or one with a ".." component.
bool ResolveMapFileName(const std::wstring& folder, const std::wstring& name, std::wstring& out);

// Mounts every "*.sfs" file of the folder (not recursing); whether the mount holds any.
bool MountSfsFiles(SfsMount& mount, const std::wstring& folder);
