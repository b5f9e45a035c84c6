/*
 * Adds, finds and removes stored targets in a vector and moves that vector to and from its file.
 * Both adds run the duplicate test first, unless told to skip it, and end in Append. Append and
 * the removals set the changed flag, a successful save or load clears it, and the destructor saves
 * only while it is set. What counts as the same target is left to the records, whose codes the
 * adds pass on.
 */
#include "navlib/TargetStorageImpl.h"

#include "framework/config/AtomicRewrite.h"
#include "framework/core/TraceHook.h"
#include "platform/crt/WideFile.h"

#include <cwchar>

TargetStorageImpl::TargetStorageImpl(NavLibCoreImpl* core, std::wstring fileName)
    : core_(core), fileName_(std::move(fileName)) {
    TraceHook(L"Constructor TargetStorageImpl\n");
}

TargetStorageImpl::~TargetStorageImpl() {
    TraceHook(L"Destructor TargetStorageImpl\n");
    if (changed_) {
        save();
    }
}

int TargetStorageImpl::Append(StoredTargetHandle record) {
    entries_.push_back(std::move(record));
    // The new entry goes in before the test: at capacity 30 the 31st is appended and the oldest,
    // at the front, leaves. One add drops at most one entry.
    if (capacity_ < entries_.size()) {
        entries_.erase(entries_.begin());
    }
    changed_ = true;
    return kAdded;
}

int TargetStorageImpl::addStoredTarget(StoredTargetHandle record, bool skipDuplicateTest) {
    if (!record) {
        return kNotStored;
    }
    if (!skipDuplicateTest) {
        for (const StoredTargetHandle& entry : entries_) {
            const int code = entry->matchStoredTarget(record);
            if (code != StoredTargetRecord::kDifferent) {
                // The first entry that is not different decides, and its code is returned as it
                // came.
                return code;
            }
        }
    }
    return Append(std::move(record));
}

int TargetStorageImpl::addTarget(TargetHandle target, bool skipDuplicateTest) {
    if (!target) {
        return kNotStored;
    }
    // Copied first: a target that cannot be stored is refused before the duplicate test,
    // whose answers 2 and 3 make the caller remove an entry and try again.
    StoredTargetHandle record = StoredTargetRecord::Make(core_);
    if (!record || !record->assignFrom(target->clone())) {
        return kNotStored;
    }
    if (!skipDuplicateTest) {
        for (const StoredTargetHandle& entry : entries_) {
            const int code = entry->matchTarget(target->clone());
            if (code != StoredTargetRecord::kDifferent) {
                return code;
            }
        }
    }
    return Append(std::move(record));
}

bool TargetStorageImpl::removeStoredTarget(StoredTargetHandle record) {
    if (!record) {
        return false;
    }
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if ((*it)->equals(*record)) {
            entries_.erase(it);
            changed_ = true;
            return true;
        }
    }
    return false;
}

bool TargetStorageImpl::removeTarget(TargetHandle target) {
    if (!target) {
        return false;
    }
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        // An entry that only shares the label gives another code and stays.
        if ((*it)->matchTarget(target->clone()) == StoredTargetRecord::kSameTarget) {
            entries_.erase(it);
            changed_ = true;
            return true;
        }
    }
    return false;
}

std::vector<StoredTargetHandle>&
TargetStorageImpl::getTargets(std::vector<StoredTargetHandle>& out) {
    out = entries_;
    return out;
}

bool TargetStorageImpl::save() {
    AtomicRewrite rewrite(fileName_);
    if (!rewrite.Begin()) {
        return false;
    }
    for (const StoredTargetHandle& entry : entries_) {
        rewrite.Write(entry->formatLine() + L"\n");
    }
    if (!rewrite.Commit()) {
        return false;
    }
    // Cleared only after the commit, so the destructor tries a failed save again.
    changed_ = false;
    return true;
}

bool TargetStorageImpl::load() {
    WFILE* file = _wfopen(fileName_.c_str(), L"r");
    if (file == nullptr) {
        return false;
    }
    entries_.clear();
    wchar_t line[kLineBuffer];
    while (true) {
        std::wmemset(line, 0, kLineBuffer);
        if (fgetws(line, kLineBuffer - 1, file) == nullptr) {
            break;
        }
        // The count includes the line end: a blank line has length 1 and is skipped, nine
        // characters and a line end pass.
        if (std::wcslen(line) < kShortestLine) {
            continue;
        }
        StoredTargetHandle record = StoredTargetRecord::Make(core_);
        if (record && record->parseLine(line)) {
            // Pushed directly and not through Append, so the capacity is not applied to what the
            // file holds.
            entries_.push_back(std::move(record));
        }
    }
    fclose(file);
    changed_ = false;
    return true;
}
