/*
 * Keeps the ordered targets of one route under a single lock and maps the route to and from files
 * in a folder. The next target is not stored: it is found on demand as the first entry whose
 * getFlag is false, and the remaining sums and the marking of arrivals follow from that flag.
 * Inserting, removing or swapping entries ends in notifyChanged, which drops the stored leg
 * results. Locked methods call one another, so the lock must let its owner enter again. File
 * operations first build a path, and an empty path means the request was refused.
 */
#include "navlib/RouteManagerImpl.h"

#include "framework/core/CriticalSectionGuard.h"
#include "framework/core/TraceHook.h"
#include "navlib/StoredTargetRecord.h"
#include "navlib/TargetStorageImpl.h"
#include "platform/crt/WideText.h"
#include "platform/files/Files.h"
#include "platform/user/MessageBox.h"

#include <algorithm>
#include <limits>
#include <new>

namespace {

// The routing manager's counted view of a route manager held by a handle.
class SharedRouteManager : public IRouteManager {
public:
    // The handle is held as a member because the caller's own handle may go first. Calls are
    // passed straight on, so both views share one target list and one lock.
    explicit SharedRouteManager(vexo::IntfPtr<RouteManagerImpl> route) : route_(std::move(route)) {}
    std::size_t getTargetCount() override { return route_->getTargetCount(); }
    IRouteTarget* getTarget(std::size_t index) override { return route_->getTarget(index); }
    IRouteTarget* getNextTarget() override { return route_->getNextTarget(); }
    void markNextTargetReached() override { route_->markNextTargetReached(); }
    void resetReached() override { route_->resetReached(); }
    void notifyChanged() override { route_->notifyChanged(); }
    std::int32_t getTotalLength() override { return route_->getTotalLength(); }
    void clear() override { route_->clear(); }
    CountedCriticalSection& lock() override { return route_->lock(); }

private:
    vexo::IntfPtr<RouteManagerImpl> route_;
};

// A bare file name: no folder parts, nothing that leaves the folder.
bool IsBareName(const std::wstring& name) {
    // The extension alone counts as no name. That also catches an empty route name, because
    // FileName turns it into ".rte" before RoutePath asks here.
    return !name.empty() && _wcsicmp(name.c_str(), RouteManagerImpl::kExtension) != 0 &&
           name.find_first_of(L"\\/:") == std::wstring::npos &&
           name.find(L"..") == std::wstring::npos;
}

// The length is tested first because size() - n would wrap for a shorter name. Case is ignored, so
// "Tour.RTE" is taken as complete and does not become "Tour.RTE.rte".
bool EndsWithExtension(const std::wstring& name) {
    const std::size_t n = std::wcslen(RouteManagerImpl::kExtension);
    return name.size() >= n &&
           _wcsicmp(name.c_str() + name.size() - n, RouteManagerImpl::kExtension) == 0;
}

// A route's file name: the name with ".rte", added when it is missing.
std::wstring FileName(const std::wstring& name) {
    return EndsWithExtension(name) ? name : name + RouteManagerImpl::kExtension;
}

// Answers true for a directory as well as for a file.
bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The folder with one trailing "\" and without a leading one, made when missing; empty
// when it cannot be made.
std::wstring NormalisedFolder(const std::wstring& folder) {
    // Example: "\Data\Routes" becomes "Data\Routes\", and "Data\Routes\" stays as it is.
    std::wstring text = folder;
    if (!text.empty() && text.front() == L'\\') {
        text.erase(0, 1);
    }
    // An empty folder or a lone "\" becomes "\" here. Its bare form is then empty, which names no
    // directory and cannot be created, so the answer is empty.
    if (text.empty() || text.back() != L'\\') {
        text += L'\\';
    }
    const std::wstring bare = text.substr(0, text.size() - 1);
    const DWORD attributes = GetFileAttributesW(bare.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // CreateDirectoryW makes one level, so the parent folder must exist already.
        if (!CreateDirectoryW(bare.c_str(), nullptr)) {
            return std::wstring();
        }
    } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        // A plain file already has this name, so no folder can take its place.
        return std::wstring();
    }
    return text;
}

} // namespace

RouteManagerImpl::RouteManagerImpl(NavLibCoreImpl* core) : core_(core) {
    TraceHook(L"Constructor RouteManagerImpl\n");
}

RouteManagerImpl::~RouteManagerImpl() {
    TraceHook(L"Destructor RouteManagerImpl\n");
}

// A null handle and a failed allocation both give an empty pointer, which the caller has to test
// for.
RouteManagerPtr RouteManagerImpl::Share(const vexo::IntfPtr<RouteManagerImpl>& handle) {
    if (!handle) {
        return RouteManagerPtr();
    }
    auto* shared = new (std::nothrow) SharedRouteManager(handle);
    return shared != nullptr ? RouteManagerPtr(shared) : RouteManagerPtr();
}

std::size_t RouteManagerImpl::getCount() {
    CriticalSectionGuard guard(lock_);
    return targets_.size();
}

// The out handle is written in either case: an index past the end empties it instead of leaving
// the caller's old target there.
TargetHandle& RouteManagerImpl::getTarget(TargetHandle& out, std::size_t index) {
    CriticalSectionGuard guard(lock_);
    out = index < targets_.size() ? targets_[index] : TargetHandle();
    return out;
}

// The pointer carries no count of its own, so it stays usable while the list or another handle
// keeps the target alive. Null stands for an index past the end and also for an empty entry.
IRouteTarget* RouteManagerImpl::getTarget(std::size_t index) {
    CriticalSectionGuard guard(lock_);
    return index < targets_.size() ? targets_[index].get() : nullptr;
}

// Appending is insertion at the current count, so the cloning, the reset of results and the answer
// are those of insertTarget.
std::int32_t RouteManagerImpl::addTarget(const TargetHandle& target) {
    return insertTarget(target, getCount());
}

std::int32_t RouteManagerImpl::insertTarget(const TargetHandle& target, std::size_t index) {
    CriticalSectionGuard guard(lock_);
    // An index equal to the count is allowed and appends.
    if (index > targets_.size()) {
        return -1;
    }
    // A null target is stored as an empty entry, which is why the loops over targets_ test the
    // handle first.
    targets_.insert(targets_.begin() + static_cast<std::ptrdiff_t>(index),
                    target ? target->clone() : TargetHandle());
    notifyChanged();
    return static_cast<std::int32_t>(targets_.size());
}

std::int32_t RouteManagerImpl::removeTarget(std::size_t index) {
    CriticalSectionGuard guard(lock_);
    if (index >= targets_.size()) {
        return -1;
    }
    targets_.erase(targets_.begin() + static_cast<std::ptrdiff_t>(index));
    notifyChanged();
    return static_cast<std::int32_t>(targets_.size());
}

void RouteManagerImpl::clear() {
    CriticalSectionGuard guard(lock_);
    targets_.clear();
}

bool RouteManagerImpl::moveTargetUp(std::size_t index) {
    CriticalSectionGuard guard(lock_);
    if (targets_.size() <= 1 || index >= targets_.size() || index == 0) {
        return false;
    }
    std::swap(targets_[index - 1], targets_[index]);
    notifyChanged();
    return true;
}

bool RouteManagerImpl::moveTargetDown(std::size_t index) {
    CriticalSectionGuard guard(lock_);
    if (targets_.size() <= 1 || index + 1 >= targets_.size()) {
        return false;
    }
    std::swap(targets_[index], targets_[index + 1]);
    notifyChanged();
    return true;
}

std::int32_t RouteManagerImpl::getNextTargetIndex() {
    CriticalSectionGuard guard(lock_);
    // Empty entries and reached targets are passed over. With flags set, set, clear, clear the
    // answer is 2; with all of them set, or with an empty list, it is -1.
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        if (targets_[i] && !targets_[i]->getFlag()) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

bool RouteManagerImpl::getNextTarget(TargetHandle& out) {
    CriticalSectionGuard guard(lock_);
    const std::int32_t next = getNextTargetIndex();
    out = next >= 0 ? targets_[static_cast<std::size_t>(next)] : TargetHandle();
    return next >= 0;
}

IRouteTarget* RouteManagerImpl::getNextTarget() {
    CriticalSectionGuard guard(lock_);
    const std::int32_t next = getNextTargetIndex();
    return next >= 0 ? targets_[static_cast<std::size_t>(next)].get() : nullptr;
}

bool RouteManagerImpl::setReachedBefore(std::size_t index) {
    CriticalSectionGuard guard(lock_);
    if (index >= targets_.size()) {
        return false;
    }
    // Marks are rewritten in both directions. With index 2 of four targets, 0 and 1 become reached
    // while 2 and 3 are open again, so 2 is now the next target.
    for (std::size_t j = 0; j < targets_.size(); ++j) {
        if (targets_[j]) {
            targets_[j]->setReached(j < index);
        }
    }
    return true;
}

bool RouteManagerImpl::getFollowingTarget(TargetHandle& out) {
    CriticalSectionGuard guard(lock_);
    const std::int32_t next = getNextTargetIndex();
    if (next < 0 || static_cast<std::size_t>(next) + 1 >= targets_.size()) {
        out = TargetHandle();
        return false;
    }
    // The entry directly behind the next target is handed out without a look at its own mark, and
    // it may be an empty handle.
    out = targets_[static_cast<std::size_t>(next) + 1];
    return true;
}

void RouteManagerImpl::markNextTargetReached() {
    CriticalSectionGuard guard(lock_);
    // getNextTarget enters the lock a second time. Holding it here keeps the found target in the
    // list until it is marked.
    if (IRouteTarget* next = getNextTarget()) {
        next->setReached(true);
    }
}

void RouteManagerImpl::resetReached() {
    CriticalSectionGuard guard(lock_);
    for (TargetHandle& target : targets_) {
        if (target) {
            target->setReached(false);
        }
    }
}

void RouteManagerImpl::notifyChanged() {
    CriticalSectionGuard guard(lock_);
    // All results go, not just those of the moved target: a leg is calculated from the target
    // before it, so a change of order affects the neighbours too.
    for (TargetHandle& target : targets_) {
        if (target) {
            target->resetRouteResult();
        }
    }
}

GeoRectF RouteManagerImpl::getBoundingRect() {
    CriticalSectionGuard guard(lock_);
    GeoRectF box{0.0f, 0.0f, 0.0f, 0.0f};
    // Stays true until a target with a position turns up, so targets without one neither widen the
    // box nor pull it towards 0/0.
    bool first = true;
    for (TargetHandle& target : targets_) {
        GeoPointF at{};
        if (!target || !target->getPosition(at)) {
            continue;
        }
        if (first) {
            box = GeoRectF{at.x, at.y, at.x, at.y};
            first = false;
        } else {
            box.x0 = std::min(box.x0, at.x);
            box.y0 = std::min(box.y0, at.y);
            box.x1 = std::max(box.x1, at.x);
            box.y1 = std::max(box.y1, at.y);
        }
    }
    if (targets_.empty() || first) {
        return GeoRectF{0.0f, 0.0f, 0.0f, 0.0f};
    }
    // The margin goes by the size of the list, not by the number of positions found. A single
    // target at x = 8.0 gives a box from 7.9994 to 8.0006.
    const float margin = targets_.size() == 1 ? kOneTargetMargin : kTargetsMargin;
    return GeoRectF{box.x0 - margin, box.y0 - margin, box.x1 + margin, box.y1 + margin};
}

// The total (every target's positive value) or the remaining sum (the targets after the
// next one, each of which must have a value).
std::int32_t RouteManagerImpl::Sum(bool length, bool remaining) {
    // Totals include targets already reached: values of 1200, 0 and 800 give 2000. For the
    // remaining sum, open targets with 500, 300 and 700 give 1000, because the next target's 500
    // is skipped. With 0 in place of the 300 the answer is -1, since a sum with a gap would look
    // complete.
    CriticalSectionGuard guard(lock_);
    // 64 bits keep the additions from overflowing before the clamp to the 32-bit range below.
    std::int64_t sum = 0;
    bool passedNext = false;
    for (TargetHandle& target : targets_) {
        if (!target) {
            continue;
        }
        const std::int32_t value =
            length ? target->getRouteFirstValue() : target->getRouteSecondValue();
        if (!remaining) {
            sum += value > 0 ? value : 0;
            continue;
        }
        if (target->getFlag()) {
            continue;
        }
        if (!passedNext) {
            passedNext = true;
            continue;
        }
        if (value < 1) {
            return -1;
        }
        sum += value;
    }
    if (sum > std::numeric_limits<std::int32_t>::max()) {
        sum = std::numeric_limits<std::int32_t>::max();
    }
    // A remaining sum of 0 is a real answer and means that nothing follows the next target. A
    // total of 0 means no target had a positive value and becomes -1.
    if (!remaining && sum == 0) {
        return -1;
    }
    return static_cast<std::int32_t>(sum);
}

std::int32_t RouteManagerImpl::getTotalLength() {
    return Sum(true, false);
}

std::int32_t RouteManagerImpl::getTotalTravelTime() {
    return Sum(false, false);
}

std::int32_t RouteManagerImpl::getRemainingLength() {
    return Sum(true, true);
}

std::int32_t RouteManagerImpl::getRemainingTravelTime() {
    return Sum(false, true);
}

std::int32_t RouteManagerImpl::countFollowingTargets() {
    CriticalSectionGuard guard(lock_);
    std::int32_t open = 0;
    for (TargetHandle& target : targets_) {
        open += target && !target->getFlag() ? 1 : 0;
    }
    // The next target itself is not counted: three open targets give 2, one or none gives 0.
    return open > 0 ? open - 1 : 0;
}

std::list<RouteResult> RouteManagerImpl::getRouteResults() {
    CriticalSectionGuard guard(lock_);
    std::list<RouteResult> results;
    for (TargetHandle& target : targets_) {
        if (target && !target->getFlag()) {
            RouteResult result = target->getRouteResult();
            // Open targets without a calculated leg drop out, so a position in this list is not a
            // target index.
            if (result.code == RouteResult::kCalculated) {
                results.push_back(std::move(result));
            }
        }
    }
    return results;
}

std::wstring RouteManagerImpl::RoutePath(const std::wstring& folder, const std::wstring& name) {
    // The name is checked before the folder, so a refused name does not create the folder.
    if (!IsBareName(name)) {
        return std::wstring();
    }
    const std::wstring normalised = NormalisedFolder(folder);
    return normalised.empty() ? std::wstring() : normalised + name;
}

bool RouteManagerImpl::listRoutes(const std::wstring& folder, std::list<std::wstring>& names) {
    // Names are added to those already in the list, and the answer tells whether the list holds
    // anything at the end. A folder without route files gives false for a list that came in empty.
    const std::wstring normalised = NormalisedFolder(folder);
    if (normalised.empty()) {
        return false;
    }
    WIN32_FIND_DATAW found;
    const std::wstring pattern = normalised + L"*" + kExtension;
    HANDLE find = FindFirstFileW(pattern.c_str(), &found);
    // FindFirstFileW gives an invalid handle when nothing matches, and that handle must not be
    // closed.
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                names.push_back(found.cFileName);
            }
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    return !names.empty();
}

bool RouteManagerImpl::saveRoute(const std::wstring& folder, const std::wstring& name) {
    const std::wstring path = RoutePath(folder, FileName(name));
    if (path.empty()) {
        return false;
    }
    TargetStorageImpl storage(core_, path);
    bool stored = true;
    std::vector<TargetHandle> targets;
    {
        // The handles are copied so that the lock is not held while the targets are written or the
        // message box waits for the user. The targets themselves are shared with the list, not
        // cloned.
        CriticalSectionGuard guard(lock_);
        targets = targets_;
    }
    for (TargetHandle& target : targets) {
        if (storage.addTarget(target, true) != TargetStorageImpl::kAdded) {
            MessageBoxW(nullptr, L"could not store target!", L"Error", MB_OK | MB_ICONERROR);
            stored = false;
        }
    }
    // save stands first in the condition so that the file is written even when a target could not
    // be stored.
    return storage.save() && stored;
}

std::int32_t RouteManagerImpl::loadRoute(const std::wstring& folder, const std::wstring& name,
                                         vexo::IntfPtr<StoredTargetRecord>* failed) {
    // The list is emptied before the name is checked, so a refused name also ends with an empty
    // route and the answer 0.
    clear();
    const std::wstring path = RoutePath(folder, FileName(name));
    if (path.empty()) {
        return 0;
    }
    TargetStorageImpl storage(core_, path);
    storage.load();
    std::vector<StoredTargetHandle> records;
    storage.getTargets(records);
    // Targets gather here first. The list is filled after the last record has succeeded, so a
    // failure midway leaves no half route behind.
    std::vector<TargetHandle> loaded;
    for (StoredTargetHandle& record : records) {
        TargetHandle target = TargetImpl::Make(core_);
        const int answer = target ? record->fillTarget(target, true) : 0;
        if (answer != StoredTargetRecord::kFilled && answer != StoredTargetRecord::kCityOnly) {
            if (failed != nullptr) {
                *failed = record;
            }
            return 0;
        }
        loaded.push_back(std::move(target));
    }
    for (TargetHandle& target : loaded) {
        addTarget(target);
    }
    return static_cast<std::int32_t>(getCount());
}

bool RouteManagerImpl::deleteRoute(const std::wstring& folder, const std::wstring& fileName) {
    const std::wstring path = RoutePath(folder, FileName(fileName));
    // A directory of that name passes Exists, but DeleteFileW fails on it and the answer is false.
    return !path.empty() && Exists(path) && DeleteFileW(path.c_str());
}

bool RouteManagerImpl::renameRoute(const std::wstring& folder, const std::wstring& oldName,
                                   const std::wstring& newName) {
    const std::wstring from = RoutePath(folder, FileName(oldName));
    const std::wstring to = RoutePath(folder, FileName(newName));
    // Both names were completed before this test, so "Tour" and "Tour.rte" count as equal. The
    // comparison heeds case, so "tour" to "Tour" goes on to MoveFileW.
    if (from.empty() || to.empty() || from == to || !Exists(from)) {
        return false;
    }
    // MoveFileW fails when the new name is already taken, so another route is not overwritten.
    return MoveFileW(from.c_str(), to.c_str()) != FALSE;
}
