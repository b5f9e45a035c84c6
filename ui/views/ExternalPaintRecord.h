#pragma once
// The record the map view hands to the companion library's external paint function, by
// value: 1120 bytes, little-endian. The view writes only the fields named here; the rest
// stays zero from construction on.

#include "platform/gdi/Gdi.h"
#include "platform/modules/Commod02Library.h"

#include <bit>
#include <cstddef>
#include <cstdint>

struct ExternalPaintRecord {
    std::uint32_t dc = 0;    // memory DC holding a copy of the screen, valid during the call
    std::int32_t width = 0;  // screen width in pixels
    std::int32_t height = 0; // screen height in pixels
    std::uint32_t reserved0 = 0;
    // Map points (degrees) of the visible ground's upper-left and upper-right corners (below
    // the horizon) and of the view's lower-right corner.
    double upperLeftLongitude = 0.0;
    double upperLeftLatitude = 0.0;
    double upperRightLongitude = 0.0;
    double upperRightLatitude = 0.0;
    double lowerRightLongitude = 0.0;
    double lowerRightLatitude = 0.0;
    // The last GPS fix.
    std::int32_t speed = 0;   // km/h
    std::int32_t heading = 0; // degrees
    float hdop = 0.0f;
    std::int32_t longitude = 0; // degrees x 1000000, truncated toward zero
    std::int32_t latitude = 0;  // degrees x 1000000, truncated toward zero
    std::uint8_t reserved1[24] = {};
    std::uint8_t is3D = 0;
    std::uint8_t reserved2[1011] = {};

    // The layer's GDI handles fit 32 bits (the companion library's word size).
    void SetDc(HDC memoryDc) {
        dc = static_cast<std::uint32_t>(reinterpret_cast<UINT_PTR>(memoryDc));
    }
    Commod02::PaintRecordBytes Bytes() const {
        return std::bit_cast<Commod02::PaintRecordBytes>(*this);
    }
};

static_assert(std::endian::native == std::endian::little, "the record is little-endian");
static_assert(sizeof(ExternalPaintRecord) == Commod02::kPaintRecordSize);
static_assert(offsetof(ExternalPaintRecord, width) == 4);
static_assert(offsetof(ExternalPaintRecord, upperLeftLongitude) == 16);
static_assert(offsetof(ExternalPaintRecord, lowerRightLatitude) == 56);
static_assert(offsetof(ExternalPaintRecord, speed) == 64);
static_assert(offsetof(ExternalPaintRecord, hdop) == 72);
static_assert(offsetof(ExternalPaintRecord, latitude) == 80);
static_assert(offsetof(ExternalPaintRecord, is3D) == 108);
