#pragma once
// The routing network of a fixture town: its roads of level 0, split at their crossings.
// Crossings are the roads' end points and every point that several roads share; each piece
// of road between two crossings becomes a road of the network, with link ids 2, 4, 6, ...
// in the order of the town's objects. Road classes are the type codes' last two digits
// (capped at 31); the one-way code of the attribute word (bits 9-10) gives the direction.
// Each piece names the map object it belongs to (its id on level 0 of the town's map); the
// route data carry that as the segment-to-object index ("S2OFsr"): per object, the link ids
// of its pieces.

#include "framework/geo/GeoPointF.h"
#include "tools/writers/mapdata/FixtureMapDescription.h"
#include "tools/writers/routing/RouteDataWriter.h"
#include "tools/writers/routing/RouteNetwork.h"

#include <cstddef>
#include <string>
#include <vector>

class DeviceFiles;

struct TownRouteNetwork {
    struct Piece {
        std::size_t object = 0; // index into the town's objects
        std::uint32_t linkId = 0;
        std::uint32_t objectId = 0;    // the map object (its id on level 0)
        std::vector<GeoPointF> points; // in the road's digitised direction
    };
    RouteNetwork network;
    std::vector<Piece> pieces;
};

TownRouteNetwork BuildTownRouteNetwork(const FixtureTown& town);

// The name of the segment-to-object index file beside "Route.rd".
inline constexpr const wchar_t* kTownSegmentToObjectFile = L"Net0.s2o";

// Writes the town's route data ("Route.rd" with one section "Net0.dat" and its ".sep" and
// "Index", and the segment-to-object index) into the device folder; nothing when the town has no
// routing network. Answers the section as written.
RouteDataWriter::Section WriteTownRouteData(const FixtureTown& town, const DeviceFiles& root,
                                            const std::wstring& folder);

// The town's route data as a writer (no sections when the town has no routing network).
RouteDataWriter TownRouteDataWriter(const FixtureTown& town);
