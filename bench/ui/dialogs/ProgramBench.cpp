// The program on the demo card beside the navigation library alone, in the same run: the
// start-up to the first map frame (the program started headless, until it has written its
// first frame and ended) beside the library's own Open of the card; and the peak memory of
// the program after its start-up and after five replayed minutes of the card's drive beside
// the library alone replaying the same minutes. Goals of the project: start-up under 1 s,
// peak memory under 64 MB.
#include "navlib/GPSManagerImpl.h"
#include "navlib/NavLibCore.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "tests/support/platform/DemoCard.h"

#include <benchmark/benchmark.h>

#ifdef RUVATO_PROGRAM

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const wchar_t* kProgramPath = L"\\Mounted Volume\\Vesk\\ruvato\\ruvato.exe";
constexpr const char* kDrive = "\\Mounted Volume\\Vesk\\ruvato\\Demo\\Demo.gps";
constexpr std::uint32_t kBlockCacheKB = 1024; // the document's budget
constexpr float kReplayRate = 20.0f;
constexpr double kReplaySeconds = 300.0;
constexpr const char* kLibraryChild = "RUVATO_BENCH_LIBRARY_ALONE";

// The demo card, made once per run by tools/democard in a temporary folder and removed at
// the end (the name is kept past the static destructors for that).
const std::string& Card() {
    static const std::string* folder = [] {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                          ("ruvato-bench-card-" + std::to_string(getpid()));
        if (!test_support::WriteDemoCard(dir.string()))
            std::fprintf(stderr, "bench: tools/democard failed\n");
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Card(), ignored);
        });
        return new std::string(dir.string());
    }();
    return *folder;
}

struct ChildRun {
    double seconds = 0.0;
    double peakMB = 0.0; // the child's peak resident set
    bool ok = false;
};

// Runs the program (or this benchmark as the library alone) on the card and waits for it.
ChildRun Spawn(const std::vector<std::string>& args, bool libraryAlone) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        env.emplace_back(*e);
    env.push_back("RUVATO_DEVICE_ROOT=" + Card());
    if (libraryAlone)
        env.push_back(std::string(kLibraryChild) + "=1");
    std::vector<char*> argv, envp;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ChildRun run;
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid) {
            run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
            run.peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
            run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

std::string WriteScript(const std::string& name, const std::string& text) {
    const std::string path = Card() + "/" + name;
    std::ofstream(path) << text;
    return path;
}

// The library on the card as the document opens it; empty when it does not open.
NavLibCorePtr OpenLibrary() {
    platform::SetDeviceRoot(
        std::getenv("RUVATO_DEVICE_ROOT") != nullptr ? std::getenv("RUVATO_DEVICE_ROOT") : Card());
    platform::SetModuleFileName(kProgramPath);
    NavLibCorePtr core;
    CreateNavLibCore(core, &kBlockCacheKB);
    if (!core.IsEmpty() && !core->Open())
        core = NavLibCorePtr();
    return core;
}

// The library alone, run by this benchmark program started again as a child: the card
// opened and its drive replayed for the same minutes as the program's.
void LibraryAloneReplay(benchmark::State& state) {
    for (auto _ : state) {
        NavLibCorePtr core = OpenLibrary();
        vexo::IntfPtr<GPSManagerImpl> gps;
        if (!core.IsEmpty())
            core->getGPSManager(gps, true);
        if (!gps) {
            state.SkipWithError("the library did not open the card");
            std::_Exit(1);
        }
        gps->startReplay(L"\\Mounted Volume\\Vesk\\ruvato\\Demo\\Demo.gps");
        gps->setReplaySpeed(kReplayRate);
        Sleep(static_cast<DWORD>(kReplaySeconds / kReplayRate * 1000.0));
    }
}
[[maybe_unused]] const auto* kLibraryAlone =
    std::getenv(kLibraryChild) != nullptr
        ? benchmark::RegisterBenchmark("LibraryAloneReplay", &LibraryAloneReplay) -> Iterations(1)
        : nullptr;

void BM_StartupToFirstMapFrameBesideLibraryOpen(benchmark::State& state) {
    const std::string frame = Card() + "/first.png";
    double program = 0.0, open = 0.0;
    for (auto _ : state) {
        const ChildRun run = Spawn({RUVATO_PROGRAM, "--headless", "--frame", frame}, false);
        if (!run.ok) {
            state.SkipWithError("the program did not write its first frame");
            return;
        }
        program += run.seconds;
        const Clock::time_point start = Clock::now();
        NavLibCorePtr core = OpenLibrary();
        open += std::chrono::duration<double>(Clock::now() - start).count();
        if (core.IsEmpty()) {
            state.SkipWithError("the library did not open the card");
            return;
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["program_s"] = program / n;
    state.counters["library_open_s"] = open / n;
    state.counters["ratio"] = open > 0.0 ? program / open : 0.0;
}
BENCHMARK(BM_StartupToFirstMapFrameBesideLibraryOpen)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_PeakMemoryAfterFiveReplayedMinutesBesideLibrary(benchmark::State& state) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g %g", kReplayRate, kReplaySeconds);
    const std::string script =
        WriteScript("replay.txt", std::string("fix\nreplay ") + seconds + "\n");
    ChildRun startup, replay, library;
    for (auto _ : state) {
        startup = Spawn({RUVATO_PROGRAM, "--headless", "--frame", Card() + "/first.png"}, false);
        replay = Spawn({RUVATO_PROGRAM, "--headless", "--gps", kDrive, "--script", script}, false);
        library = Spawn({"/proc/self/exe", "--benchmark_filter=LibraryAloneReplay"}, true);
        if (!startup.ok || !replay.ok || !library.ok) {
            state.SkipWithError("a run failed");
            return;
        }
    }
    state.counters["program_startup_MB"] = startup.peakMB;
    state.counters["program_replay_MB"] = replay.peakMB;
    state.counters["library_replay_MB"] = library.peakMB;
    state.counters["ratio"] = library.peakMB > 0.0 ? replay.peakMB / library.peakMB : 0.0;
}
BENCHMARK(BM_PeakMemoryAfterFiveReplayedMinutesBesideLibrary)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

#endif // RUVATO_PROGRAM
