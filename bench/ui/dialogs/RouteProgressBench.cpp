// The demo route (the demo card's town Harwick and its three stops, made by the card's own
// generator) calculated through its stops as a view calculates it, reporting to the
// progress dialog, beside the same calculation reporting to no callback, in the same run.
#include "navlib/NavLibCoreImpl.h"
#include "navlib/RouteManagerImpl.h"
#include "navlib/RoutingImpl.h"
#include "tests/support/navlib/TownCore.h"
#include "tests/support/platform/SourceTree.h"
#include "tests/support/ui/dialogs/DialogTestBed.h"
#include "ui/dialogs/CMultiProgressDialog.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A file that cannot be opened gives an empty string and no error, which MakeDemoTown relies on to
// notice a missing output.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The demo card's town description and route places ("label\tcity\tstreet\tlon\tlat").
bool MakeDemoTown(std::string& town, std::string& route) {
    // The process id in the name keeps two benchmark processes running at once out of each other's
    // folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ruvato-demoroute-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string command =
        "python3 '" + test_support::SourceTreePath("tools/democard/demotown.py").string() + "' '" +
        (folder / "Harwick.town").string() + "' '" + (folder / "Demo.gps").string() + "' '" +
        (folder / "route.txt").string() + "'";
    // The call returns after the script has ended, so both files are complete when they are read
    // below. They must be read before the folder is removed.
    const bool made = std::system(command.c_str()) == 0;
    town = ReadText(folder / "Harwick.town");
    route = ReadText(folder / "route.txt");
    std::filesystem::remove_all(folder);
    return made && !town.empty() && !route.empty();
}

// A pass calculates the same route twice with the same routing object, first reporting to the
// dialog and then to nothing, and adds each time to its own sum. Taking turns within a pass
// spreads a change in the machine's speed over both sums. The library's own time covers the two
// together, so the counters are what tells them apart.
void BM_DemoRouteWithTheProgressDialogBesideNoCallback(benchmark::State& state) {
    // The program first (its device root), then the town under a root of its own.
    test_support::DialogBed bed;
    std::string description;
    std::string places;
    if (!MakeDemoTown(description, places)) {
        state.SkipWithError("the demo town could not be made");
        return;
    }
    // Declared before the routing and route pointers, so these let go of their objects before the
    // town that made them is destroyed.
    std::unique_ptr<TownCore> town = TownCore::OfDescription(description);
    vexo::IntfPtr<RoutingImpl> routing;
    vexo::IntfPtr<RouteManagerImpl> route;
    if (!town->IsOpen() || !town->Core().getRouting(routing, true) ||
        !town->Core().RouteManagerFactory(route)) {
        state.SkipWithError("the demo town did not open");
        return;
    }
    std::istringstream lines(places);
    std::string line;
    while (std::getline(lines, line)) {
        float longitude = 0.0f;
        float latitude = 0.0f;
        // Finds the last tab but one, counting from the end of the line. For "Mill\tHarwick\tHigh
        // Street\t13.6\t52.3" the last tab is at 29 and the one before at 24, so the scan starts
        // at 25 with the longitude. Without a tab the result is npos, npos + 1 wraps to 0 and the
        // whole line is scanned; it is skipped unless it holds two numbers.
        const std::size_t at = line.rfind('\t', line.rfind('\t') - 1);
        if (std::sscanf(line.c_str() + at + 1, "%f\t%f", &longitude, &latitude) != 2)
            continue;
        TargetHandle target = TargetImpl::Make(&town->Core());
        target->setCoordinates(GeoPointF{longitude, latitude});
        route->addTarget(target);
    }
    const RouteManagerPtr shared = RouteManagerImpl::Share(route);
    // Created, shown and painted before the loop, so the first showing of the window is not part
    // of the measured time.
    CMultiProgressDialog dialog(bed.Frame(), CBaseDialog::kPopupTemplate);
    dialog.Create(CBaseDialog::kPopupTemplate, bed.Frame());
    dialog.ShowWindow(SW_SHOW);
    dialog.UpdateWindow();

    double dialogSeconds = 0;
    double nullSeconds = 0;
    for (auto _ : state) {
        IRouteTarget* failed = nullptr;
        auto start = Clock::now();
        const std::int32_t shown = routing->calculateRoute(shared, failed, &dialog);
        dialogSeconds += Seconds(start);
        start = Clock::now();
        const std::int32_t bare = routing->calculateRoute(shared, failed, nullptr);
        nullSeconds += Seconds(start);
        // Both results are checked, since a calculation that gives up early would otherwise pass
        // for a fast one.
        if (shown != RouteResult::kCalculated || bare != RouteResult::kCalculated) {
            state.SkipWithError("the demo route was not calculated");
            break;
        }
    }
    dialog.DestroyWindow();
    const double n = static_cast<double>(state.iterations());
    // Counts the targets really added, so a skipped line of the route file shows up in this
    // counter.
    state.counters["stops"] = static_cast<double>(route->getCount());
    state.counters["dialog_ms"] = dialogSeconds / n * 1e3;
    state.counters["null_ms"] = nullSeconds / n * 1e3;
    state.counters["ratio"] = dialogSeconds / nullSeconds;
}
BENCHMARK(BM_DemoRouteWithTheProgressDialogBesideNoCallback)->Iterations(30);

} // namespace
