// The updater's copy of a 32 MB program onto the device folder: the whole dialog (the
// digest check, the chunks through the remote API, the replacement), the remote API's
// writes alone, and their baseline, a plain loop of 16 KiB reads and writes between host
// files. The counters give each against the plain loop.
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "platform/modules/Modules.h"
#include "platform/modules/RapiLibrary.h"
#include "platform/resources/DialogTemplates.h"
#include "platform/resources/Resources.h"
#include "platform/user/MessageBox.h"
#include "tests/support/platform/RegistryFileWriter.h"
#include "tests/support/platform/SourceTree.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "updater/CUpdaterDialog.h"
#include "updater/Sha256.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// 32 << 20 is 33,554,432 bytes, exactly 2,048 chunks of 16,384, so a copy has no short chunk at
// its end.
constexpr std::size_t kProgramSize = 32u << 20;
constexpr std::size_t kChunk = 16384;

// A PC with the program beside the updater and a connected device folder.
class Bench {
public:
    // Sets up process-wide state of the platform layer as well as files, so two of these must not
    // be alive at once. The files go into pc_, which as a member is ready before this body runs.
    Bench() {
        platform::LoadStringTableFile(
            nullptr, test_support::SourceTreePath("updater/resources/Lumbrak.strings").string());
        platform::LoadDialogTemplateFile(
            nullptr, test_support::SourceTreePath("updater/resources/Lumbrak.dialogs").string());
        RegistryFileWriter()
            .Key(std::wstring(L"HKEY_LOCAL_MACHINE\\") + CUpdaterDialog::kActiveSyncKey)
            .String(L"", L"x")
            .WriteTo(pc_);
        platform::SetModuleFileName(L"\\Lumbrak\\Lumbrak.exe");
        // Gives the file changing bytes, not one value: byte 9 is 9 * 31 = 279, which keeps its
        // low eight bits, 23. The pattern repeats after 256 bytes.
        std::string program(kProgramSize, '\0');
        for (std::size_t i = 0; i < program.size(); ++i)
            program[i] = static_cast<char>(i * 31);
        pc_.WriteHostFile(L"\\Lumbrak\\ruvato.exe", program);
        // Computed from the same bytes as the program file, so the dialog's digest check finds a
        // match.
        Sha256 digest;
        digest.Update(program.data(), program.size());
        pc_.WriteHostFile(L"\\Lumbrak\\ruvato.exe.sha256", digest.FinishHex());
        // Lies beside the PC's root and not inside it, so the destructor has to remove it
        // separately.
        device_ = pc_.Root() + "-device";
        fs::create_directories(device_ + "/Mounted Volume/Vesk/ruvato");
        platform::SetRemoteDeviceFolder(device_);
        // Answers message boxes with OK at once, so that the modal dialog does not wait for a user
        // in the middle of a timing.
        platform::SetMessageBoxHandler([](LPCWSTR, LPCWSTR, UINT) { return IDOK; });
    }
    // Takes back the hooks before removing the folder they point to. The module name is set to a
    // fixed path, not to the one in force before the constructor.
    ~Bench() {
        platform::SetMessageBoxHandler({});
        platform::SetRemoteDeviceFolder("");
        platform::SetModuleFileName(L"\\Storage Card\\Ruvato\\ruvato.exe");
        fs::remove_all(device_);
    }
    std::string Source() const { return pc_.HostPath(L"\\Lumbrak\\ruvato.exe"); }
    const std::string& Device() const { return device_; }

private:
    TempDeviceRoot pc_;
    std::string device_;
};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The plain loop: 16 KiB reads from the source, 16 KiB writes to a new file.
double PlainCopy(const std::string& source, const std::string& target) {
    const auto start = std::chrono::steady_clock::now();
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    // Truncating makes a later pass write the file anew, as the first one did.
    const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::vector<char> buffer(kChunk);
    // Ends at 0, the end of the file, and also at -1, a failed read.
    for (ssize_t got; (got = ::read(in, buffer.data(), kChunk)) > 0;)
        benchmark::DoNotOptimize(::write(out, buffer.data(), static_cast<std::size_t>(got)));
    ::close(in);
    ::close(out);
    return Seconds(start);
}

// The dialog's construction is timed with its run. The plain copy follows in the same pass and
// writes into the same device folder, so both copies go to the same place on the host.
void BM_UpdaterCopy(benchmark::State& state) {
    Bench bench;
    double plain = 0.0;
    double copied = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CUpdaterDialog dialog;
        benchmark::DoNotOptimize(dialog.DoModal());
        copied += Seconds(start);
        plain += PlainCopy(bench.Source(), bench.Device() + "/plain");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kProgramSize));
    state.counters["x_plain_loop"] = copied / plain;
}
// Measured in real time, since waiting for files does not count as processor time.
BENCHMARK(BM_UpdaterCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RemoteApiWrites(benchmark::State& state) {
    Bench bench;
    HMODULE rapi = LoadLibraryW(Rapi::kLibraryPath);
    // The functions are looked up by name once, outside the timing. The pointers hold only while
    // the library is loaded, so FreeLibrary has to come after the loop.
    const auto init = reinterpret_cast<Rapi::InitEx>(GetProcAddress(rapi, "CeRapiInitEx"));
    const auto create = reinterpret_cast<Rapi::CreateFile>(GetProcAddress(rapi, "CeCreateFile"));
    const auto write = reinterpret_cast<Rapi::WriteFile>(GetProcAddress(rapi, "CeWriteFile"));
    const auto close = reinterpret_cast<Rapi::CloseHandle>(GetProcAddress(rapi, "CeCloseHandle"));
    const auto uninit = reinterpret_cast<Rapi::Uninit>(GetProcAddress(rapi, "CeRapiUninit"));
    std::vector<char> buffer(kChunk);
    double plain = 0.0;
    double remote = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The first field carries the structure's own size. The event handle that the call fills
        // in is closed unwaited. Connecting and disconnecting happen in each pass and count
        // towards the remote time.
        RAPIINIT connection{sizeof(RAPIINIT), nullptr, 0};
        init(&connection);
        ::CloseHandle(connection.heRapiInit);
        const int in = ::open(bench.Source().c_str(), O_RDONLY | O_CLOEXEC);
        // CREATE_ALWAYS empties a file left by the previous pass, matching the truncation in
        // PlainCopy.
        HANDLE out = create(L"\\Mounted Volume\\Vesk\\ruvato\\remote", GENERIC_WRITE, 0, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        for (ssize_t got; (got = ::read(in, buffer.data(), kChunk)) > 0;)
            write(out, buffer.data(), static_cast<DWORD>(got), &written, nullptr);
        // The local pointer named close hides the system call, so this closes the remote handle,
        // while the host's descriptor needs the :: in front.
        close(out);
        ::close(in);
        uninit();
        remote += Seconds(start);
        plain += PlainCopy(bench.Source(), bench.Device() + "/plain");
    }
    FreeLibrary(rapi);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kProgramSize));
    // A remote sum of 0.3 s against a plain sum of 0.1 s gives 3: the remote writes take three
    // times as long.
    state.counters["x_plain_loop"] = remote / plain;
}
BENCHMARK(BM_RemoteApiWrites)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
