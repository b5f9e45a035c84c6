#pragma once
// The zones of a map from "zonedef.zdf": per zone an inner and an outer rectangle, and the
// switch matrix that names, for a route between two zones, the zones it may pass through.

#include "framework/geo/GeoRectF.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ZoneDefinition {
public:
    // Most zones a file may declare; the switch matrix takes the cube of the count in bytes.
    static constexpr std::int32_t kMaxZones = 256;

    // Reads the file whole through the route data streams. A missing file, a count that is
    // negative or above kMaxZones, an item that is not a number, a file that ends before the
    // zones do, or no "S:" after them: false, with a debug text.
    bool Read(const wchar_t* path);
    // The same on text already in memory.
    bool Parse(const char* text, std::size_t size);

    std::int32_t Count() const { return count_; }
    const GeoRectF& Inner(std::int32_t zone) const { return inner_[zone]; }
    const GeoRectF& Outer(std::int32_t zone) const { return outer_[zone]; }
    // A route between zones i and j may use zone k; false for any zone outside the count.
    bool Allows(std::int32_t i, std::int32_t j, std::int32_t k) const;

private:
    std::int32_t count_ = 0;
    std::vector<GeoRectF> inner_;
    std::vector<GeoRectF> outer_;
    std::vector<std::uint8_t> matrix_; // [i][j][k] at (i * count + j) * count + k
};
