#include "maprender/StartStageThread.h"

bool StartStageThread(WorkerThread& record, LPTHREAD_START_ROUTINE routine, LPVOID parameter,
                      int priority) {
    record.thread = CreateThread(nullptr, 0, routine, parameter, 0, &record.threadId);
    if (record.threadId == 0 || record.thread == nullptr)
        return false;
    SetThreadPriority(record.thread, priority);
    ResumeThread(record.thread);
    return true;
}
