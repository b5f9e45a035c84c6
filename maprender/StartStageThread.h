#pragma once
// Starts the worker thread of a preview stage at the given priority; the record keeps
// its handle and id. False when the thread cannot be made.

#include "framework/core/WorkerThread.h"

bool StartStageThread(WorkerThread& record, LPTHREAD_START_ROUTINE routine, LPVOID parameter,
                      int priority);
