#pragma once
// One off-screen frame of a map drawer, drawn the way the map window paints: a draw target
// over a 16-bit picture of the frame's size, the projection of the view (flat, or tilted
// with the sky above the horizon), the drawer's Draw, the names the target draws over the map. The
// picture can then be read pixel by pixel or written as a PNG file.

#include "extcomp/egml/comps/egml/code/egml_pocket/DibSurface.h"
#include "framework/geo/GeoPointF.h"
#include "maprender/MapProjection.h"
#include "maprender/MapViewParameters.h"

#include <cstdint>
#include <memory>
#include <string>

class IMapDrawCallback;
class IMapDrawer;

class MapFrame {
public:
    static constexpr int kDefaultWidth = 480;
    static constexpr int kDefaultHeight = 272;

    struct View {
        GeoPointF centre{0.0f, 0.0f}; // degrees
        double scale = 10.0;          // metres per pixel
        std::int32_t tilt = 0;        // degrees; 0 is the flat map
        bool night = false;
    };

    enum class Result {
        Drawn,
        NoPicture,  // the picture of the frame's size could not be made
        NoMap,      // the drawer has no map open
        OutsideMap, // the centre lies outside the map's bounds
        BadView,    // the scale or the tilt cannot be shown
        NotDrawn,   // the drawer cannot draw this view (no level or data for the scale)
    };

    MapFrame(int width, int height);
    MapFrame(const MapFrame&) = delete;
    MapFrame& operator=(const MapFrame&) = delete;

    // Sets up the view's projection and day or night style and draws one frame; the
    // callback, when given, takes part in the drawing as the map window's does.
    Result Draw(IMapDrawer& drawer, const View& view, IMapDrawCallback* callback = nullptr);
    // The picture's device context, for drawing over the frame.
    HDC GetDC() const { return picture_->GetMemoryDC(); }

    int Width() const { return width_; }
    int Height() const { return height_; }
    // RGB565 of the last frame; 0 outside the picture.
    std::uint16_t Pixel(int x, int y) const;
    // The picture as an 8-bit RGB PNG file; false (with the reason) when it cannot be
    // written.
    bool WritePng(const std::string& path, std::string& error) const;

    // The projection of the view, as Draw sets it up; null when the view cannot be shown.
    static std::unique_ptr<MapProjection> MakeProjection(const View& view, int width, int height);
    static const char* ResultText(Result result);

private:
    int width_;
    int height_;
    DibSurfacePtr picture_;
    MapViewParametersPtr parameters_;
};
