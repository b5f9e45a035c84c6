#include "framework/core/WorkerThread.h"

WorkerThread::WorkerThread() : event(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

WorkerThread::~WorkerThread() {
    if (thread != nullptr) {
        CloseHandle(thread);
        thread = nullptr;
    }
    if (event != nullptr) {
        CloseHandle(event);
        event = nullptr;
    }
}

int WorkerThread::Join() {
    if (thread != nullptr) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        thread = nullptr;
    }
    return 1;
}
