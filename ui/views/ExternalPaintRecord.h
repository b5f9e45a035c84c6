#pragma once
// The record the map view hands to the companion library's external paint function after
// each map paint: the screen copy's device context, the screen size, three corners of the
// visible ground, the last GPS fix and the 3D flag. 1120 bytes, little-endian, laid out as
// the library reads it; the bytes the view never writes stay zero.

#include "platform/gdi/Gdi.h"
#include "platform/modules/Commod02Library.h"

#include <bit>
#include <cstddef>
#include <cstdint>

struct ExternalPaintRecord {
    // Memory device context holding a copy of the screen, valid only during the call.
    std::uint32_t deviceContext = 0;
    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
    std::uint8_t unused12[4] = {};
    // Degrees, east and north positive: the upper-left and upper-right corners of the
    // visible ground (below the horizon) and the lower-right corner of the view.
    double upperLeftLongitude = 0;
    double upperLeftLatitude = 0;
    double upperRightLongitude = 0;
    double upperRightLatitude = 0;
    double lowerRightLongitude = 0;
    double lowerRightLatitude = 0;
    // The last GPS fix: km/h, degrees, HDOP, and the position in millionths of a degree.
    std::int32_t speed = 0;
    std::int32_t heading = 0;
    float hdop = 0;
    std::int32_t longitude = 0;
    std::int32_t latitude = 0;
    std::uint8_t unused84[24] = {};
    std::uint8_t is3D = 0;
    std::uint8_t unused109[1011] = {};

    void SetDeviceContext(HDC dc) {
        deviceContext = static_cast<std::uint32_t>(reinterpret_cast<UINT_PTR>(dc));
    }
    Commod02::PaintRecordBytes Bytes() const {
        return std::bit_cast<Commod02::PaintRecordBytes>(*this);
    }
};

static_assert(std::endian::native == std::endian::little, "the record is little-endian");
static_assert(sizeof(ExternalPaintRecord) == Commod02::kPaintRecordSize);
static_assert(offsetof(ExternalPaintRecord, screenWidth) == 4);
static_assert(offsetof(ExternalPaintRecord, upperLeftLongitude) == 16);
static_assert(offsetof(ExternalPaintRecord, lowerRightLatitude) == 56);
static_assert(offsetof(ExternalPaintRecord, speed) == 64);
static_assert(offsetof(ExternalPaintRecord, hdop) == 72);
static_assert(offsetof(ExternalPaintRecord, latitude) == 80);
static_assert(offsetof(ExternalPaintRecord, is3D) == 108);
