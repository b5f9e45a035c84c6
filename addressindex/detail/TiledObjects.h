#pragma once
// The map objects of one kind around the segments of a street, read from the map tile by
// tile as a walk along the street reaches the tiles, so that the map is read once for an
// area however many segments look around in it. A walk asks for the objects whose bounds
// meet a rectangle; they come in ascending id order, as a rectangle selection of the map
// gives them. Objects a walk will never need again leave the tiles' lists as they are read.

#include "framework/geo/GeoRect.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class MapDataset;
struct RidlObject;

class TiledObjects {
public:
    // Tiles four times as wide as a segment's neighbourhood margin (1000 micro-degrees).
    static constexpr std::int64_t kTile = 4000;
    // A rectangle over more tiles than this is read from the map at once.
    static constexpr std::int64_t kMostTiles = 64;

    struct Object {
        std::uint32_t id;
        GeoRect bounds;
        std::uint32_t attributes;
    };
    // Which objects are kept: each is asked once.
    using Keep = std::function<bool(const RidlObject&)>;
    // Whether an object will never be needed again.
    using Done = std::function<bool(std::uint32_t id)>;

    TiledObjects(MapDataset& dataset, Keep keep);

    // The kept objects whose bounds meet the rectangle, ascending by id, each once; those
    // done are left out and forgotten by the tiles.
    void Around(const GeoRect& rect, const Done& done, std::vector<Object>& out);

private:
    static std::int64_t TileOf(std::int32_t v);
    static std::int32_t Edge(std::int64_t tile);
    void Read(const GeoRect& rect, std::vector<std::uint32_t>& out);
    void Take(std::vector<std::uint32_t>& list, const GeoRect& rect, const Done& done,
              std::vector<std::uint32_t>& out);

    static constexpr std::uint32_t kNotKept = 0xFFFFFFFFu;

    MapDataset& dataset_;
    Keep keep_;
    std::vector<Object> objects_;
    std::vector<std::uint32_t> stamps_; // per object: the call that last gave it out
    std::uint32_t call_ = 0;
    std::unordered_map<std::uint32_t, std::uint32_t> indexOf_; // id: object, or not kept
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> tiles_;
};
