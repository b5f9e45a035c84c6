#pragma once
// An ordered list of stored targets (oldest first) mirrored in a text file, one line per
// target: the recent targets ("recent.txt", capacity 30) and the favourites
// ("favorites.txt"). Adding can refuse a target already stored (same label, or the same
// target); the add operations keep the list within its capacity by dropping the oldest
// entry. Saving replaces the file in one step, so a failed write keeps the old list.
//
// All operations run on the caller's thread; a storage is used by one thread.

#include "framework/core/IntfPtr.h"
#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "navlib/StoredTargetRecord.h"
#include "navlib/TargetImpl.h"

#include <cstdint>
#include <string>
#include <vector>

class NavLibCoreImpl;

class TargetStorageImpl {
public:
    static constexpr std::uint32_t kDefaultCapacity = 100;
    // Answer of the add operations for a target that cannot be stored (one without country).
    static constexpr int kNotStored = 0;
    static constexpr int kAdded = 1;
    // The line reader's buffer: a longer line comes in pieces.
    static constexpr int kLineBuffer = 1024;
    // Pieces shorter than this (the line end counted) are no target.
    static constexpr std::size_t kShortestLine = 10;

    TargetStorageImpl(NavLibCoreImpl* core, std::wstring fileName);
    // Saves a changed list.
    virtual ~TargetStorageImpl();
    TargetStorageImpl(const TargetStorageImpl&) = delete;
    TargetStorageImpl& operator=(const TargetStorageImpl&) = delete;

    // kAdded; 2 an entry with the same label, 3 the same target is stored (not added);
    // kNotStored for no record. The record itself is appended, shared with the caller.
    //
    // The answer of both adds is final except for 2 and 3: a caller that removes the entry
    // named by 2 or 3 and adds again (as the recent list does) stops on any other answer,
    // kNotStored included. A retry loop "until kAdded" would never end for a target that
    // cannot be stored.
    virtual int addStoredTarget(StoredTargetHandle record, bool skipDuplicateTest);
    // As addStoredTarget, for a new record copying the target; kNotStored (nothing
    // appended) for a target that cannot be copied (none, or one without country).
    virtual int addTarget(TargetHandle target, bool skipDuplicateTest);
    // The first entry equal to the record.
    virtual bool removeStoredTarget(StoredTargetHandle record);
    // The first entry that is the same target.
    virtual bool removeTarget(TargetHandle target);
    virtual std::vector<StoredTargetHandle>& getTargets(std::vector<StoredTargetHandle>& out);
    // False when the file could not be written; the list then stays marked changed.
    virtual bool save();
    // False, the list unchanged, when the file cannot be opened.
    virtual bool load();
    virtual void clear() { entries_.clear(); }
    // Applied by the following adds, one entry at a time.
    virtual void setCapacity(std::uint32_t count) { capacity_ = count; }

    std::size_t size() const { return entries_.size(); }
    bool isChanged() const { return changed_; }
    const std::wstring& fileName() const { return fileName_; }

private:
    int Append(StoredTargetHandle record);

    NavLibCoreImpl* core_;
    std::vector<StoredTargetHandle> entries_;
    bool changed_ = false;
    std::uint32_t capacity_ = kDefaultCapacity;
    std::wstring fileName_;
};

using TargetStoragePtr = vexo::RefCntPtr<TargetStorageImpl, vexo::MTModel>;
