#pragma once
// The targets of a route in driving order (start, intermediate targets, destination): which
// have been reached, the legs calculated to them, their sums, and the route files that
// store a route as a target storage file, one stored target per line ("<name>.rte" in a
// routes folder).
//
// Route and file names are bare names inside the routes folder: a name holding "..", "\",
// "/" or ":" is refused. A folder given with a leading "\" loses it and is then found from
// the device root.
//
// The user interface edits the list; the routing manager stores results and marks targets
// reached on the server's thread. Both do so under lock().

#include "framework/core/CountedCriticalSection.h"
#include "framework/core/IntfPtr.h"
#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "framework/geo/GeoRectF.h"
#include "navlib/IRouteManager.h"
#include "navlib/TargetImpl.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class NavLibCoreImpl;
class StoredTargetRecord;

class RouteManagerImpl : public IRouteManager {
public:
    static constexpr const wchar_t* kExtension = L".rte";
    static constexpr float kOneTargetMargin = 0.0006f; // degrees around a single target
    static constexpr float kTargetsMargin = 0.0008f;   // degrees around several

    explicit RouteManagerImpl(NavLibCoreImpl* core);
    ~RouteManagerImpl() override;
    RouteManagerImpl(const RouteManagerImpl&) = delete;
    RouteManagerImpl& operator=(const RouteManagerImpl&) = delete;

    // A counted route manager for the routing manager, sharing the one the handle holds and
    // keeping it alive.
    static RouteManagerPtr Share(const vexo::IntfPtr<RouteManagerImpl>& handle);

    virtual std::size_t getCount();
    virtual TargetHandle& getTarget(TargetHandle& out, std::size_t index);
    // The list holds clones of the given targets. Every change resets all route results.
    virtual std::int32_t addTarget(const TargetHandle& target);
    // -1 when index > count.
    virtual std::int32_t insertTarget(const TargetHandle& target, std::size_t index);
    // -1 when index >= count.
    virtual std::int32_t removeTarget(std::size_t index);
    // Empties the list without resetting results.
    void clear() override;
    virtual bool moveTargetUp(std::size_t index);
    virtual bool moveTargetDown(std::size_t index);
    virtual bool getNextTarget(TargetHandle& out);
    virtual std::int32_t getNextTargetIndex();
    virtual bool setReachedBefore(std::size_t index);
    virtual bool getFollowingTarget(TargetHandle& out);
    void markNextTargetReached() override;
    void resetReached() override;
    void notifyChanged() override;
    virtual GeoRectF getBoundingRect();
    // Sums of the calculated legs; -1 when the sum is 0.
    std::int32_t getTotalLength() override;
    virtual std::int32_t getTotalTravelTime();
    // The legs after the next target's; -1 when one of them has no length.
    virtual std::int32_t getRemainingLength();
    virtual std::int32_t getRemainingTravelTime();
    virtual std::int32_t countFollowingTargets();

    // Route files. False when a name is refused or the folder cannot be made; every name may
    // carry ".rte" or not.
    // The names of the route files in the folder (with ".rte"), in the file system's order.
    virtual bool listRoutes(const std::wstring& folder, std::list<std::wstring>& names);
    // Writes the route; false when a target could not be stored (reported in a message box
    // per target, the others are written) or the file could not be written.
    virtual bool saveRoute(const std::wstring& folder, const std::wstring& name);
    // Replaces the targets by the route's; answers their number. A target that cannot be
    // found again empties the route; its stored record is handed out through failed when
    // one is given (left as it was when no record fails).
    virtual std::int32_t loadRoute(const std::wstring& folder, const std::wstring& name,
                                   vexo::IntfPtr<StoredTargetRecord>* failed = nullptr);
    // True when the file existed and is gone.
    virtual bool deleteRoute(const std::wstring& folder, const std::wstring& fileName);
    // True when the file was moved; false for equal names or a missing file.
    virtual bool renameRoute(const std::wstring& folder, const std::wstring& oldName,
                             const std::wstring& newName);

    // The calculated legs (code 8) of the targets not yet reached, in order.
    std::list<RouteResult> getRouteResults();

    // IRouteManager, for the routing manager.
    std::size_t getTargetCount() override { return getCount(); }
    IRouteTarget* getTarget(std::size_t index) override;
    IRouteTarget* getNextTarget() override;
    CountedCriticalSection& lock() override { return lock_; }

    // The path of a route file; empty when the name is refused or the folder is missing
    // and cannot be made.
    static std::wstring RoutePath(const std::wstring& folder, const std::wstring& name);

private:
    std::int32_t Sum(bool length, bool remaining);

    std::vector<TargetHandle> targets_;
    NavLibCoreImpl* core_;
    CountedCriticalSection lock_;
};

using RouteManagerImplPtr = vexo::RefCntPtr<RouteManagerImpl, vexo::MTModel>;
