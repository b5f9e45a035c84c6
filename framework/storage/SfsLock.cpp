#include "framework/storage/detail/SfsLock.h"

#include "framework/storage/SfsText.h"

#include <string>

namespace {
thread_local int depth = 0;
thread_local std::wstring pendingBox;
} // namespace

SfsLock::SfsLock(CRITICAL_SECTION& section) : section_(section) {
    EnterCriticalSection(&section_);
    ++depth;
}

SfsLock::~SfsLock() {
    --depth;
    LeaveCriticalSection(&section_);
    if (depth == 0 && !pendingBox.empty()) {
        const std::wstring text = std::move(pendingBox);
        pendingBox.clear();
        SfsShowErrorBox(text.c_str());
    }
}

void SfsLock::QueueMessageBox(const wchar_t* text) {
    if (pendingBox.empty()) {
        pendingBox = text;
    }
}
