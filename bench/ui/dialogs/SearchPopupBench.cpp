// The search popups against their baselines in the same run: a keystroke in the search
// popup until its first street result is listed (the thread woken, the manager's search and
// first fetch, the result posted back) beside the manager's own search and first fetch on
// the same fixture town; and the simple search popup's filter of 5,000 entries per keystroke
// beside the same filter over texts folded once.
#include "navlib/AdressSearchImpl.h"
#include "platform/kernel/Kernel.h"
#include "tests/support/addressindex/StreetIndexMap.h"
#include "tests/support/navlib/FixedTarget.h"
#include "tests/support/navlib/RecordingNavLibCore.h"
#include "tests/support/ui/dialogs/DialogTestBed.h"
#include "ui/dialogs/CVeskSearchPopup.h"
#include "ui/dialogs/CVeskSimpleSearchPopup.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// At file scope because the bed gets TownCore::Make as a plain function, which cannot carry the
// manager along. It is set after the bed is built and must be emptied before the benchmark
// returns, as the town it reads from is a local there.
vexo::RefCntPtr<AdressSearchImpl, vexo::MTModel> manager;

// Hands the popup the same manager object that the direct loop calls, so both sides search the
// same index.
class TownCore : public RecordingNavLibCore {
public:
    // Reads the global at the time of the call, so a core made before the manager was set still
    // hands it out.
    vexo::IntfPtr<AdressSearchImpl>& getAdressSearch(vexo::IntfPtr<AdressSearchImpl>& out,
                                                     bool) override {
        out = vexo::IntfPtr<AdressSearchImpl>(manager);
        return out;
    }
    static void Make(NavLibCorePtr& out, const std::uint32_t*) {
        out = NavLibCorePtr(new TownCore);
    }
};

// The popup part runs first, inside a modal loop that delivers the search thread's posted results;
// the direct part then repeats the same texts as many times on the benchmark's own thread. The
// difference between the two counters is the cost of the popup, its thread and the messages.
void BM_KeystrokeToFirstStreetBesideDirectSearch(benchmark::State& state) {
    // The program first (its device root), then the town under a root of its own.
    test_support::DialogBed bed("", &TownCore::Make);
    StreetIndexMap town;
    town.Module().Open(town.LevelPath().c_str());
    manager = vexo::RefCntPtr<AdressSearchImpl, vexo::MTModel>(new AdressSearchImpl(nullptr));
    manager->setSources(vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>(town.Dataset()),
                        town.ModulePtr());
    manager->setCountry(49);
    // The city is looked up by name to get its id, which both the popup's target and the direct
    // search need.
    AddressRecord city;
    manager->findCitiesByName(L"Bramwick");
    manager->nextCity(city);
    const std::int32_t cityId = city.m_cityId;
    const std::wstring texts[] = {L"M", L"Ma", L"Mi", L"Mil"};

    // Counts the times the search thread reports that it decides its next state. Atomic, because
    // that thread raises it while the benchmark's thread reads it.
    std::atomic<int> waits{0};
    platform::SetDebugOutputSink([&](const wchar_t* text) {
        if (std::wstring(text).find(L"SearchThreadContinue.DetermineNextState") == 0)
            ++waits;
    });
    // The pauses between fetches do not lie between a keystroke and its first result.
    CVeskSearchPopup::SetSleepFunction([](DWORD) {});
    double popupSeconds = 0;
    {
        // The popup and its target live in this inner block, so they are gone before the hooks are
        // reset and the direct loop starts.
        FixedTarget target(49, static_cast<std::uint32_t>(cityId));
        CVeskSearchPopup popup(bed.Frame(), &target);
        popup.SetSearchMode(CVeskSearchPopup::kStreet);
        test_support::RunModal(popup, [&] {
            std::size_t i = 0;
            for (auto _ : state) {
                const std::wstring& text = texts[i++ % 4];
                // Read before the keystroke: read afterwards, it could already include the report
                // that is waited for below, and that wait would run out.
                const int before = waits;
                const auto start = Clock::now();
                popup.OnInputChanged(text);
                // Until the first result of this text is listed.
                if (!test_support::PumpUntil([&] {
                        const auto listed = popup.ResultTexts();
                        // The search from position 0 makes this a test for a prefix: the first
                        // listed street must begin with the typed text.
                        return !listed.empty() && listed.front().rfind(text, 0) == 0;
                    })) {
                    state.SkipWithError("no street listed");
                    break;
                }
                popupSeconds += Seconds(start);
                // The thread goes on working after its first result. Waiting for it to settle
                // keeps that work out of the next keystroke, and the pause keeps the waiting out
                // of the library's time; popupSeconds has already been added up.
                state.PauseTiming();
                if (!test_support::PumpUntil([&] { return waits > before; })) {
                    state.SkipWithError("the search thread did not settle");
                    break;
                }
                state.ResumeTiming();
            }
            // Reached after a break as well, so the thread is stopped while the popup still
            // exists.
            popup.StopSearchThread();
        });
    }
    CVeskSearchPopup::SetSleepFunction(nullptr);
    // The sink holds a reference to the local counter and must be replaced before that goes out of
    // scope.
    platform::SetDebugOutputSink({});

    const auto start = Clock::now();
    AddressRecord street;
    // Same texts in the same order: passes 0 to 3 take M, Ma, Mi and Mil, and pass 4 starts again
    // with M.
    for (std::int64_t i = 0; i < state.iterations(); ++i) {
        benchmark::DoNotOptimize(manager->findStreetsInCity(texts[i % 4], cityId));
        benchmark::DoNotOptimize(manager->nextStreet(street));
    }
    const double directSeconds = Seconds(start);
    // Releases the manager while the town's dataset and module still exist.
    manager = {};
    const double n = static_cast<double>(state.iterations());
    state.counters["popup_us"] = popupSeconds / n * 1e6;
    state.counters["direct_us"] = directSeconds / n * 1e6;
    state.counters["ratio"] = popupSeconds / directSeconds;
}
BENCHMARK(BM_KeystrokeToFirstStreetBesideDirectSearch)->Iterations(40);

// Combines 7 beginnings with 6 endings and appends the index, which keeps the names distinct after
// the 42 pairs repeat. For i = 8 the parts are 8 % 7 = 1 and (8 / 7) % 6 = 1, giving
// "Neumünster8", a name that the longest typed text below finds.
std::vector<std::wstring> Names() {
    const wchar_t* parts[] = {L"Bad ", L"Neu", L"Ober", L"Unter", L"Alt", L"Groß", L"Klein"};
    const wchar_t* stems[] = {L"homburg", L"münster", L"dorf", L"städt", L"brück", L"au"};
    std::vector<std::wstring> names;
    for (int i = 0; names.size() < 5000; ++i)
        names.push_back(std::wstring(parts[i % 7]) + stems[(i / 7) % 6] + std::to_wstring(i));
    return names;
}

void BM_FilterFiveThousandBesideFoldedOnce(benchmark::State& state) {
    const std::vector<std::wstring> names = Names();
    CVeskSimpleSearchPopup popup(nullptr);
    for (const std::wstring& name : names)
        popup.AddItem(PopupListItemPtr(new PopupListItem(name)));
    popup.SetMatchMode(2);
    const std::wstring typed[] = {L"n", L"ne", L"neu", L"neum", L"neumü"};
    std::size_t shown = 0;
    auto start = Clock::now();
    std::size_t i = 0;
    for (auto _ : state) {
        popup.OnInputChanged(typed[i++ % 5]);
        // Fetching the texts is timed too, as the baseline also builds its list of matches.
        shown += popup.ShownTexts().size();
    }
    const double popupSeconds = Seconds(start);

    // The baseline: the same prefix-then-inner filter over texts folded once.
    const PopupListItem folder;
    // The names are folded before the clock starts, so the baseline folds just the typed text per
    // keystroke.
    std::vector<std::wstring> folded;
    for (const std::wstring& name : names)
        folded.push_back(folder.Fold(name));
    std::size_t baselineShown = 0;
    start = Clock::now();
    for (std::int64_t k = 0; k < state.iterations(); ++k) {
        const std::wstring text = folder.Fold(typed[static_cast<std::size_t>(k) % 5]);
        std::vector<const std::wstring*> out;
        for (const std::wstring& f : folded)
            if (f.find(text) == 0)
                out.push_back(&f);
        // The second pass adds names with the text further in, such as "n" at position 1 of
        // "Unterhomburg3". Requiring a position above 0 keeps the prefix matches of the first pass
        // from being listed twice.
        for (const std::wstring& f : folded) {
            const std::size_t at = f.find(text);
            if (at != std::wstring::npos && at > 0)
                out.push_back(&f);
        }
        baselineShown += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    const double baselineSeconds = Seconds(start);
    // Equal totals show that both filters listed as many entries; the test for zero catches the
    // case where both found nothing.
    if (shown == 0 || shown != baselineShown)
        state.SkipWithError("the two filters disagree");
    const double n = static_cast<double>(state.iterations());
    state.counters["popup_ms"] = popupSeconds / n * 1e3;
    state.counters["folded_once_ms"] = baselineSeconds / n * 1e3;
    state.counters["ratio"] = popupSeconds / baselineSeconds;
}
BENCHMARK(BM_FilterFiveThousandBesideFoldedOnce);

} // namespace
