#pragma once
// What the route manager view's and the route view's tests run on, on top of the route
// calculation's fakes (RouteCalculationFakes.h, whose log they write to): a routing manager
// that blocks the road ahead, a map control logging the route views' calls, the popups
// answering as set, and stops of fixed texts and leg values.

#include "tests/support/ui/views/RouteCalculationFakes.h"
#include "ui/views/IRouteViewDialogs.h"

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

// Logs "blockRoadAhead(<distance>[, progress][, recalculate])", a distance above 0 answering
// the roads, and "startSimulation(<limit>[, progress])", answering simulationResult.
class BlockingRouting : public RecordingRouting {
public:
    std::vector<BlockedRoad> blockRoadAhead(std::int32_t distance, IProgressCallback* progress,
                                            bool recalculate) override;
    bool startSimulation(const RouteManagerPtr& routeManager, std::int32_t maximumLength,
                         IProgressCallback* progress, bool stopWithNavigation) override;
    std::vector<BlockedRoad> roads;
    bool simulationResult = true;
};

// Logs "setBlockedRoads(<n>)", "zoomToRoute", "clearRoute", "setFollowPosition(<0|1>)" and
// "set3DView(<0|1>)" besides the calculation's calls.
class RouteViewMapControl : public RecordingMapControl {
public:
    void setBlockedRoads(const std::vector<BlockedRoad>& roads) override;
    void zoomToRoute() override;
    void clearRoute() override;
    void setFollowPosition(bool on) override;
    void set3DView(bool on) override;
};

// A stop without a map: display and address texts, leg length and time as given (-1: the
// leg is not calculated), stored under a country when it has one; its clones are the same.
class FixedStop : public TargetImpl {
public:
    FixedStop(std::wstring display, std::wstring address, std::int32_t length, std::int32_t seconds,
              std::uint32_t country = 0);
    std::wstring getDisplayText(int mode) override;
    std::wstring getAddressText(bool multiLine) override;
    std::int32_t getRouteFirstValue() override { return length_; }
    std::int32_t getRouteSecondValue() override { return seconds_; }
    std::uint32_t getCountryId() override { return country_; }
    bool hasCountry() override { return country_ != 0; }
    TargetHandle clone() override;

private:
    std::wstring display_;
    std::wstring address_;
    std::int32_t length_;
    std::int32_t seconds_;
    std::uint32_t country_;
};

// The route views' popups, logged ("InputText(<prompt>)", "ChooseEntry(<n> entries)",
// "ChooseBlockDistance", "ShowSimpleProgress(<text id>)", "progress closed") and answered
// as set; registered while alive.
class RecordingRouteViewDialogs : public IRouteViewDialogs {
public:
    RecordingRouteViewDialogs();
    ~RecordingRouteViewDialogs() override;

    bool InputText(CWnd* parent, const std::wstring& prompt, std::wstring& text) override;
    INT_PTR ChooseEntry(CWnd* parent, const std::vector<PopupListItemPtr>& entries,
                        const EntryHandler& onDelete, const EntryHandler& onEdit,
                        PopupListItemPtr& chosen) override;
    INT_PTR ChooseBlockDistance(CWnd* parent, std::int32_t& distance) override;
    std::unique_ptr<IProgressCallback> ShowSimpleProgress(CWnd* parent, UINT textId) override;

    // InputText: false when empty, else true with the next text (the preset is kept in
    // presets).
    std::vector<std::wstring> typed;
    std::vector<std::wstring> presets;
    // ChooseEntry: the entries shown; what is done while it is shown (the entries, the
    // handlers); its result and the index of the entry chosen in the sorted list.
    std::vector<std::wstring> shown;
    std::function<void(std::vector<PopupListItemPtr>&, const EntryHandler&, const EntryHandler&)>
        whileShown;
    INT_PTR entryAnswer = IDOK;
    std::size_t chosenIndex = 0;
    // ChooseBlockDistance.
    INT_PTR blockAnswer = IDOK;
    std::int32_t distance = 500;
};

} // namespace test_support
