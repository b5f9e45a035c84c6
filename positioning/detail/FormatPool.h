#pragma once
// The count cells of shared sentence formats come from one pool that has no lock of its
// own, while formats are made and dropped on several threads (the caller's thread makes
// a source's channel, reader threads replace formats during detection). Every creation
// and every release that may be the last one goes through these helpers, under one lock.

#include "framework/core/CountedCriticalSection.h"
#include "positioning/SentenceFormat.h"

namespace FormatPool {

CountedCriticalSection& Lock();
// A new empty format with count 1, or an empty pointer when none could be made.
SentenceFormatPtr Create();
// target = source, releasing target's old format.
void Assign(SentenceFormatPtr& target, const SentenceFormatPtr& source);
void Release(SentenceFormatPtr& format);

} // namespace FormatPool
