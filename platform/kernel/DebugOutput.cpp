// OutputDebugStringW: the debugger's output channel of the device. Here it goes to a
// sink set by tests, else to stderr when RUVATO_DEBUG_OUTPUT is set, else nowhere.

#include "platform/crt/Utf8.h"
#include "platform/kernel/Kernel.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <mutex>

namespace {
std::mutex sinkMutex;
std::function<void(const wchar_t*)> sink;
} // namespace

void OutputDebugStringW(LPCWSTR text) {
    if (text == nullptr)
        return;
    std::function<void(const wchar_t*)> target;
    {
        std::lock_guard<std::mutex> lock(sinkMutex);
        target = sink;
    }
    if (target) {
        target(text);
        return;
    }
    if (std::getenv("RUVATO_DEBUG_OUTPUT") != nullptr) {
        std::string bytes = platform::WideToUtf8(std::wstring_view(text, std::wcslen(text)));
        std::fwrite(bytes.data(), 1, bytes.size(), stderr);
        std::fflush(stderr);
    }
}

void platform::SetDebugOutputSink(std::function<void(const wchar_t*)> newSink) {
    std::lock_guard<std::mutex> lock(sinkMutex);
    sink = std::move(newSink);
}
