#include "platform/modules/GpsTmcLibrary.h"

#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

#include <atomic>
#include <mutex>
#include <string>

namespace {

struct Receiver {
    std::mutex lock;
    HANDLE thread = nullptr;
    HANDLE stop = nullptr;
    HANDLE log = INVALID_HANDLE_VALUE;
    HWND window = nullptr;
    std::atomic<DWORD> frequency{0};
    std::atomic<DWORD> groups{0};
};

Receiver& TheReceiver() {
    static Receiver receiver;
    return receiver;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Posts the group of a log line; other lines are not reported.
void PostLine(HWND window, std::string line, std::atomic<DWORD>& groups) {
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    if (line.size() != 16) {
        return;
    }
    DWORD words[2] = {0, 0};
    for (int block = 0; block < 4; ++block) {
        DWORD value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = Hex(line[static_cast<std::size_t>(block * 4 + i)]);
            if (digit < 0) {
                return;
            }
            value = value << 4 | static_cast<DWORD>(digit);
        }
        words[block / 2] |= value << (16 * (block % 2));
    }
    PostMessageW(window, GpsTmc::kRdsGroup, words[0], static_cast<LPARAM>(words[1]));
    ++groups;
}

DWORD ReplayThread(LPVOID parameter) {
    Receiver& receiver = *static_cast<Receiver*>(parameter);
    PostMessageW(receiver.window, GpsTmc::kReceiverReady, 0, 0);
    std::string line;
    char buffer[512];
    for (;;) {
        if (WaitForSingleObject(receiver.stop, 0) == WAIT_OBJECT_0) {
            return 0;
        }
        DWORD read = 0;
        if (!ReadFile(receiver.log, buffer, sizeof buffer, &read, nullptr) || read == 0) {
            break;
        }
        for (DWORD i = 0; i < read; ++i) {
            if (buffer[i] == '\n') {
                PostLine(receiver.window, line, receiver.groups);
                line.clear();
            } else if (line.size() < 64) {
                line.push_back(buffer[i]);
            }
        }
    }
    if (!line.empty()) {
        PostLine(receiver.window, line, receiver.groups);
    }
    return 0;
}

void StopReceiver(Receiver& receiver) {
    if (receiver.thread != nullptr) {
        SetEvent(receiver.stop);
        WaitForSingleObject(receiver.thread, INFINITE);
        CloseHandle(receiver.thread);
        receiver.thread = nullptr;
    }
    if (receiver.stop != nullptr) {
        CloseHandle(receiver.stop);
        receiver.stop = nullptr;
    }
    if (receiver.log != INVALID_HANDLE_VALUE) {
        CloseHandle(receiver.log);
        receiver.log = INVALID_HANDLE_VALUE;
    }
    receiver.window = nullptr;
}

DWORD GpsTmcInit(HWND window, DWORD, DWORD, DWORD) {
    Receiver& receiver = TheReceiver();
    std::lock_guard<std::mutex> guard(receiver.lock);
    StopReceiver(receiver);
    receiver.log = CreateFileW(GpsTmc::kRdsLogPath, GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    if (receiver.log == INVALID_HANDLE_VALUE) {
        return 1; // no receiver
    }
    receiver.window = window;
    receiver.groups = 0;
    receiver.stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    receiver.thread = receiver.stop != nullptr
                          ? CreateThread(nullptr, 0, &ReplayThread, &receiver, 0, nullptr)
                          : nullptr;
    if (receiver.thread == nullptr) {
        StopReceiver(receiver);
        return 1;
    }
    return 0;
}

DWORD GpsTmcUninit() {
    Receiver& receiver = TheReceiver();
    std::lock_guard<std::mutex> guard(receiver.lock);
    StopReceiver(receiver);
    return 1;
}

DWORD GpsTmcControlTuner(DWORD command, DWORD value) {
    Receiver& receiver = TheReceiver();
    std::lock_guard<std::mutex> guard(receiver.lock);
    if (receiver.thread == nullptr) {
        return 0;
    }
    if (command == 1) {
        receiver.frequency = value;
    }
    return 1;
}

DWORD GpsTmcGetTunerFrequency(DWORD* frequency) {
    if (frequency != nullptr) {
        *frequency = TheReceiver().frequency;
    }
    return 1;
}

// Health of the replayed reception: 100 while groups come, 0 without a receiver.
DWORD GpsTmcGetRdsHealth() {
    Receiver& receiver = TheReceiver();
    std::lock_guard<std::mutex> guard(receiver.lock);
    return receiver.thread != nullptr && receiver.groups > 0 ? 100 : 0;
}

DWORD GpsTmcGetTmcHealth() {
    Receiver& receiver = TheReceiver();
    std::lock_guard<std::mutex> guard(receiver.lock);
    return receiver.thread != nullptr ? 2 : 0;
}

template <class F> FARPROC Export(F function) {
    return reinterpret_cast<FARPROC>(function);
}

} // namespace

const platform::SimulatedModule& platform::GpsTmcModule() {
    static const ModuleExport exports[] = {
        {"GpsTmc_Init", Export(&GpsTmcInit)},
        {"GpsTmc_Uninit", Export(&GpsTmcUninit)},
        {"GpsTmc_ControlTuner", Export(&GpsTmcControlTuner)},
        {"GpsTmc_GetTunerFrequency", Export(&GpsTmcGetTunerFrequency)},
        {"GpsTmc_GetRdsHealth", Export(&GpsTmcGetRdsHealth)},
        {"GpsTmc_GetTmcHealth", Export(&GpsTmcGetTmcHealth)},
    };
    static const SimulatedModule module = {GpsTmc::kLibraryName, exports,
                                           sizeof exports / sizeof exports[0]};
    return module;
}
