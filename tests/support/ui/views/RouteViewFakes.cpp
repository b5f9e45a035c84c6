/*
 * Adds what the route views need on top of the calculation fakes: blocked roads, simulation, map
 * display calls, popups and stops with fixed values. The entries go through LogRouteCall into the
 * shared log, so a test can check their order against the calculation's calls. The routing
 * overrides answer from fields alone, while the map control logs and then runs the real base
 * method. The popups return at once with what the test has set, and they are registered only while
 * their object lives.
 */
#include "tests/support/ui/views/RouteViewFakes.h"

#include "navlib/IProgressCallback.h"
#include "platform/crt/Utf8.h"

#include <algorithm>

namespace test_support {

namespace {

// The simple progress dialog's callback, logging its reports and its end.
class LoggedProgress : public IProgressCallback {
public:
    // There is no Close here: the entry is written when the view drops the pointer from
    // ShowSimpleProgress, so a missing entry means the callback is still held.
    ~LoggedProgress() override { LogRouteCall("progress closed"); }
    bool QueryCancel() override { return false; }
    void SetTotalProgress(std::int32_t percent) override {
        LogRouteCall("total " + std::to_string(percent));
    }
    void SetPartProgress(std::int32_t) override {}
    void SetTexts(const wchar_t*, const wchar_t*) override {}
};

} // namespace

// A distance of 500 with both extras logs "blockRoadAhead(500, progress, recalculate)" and answers
// roads. Zero or a negative distance is logged too but answers an empty list.
std::vector<BlockedRoad> BlockingRouting::blockRoadAhead(std::int32_t distance,
                                                         IProgressCallback* progress,
                                                         bool recalculate) {
    LogRouteCall("blockRoadAhead(" + std::to_string(distance) +
                 (progress != nullptr ? ", progress" : "") + (recalculate ? ", recalculate" : "") +
                 ")");
    // The callback goes to 100 in a single step, even when the distance blocks nothing.
    if (progress != nullptr) {
        progress->SetCount(1);
        progress->SetIndex(1);
        progress->SetProgress(100);
    }
    return distance > 0 ? roads : std::vector<BlockedRoad>();
}

// An empty route manager gives false whatever simulationResult says. The callback is only noted in
// the log, not driven, and navigating is left alone.
bool BlockingRouting::startSimulation(const RouteManagerPtr& routeManager,
                                      std::int32_t maximumLength, IProgressCallback* progress,
                                      bool) {
    LogRouteCall("startSimulation(" + std::to_string(maximumLength) +
                 (progress != nullptr ? ", progress" : "") + ")");
    return routeManager && simulationResult;
}

void RouteViewMapControl::setFollowPosition(bool on) {
    LogRouteCall(on ? "setFollowPosition(1)" : "setFollowPosition(0)");
    MapControlImpl::setFollowPosition(on);
}

void RouteViewMapControl::set3DView(bool on) {
    LogRouteCall(on ? "set3DView(1)" : "set3DView(0)");
    MapControlImpl::set3DView(on);
}

// Only the number of roads is logged; the roads themselves go on to the base.
void RouteViewMapControl::setBlockedRoads(const std::vector<BlockedRoad>& roads) {
    LogRouteCall("setBlockedRoads(" + std::to_string(roads.size()) + ")");
    MapControlImpl::setBlockedRoads(roads);
}

void RouteViewMapControl::zoomToRoute() {
    LogRouteCall("zoomToRoute");
    MapControlImpl::zoomToRoute();
}

void RouteViewMapControl::clearRoute() {
    LogRouteCall("clearRoute");
    MapControlImpl::clearRoute();
}

FixedStop::FixedStop(std::wstring display, std::wstring address, std::int32_t length,
                     std::int32_t seconds, std::uint32_t country)
    : TargetImpl(nullptr), display_(std::move(display)), address_(std::move(address)),
      length_(length), seconds_(seconds), country_(country) {}

std::wstring FixedStop::getDisplayText(int) {
    return display_;
}

std::wstring FixedStop::getAddressText(bool) {
    return address_;
}

// Passes on all five values, so a field added to FixedStop has to be added here or clones will
// lose it.
TargetHandle FixedStop::clone() {
    return TargetHandle(TargetPtr(new FixedStop(display_, address_, length_, seconds_, country_)));
}

// Registers for IRouteViewDialogs only, so it can live beside a RecordingRouteDialogs, which
// answers the other popups.
RecordingRouteViewDialogs::RecordingRouteViewDialogs() {
    IRouteViewDialogs::Set(this);
}

RecordingRouteViewDialogs::~RecordingRouteViewDialogs() {
    IRouteViewDialogs::Set(nullptr);
}

// Texts are used up from the front: with two in typed, the first two calls return them in order
// and the third returns false, leaving the caller's text as it was. The preset is saved before it
// is overwritten, also for a refused call.
bool RecordingRouteViewDialogs::InputText(CWnd*, const std::wstring& prompt, std::wstring& text) {
    LogRouteCall("InputText(" + platform::WideToUtf8(prompt) + ")");
    presets.push_back(text);
    if (typed.empty())
        return false;
    text = typed.front();
    typed.erase(typed.begin());
    return true;
}

INT_PTR RecordingRouteViewDialogs::ChooseEntry(CWnd*, const std::vector<PopupListItemPtr>& entries,
                                               const EntryHandler& onDelete,
                                               const EntryHandler& onEdit,
                                               PopupListItemPtr& chosen) {
    LogRouteCall("ChooseEntry(" + std::to_string(entries.size()) + " entries)");
    // Sorts a copy, so the caller's order stays. std::sort is not stable: entries that compare
    // equal may land in either order, which matters for chosenIndex.
    std::vector<PopupListItemPtr> sorted = entries;
    std::sort(sorted.begin(), sorted.end(),
              [](const PopupListItemPtr& a, const PopupListItemPtr& b) { return a->Less(*b); });
    shown.clear();
    for (const PopupListItemPtr& entry : sorted)
        shown.push_back(entry->m_text + L"|" + entry->m_text2 + L"|" + entry->m_valueText);
    // Runs after shown is filled, so changes made here do not appear in shown. The list is passed
    // by reference, and chosenIndex is applied to whatever is left in it.
    if (whileShown)
        whileShown(sorted, onDelete, onEdit);
    // An index past the end yields an empty choice, though entryAnswer is still returned.
    chosen = entryAnswer == IDOK && chosenIndex < sorted.size() ? sorted[chosenIndex]
                                                                : PopupListItemPtr();
    return entryAnswer;
}

INT_PTR RecordingRouteViewDialogs::ChooseBlockDistance(CWnd*, std::int32_t& chosen) {
    LogRouteCall("ChooseBlockDistance");
    // Any answer but IDOK sets the distance to 0, the value for which BlockingRouting answers no
    // roads.
    chosen = blockAnswer == IDOK ? distance : 0;
    return blockAnswer;
}

std::unique_ptr<IProgressCallback> RecordingRouteViewDialogs::ShowSimpleProgress(CWnd*,
                                                                                 UINT textId) {
    LogRouteCall("ShowSimpleProgress(" + std::to_string(textId) + ")");
    return std::make_unique<LoggedProgress>();
}

} // namespace test_support
