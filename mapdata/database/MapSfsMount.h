#pragma once
// The one process-wide mount of map containers, shared by every dataset, name file and
// map set: created on first use as a mount without a container, released at program
// exit. Its count is interlocked, since datasets on several threads take copies; the
// mount itself serves one thread at a time, so mount and unmount calls on it run under
// the map-data lock.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "framework/storage/SfsMount.h"

using SfsMountPtr = vexo::RefCntPtr<SfsMount, vexo::MTModel>;

SfsMountPtr& GetMapSfsMount();
