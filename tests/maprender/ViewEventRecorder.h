#pragma once
// Records the events of a view state in the order they fire, as short names with their
// arguments.

#include "framework/core/ConnectionList.h"
#include "maprender/MapViewState.h"

#include <string>
#include <vector>

class ViewEventRecorder {
public:
    explicit ViewEventRecorder(MapViewState& view) {
        view.ViewChanged()->connect(this, &ViewEventRecorder::OnView);
        view.ProjectionChanged()->connect(this, &ViewEventRecorder::OnProjection);
        view.CenterChanged()->connect(this, &ViewEventRecorder::OnCenter);
        view.ScaleChanged()->connect(this, &ViewEventRecorder::OnScale);
        view.ScrollInfoChanged()->connect(this, &ViewEventRecorder::OnScrollInfo);
        view.HeadingChanged()->connect(this, &ViewEventRecorder::OnHeading);
    }

    void OnView() { names.push_back("view"); }
    void OnProjection(MapProjection* projection) {
        names.push_back("projection");
        projections.push_back(projection);
    }
    void OnCenter(GeoPoint center) {
        names.push_back("center");
        centers.push_back(center);
    }
    void OnScale(double scale) {
        names.push_back("scale");
        scales.push_back(scale);
    }
    void OnScrollInfo(ScrollInfoWords words) {
        names.push_back("scroll");
        scrolls.push_back(words);
    }
    void OnHeading(double heading) {
        names.push_back("heading");
        headings.push_back(heading);
    }

    void Clear() {
        names.clear();
        projections.clear();
        centers.clear();
        scales.clear();
        scrolls.clear();
        headings.clear();
    }

    vexo::ConnectionList& GetConnectionList() { return connections_; }

    std::vector<std::string> names;
    std::vector<MapProjection*> projections;
    std::vector<GeoPoint> centers;
    std::vector<double> scales;
    std::vector<ScrollInfoWords> scrolls;
    std::vector<double> headings;

private:
    vexo::ConnectionList connections_;
};
