#include "positioning/detail/FormatPool.h"

#include "framework/core/CriticalSectionGuard.h"

#include <new>

namespace FormatPool {

CountedCriticalSection& Lock() {
    // Never destroyed: formats may be released by threads that end after exit starts.
    static CountedCriticalSection* lock = new CountedCriticalSection;
    return *lock;
}

SentenceFormatPtr Create() {
    CriticalSectionGuard guard(Lock());
    SentenceFormat* format = new (std::nothrow) SentenceFormat;
    SentenceFormatPtr pointer(format);
    if (format != nullptr && !pointer)
        delete format;
    return pointer;
}

void Assign(SentenceFormatPtr& target, const SentenceFormatPtr& source) {
    CriticalSectionGuard guard(Lock());
    target = source;
}

void Release(SentenceFormatPtr& format) {
    CriticalSectionGuard guard(Lock());
    format.release();
}

} // namespace FormatPool
