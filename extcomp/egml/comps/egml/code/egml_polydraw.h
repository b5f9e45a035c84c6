#pragma once
// The rasterisers' shared parts: the geometric clipper (a 16.16 rectangle with outcodes,
// a segment and a polygon clipper, and a depth range for 3D points), the polygon flags and
// the fixed-point vector functions.

#include "extcomp/egml/comps/egml/code/egml.h"

#include <cstdint>

// Polygon flags of DrawPolygon and DrawPolygonEx.
constexpr std::uint32_t eGML_PolyRenderStates = 0x1;  // alpha and texturing from the states
constexpr std::uint32_t eGML_PolyGrow = 0x80;         // grow the outline by one pixel
constexpr std::uint32_t eGML_PolyNegative = 0x100;    // the signed area is negative
constexpr std::uint32_t eGML_PolyPositive = 0x200;    // the signed area is positive
constexpr std::uint32_t eGML_PolyAntiAlias = 0x10000; // anti-aliased fill
constexpr std::uint32_t eGML_PolyClipped = 0x100000;  // the points lie inside the clip

// Line flags of DrawLine (dots take them masked with 0xF0000).
constexpr std::uint32_t eGML_LineCapStart = 0x1;
constexpr std::uint32_t eGML_LineCapEnd = 0x2;
constexpr std::uint32_t eGML_LineExact = 0x10000; // exact coordinates; also anti-aliases
constexpr std::uint32_t eGML_LineAntiAlias = 0x20000;
constexpr std::uint32_t eGML_LineClipped = 0x100000;
constexpr std::uint32_t eGML_LineNarrow = 0x1000000; // set internally below 3 pixels
constexpr std::uint32_t eGML_LinePiece = 0x4000000;  // set internally on split pieces

// The library's clipper. Its state is library-wide and set by the last SetClipRect or
// SetDepthRange: one drawing thread at a time.
namespace eGML_Clip {

// Margin rectangle (x0, y0, x1 - margin + 1.0, y1 - margin + 1.0) for outcodes and
// segments, plain rectangle (x0, y0, x1, y1) for polygons; all 16.16.
void SetClipRect(eGML_Fixed x0, eGML_Fixed y0, eGML_Fixed x1, eGML_Fixed y1, eGML_Fixed margin);
// zmin = near + margin, zmax = far - margin; answers zmax.
eGML_Fixed SetDepthRange(eGML_Fixed nearZ, eGML_Fixed farZ, eGML_Fixed margin);

// 4 left, 1 right, 2 above, 8 below the margin rectangle.
std::uint32_t OutCode(const eGML_Vector2& p);
// The same, plus 0x100 when the point is outside in both x and y.
std::uint32_t OutCodeCorner(const eGML_Vector2& p);

// Clips the segment in place: 0 nothing visible, 1 nothing clipped, 3 an end moved. t0
// and t1 give the visible part as 16.16 fractions of the segment as passed in.
int ClipLineCodes(eGML_Vector2& p0, eGML_Vector2& p1, std::uint32_t code0, std::uint32_t code1,
                  eGML_Fixed* t0, eGML_Fixed* t1);
int ClipLine(eGML_Vector2& p0, eGML_Vector2& p1);
int ClipLineParams(eGML_Vector2& p0, eGML_Vector2& p1, eGML_Fixed* t0, eGML_Fixed* t1);

// Sutherland-Hodgman against the plain rectangle (edges y >= y0, y <= y1, x >= x0,
// x <= x1). Answers library-wide points (stride 8) valid until the next call, or null with
// count 0 when fewer than 3 points are left or memory runs out.
const eGML_Vector2* ClipPolygon(const void* points, std::uint32_t count, std::uint32_t stride,
                                std::uint32_t* outCount);

// Clips a 3D segment to the depth range in place: 0 nothing left, 1 otherwise.
int ClipLineDepth(eGML_Vector3& p0, eGML_Vector3& p1);
// Clips a polygon (or an open polyline) of 3D points into out, which holds at least
// 2 x count points: 0 no point left, 3 points were clipped, 1 none were.
int ClipPolygonDepth(const eGML_Vector3* in, eGML_Vector3* out, std::uint16_t* count, bool closed);

} // namespace eGML_Clip

// Length of a 16.16 vector: floor(sqrt((x^2 + y^2) >> 16)) x 256, so its low 8 bits are 0.
eGML_Fixed eGML_VectorLength(eGML_Fixed dx, eGML_Fixed dy);
// The unit vector, or (1.0, 0) when the length is at most the threshold.
eGML_Vector2 eGML_Normalise(const eGML_Vector2& v, eGML_Fixed threshold);
// 1 when the signed area of the points (integer parts) is negative, else 0; stride 8 or 12.
int eGML_Orientation(const void* points, std::uint32_t count, std::uint32_t stride);
