#pragma once
// The automatic zoom tables of the map control: the 2D speed table (speed -> view width in
// kilometres across the window) and the 3D table (speed -> camera and scale). Parsed from
// the preference texts, searched by the vehicle's speed, and turned into the window's scale
// or the perspective camera's values.

#include <cstdint>
#include <string>
#include <vector>

struct SpeedZoomEntry {
    double speed = 0.0;
    double viewWidth = 0.0;
};

// Memory order; the text order is speed-factor-tilt-distance-scale.
struct Zoom3DEntry {
    double speed = 0.0;
    double eyeDistance = 0.0;
    double scale = 0.0;
    double tiltBase = 0.0;
    double perspectiveFactor = 0.0;
};

// The camera values a 3D entry gives a window of a height.
struct Zoom3DCamera {
    std::int32_t tilt = 0;
    float perspectiveFactor = 0.0f;
    bool setPerspectiveFactor = false; // only a factor >= 1.0 is applied
    std::int32_t eyeDistance = 0;
    bool setEyeDistance = false; // only a distance >= 0 is applied
    double scale = 0.0;
};

class ZoomTables {
public:
    static constexpr const wchar_t* kDefaultSpeedTable = L"0-0.2,20-0.4,65-1,90-2,120-4";
    static constexpr const wchar_t* kDefault3DTable =
        L"0-50-40-150-0.7 , 20-50-47-160-1 , 65-50-49-170-1.4 , 90-50-52-180-2 , 120-50-54-190-3";
    // The speed of a position whose speed is unknown (-1 widened).
    static constexpr std::uint32_t kUnknownSpeed = 0xFFFFFFFFu;

    // Starts with the built-in tables, the current entries being the first of each.
    ZoomTables();

    // Replaces both tables; entries that do not parse are skipped. The current entries stay.
    void setZoomTables(const std::wstring& speedTable, const std::wstring& table3D);

    // The last entry in list order whose speed is strictly below the given one becomes the
    // current entry; without one the current entry stays. The current entry is returned.
    const SpeedZoomEntry& selectSpeedEntry(std::uint32_t speed);
    const Zoom3DEntry& select3DEntry(std::uint32_t speed);

    const std::vector<SpeedZoomEntry>& SpeedTable() const { return speedTable_; }
    const std::vector<Zoom3DEntry>& Table3D() const { return table3D_; }

    // The 2D scale (metres per pixel) of an entry in a window of the given width in pixels.
    static double AutoZoomScale(const SpeedZoomEntry& entry, std::int32_t windowWidth);
    // The camera of the 3D update in a window of the given height. When switching into 3D
    // the perspective factor is scaled by the height (switching = true).
    static Zoom3DCamera CameraFor(const Zoom3DEntry& entry, std::int32_t windowHeight,
                                  float displayScaleFactor, bool switching);

private:
    std::vector<SpeedZoomEntry> speedTable_;
    std::vector<Zoom3DEntry> table3D_;
    SpeedZoomEntry currentSpeed_;
    Zoom3DEntry current3D_;
};
