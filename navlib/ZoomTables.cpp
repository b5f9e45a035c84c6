/*
 * Turns the preference texts into two tables, picks an entry by speed and converts it into a 2D
 * scale or camera values. A selection is kept as a copy in a current entry, so an answer can
 * depend on earlier calls: with no entry below the speed the last choice is returned again. The
 * two conversions are static and use only their arguments.
 */
#include "navlib/ZoomTables.h"

#include <cmath>
#include <cwchar>

namespace {

// Calls the reader on every ","-separated entry of the text.
template <typename Reader> void ForEachEntry(const std::wstring& text, Reader reader) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(L',', start);
        if (end == std::wstring::npos)
            end = text.size();
        reader(text.substr(start, end - start));
        start = end + 1;
    }
}

template <typename Entry>
const Entry& Select(const std::vector<Entry>& table, Entry& current, std::uint32_t speed) {
    const double value = static_cast<double>(speed);
    // There is no early exit, so the last match wins. In the built-in speed table 70 passes 0, 20
    // and 65 and gives the width 1; 65 itself fails the strict test and gives 0.4.
    for (const Entry& entry : table)
        if (entry.speed < value)
            current = entry;
    return current;
}

} // namespace

ZoomTables::ZoomTables() {
    setZoomTables(kDefaultSpeedTable, kDefault3DTable);
    currentSpeed_ = speedTable_.front();
    current3D_ = table3D_.front();
}

void ZoomTables::setZoomTables(const std::wstring& speedTable, const std::wstring& table3D) {
    speedTable_.clear();
    ForEachEntry(speedTable, [this](const std::wstring& item) {
        SpeedZoomEntry entry;
        if (std::swscanf(item.c_str(), L"%lf-%lf", &entry.speed, &entry.viewWidth) == 2)
            speedTable_.push_back(entry);
    });
    table3D_.clear();
    ForEachEntry(table3D, [this](const std::wstring& item) {
        Zoom3DEntry entry;
        // The text 20-50-47-160-1 is read as speed 20, factor 50, tilt 47, distance 160 and scale
        // 1.
        if (std::swscanf(item.c_str(), L"%lf-%lf-%lf-%lf-%lf", &entry.speed,
                         &entry.perspectiveFactor, &entry.tiltBase, &entry.eyeDistance,
                         &entry.scale) == 5)
            table3D_.push_back(entry);
    });
}

const SpeedZoomEntry& ZoomTables::selectSpeedEntry(std::uint32_t speed) {
    return Select(speedTable_, currentSpeed_, speed);
}

const Zoom3DEntry& ZoomTables::select3DEntry(std::uint32_t speed) {
    return Select(table3D_, current3D_, speed);
}

double ZoomTables::AutoZoomScale(const SpeedZoomEntry& entry, std::int32_t windowWidth) {
    // A width of 1 km over 800 pixels gives 1 / 800 * 1000 = 1.25.
    return entry.viewWidth / static_cast<double>(windowWidth) * 1000.0;
}

Zoom3DCamera ZoomTables::CameraFor(const Zoom3DEntry& entry, std::int32_t windowHeight,
                                   float displayScaleFactor, bool switching) {
    Zoom3DCamera camera;
    const float h = static_cast<float>(windowHeight);
    const double root = std::sqrt(static_cast<double>(h * 0.0034364262f));
    // A height of 1164 gives a root of about 2, which halves the tilt.
    camera.tilt = static_cast<std::int32_t>(static_cast<float>(entry.tiltBase / root));
    camera.perspectiveFactor =
        switching ? static_cast<float>(h * entry.perspectiveFactor * 0.003436426116838488)
                  : static_cast<float>(entry.perspectiveFactor);
    camera.setPerspectiveFactor = camera.perspectiveFactor >= 1.0f;
    camera.eyeDistance = static_cast<std::int32_t>(entry.eyeDistance);
    camera.setEyeDistance = camera.eyeDistance >= 0;
    camera.scale = entry.scale / static_cast<double>(displayScaleFactor);
    return camera;
}
