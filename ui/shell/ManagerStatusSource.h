/*
 * Fans one manager event out to many subscribers. The manager calls OnStatus, which hands the
 * value to StatusHandlers::Report, and that calls each handler in the order of subscription.
 * Subscribe and Unsubscribe work on the same locked map, while the direct queries go to the
 * manager without that lock.
 */
#pragma once
// The status controls' view (IGpsStatusSource, ITmcStatusSource) of the navigation library's
// GPS and TMC managers: the manager's status event passed on to the subscribed handlers.
// The handlers run on the manager's thread, one report at a time; Unsubscribe waits for a
// report being passed on.

#include "framework/core/ConnectionList.h"
#include "framework/core/IntfPtr.h"
#include "navlib/GPSManagerImpl.h"
#include "navlib/TMCManagerImpl.h"
#include "ui/controls/IStatusServices.h"

#include <map>
#include <mutex>

template <class Value> class StatusHandlers {
public:
    int Add(typename IStatusSource<Value>::Handler handler) {
        std::lock_guard<std::mutex> guard(lock_);
        // Ids start at 1 and grow, so a removed id is not given out again and the map's key order
        // is the order of subscription.
        handlers_.emplace(++lastId_, std::move(handler));
        return lastId_;
    }
    void Remove(int id) {
        std::lock_guard<std::mutex> guard(lock_);
        handlers_.erase(id);
    }
    void Report(const Value& value) {
        // The lock stays held while the handlers run. It is not recursive, so a handler must not
        // subscribe or unsubscribe on the same source from inside its call, and a slow one delays
        // the others.
        std::lock_guard<std::mutex> guard(lock_);
        for (auto& entry : handlers_)
            entry.second(value);
    }

private:
    std::mutex lock_;
    std::map<int, typename IStatusSource<Value>::Handler> handlers_;
    int lastId_ = 0;
};

class GpsStatusSource : public IGpsStatusSource {
public:
    explicit GpsStatusSource(const vexo::IntfPtr<GPSManagerImpl>& gps);
    ~GpsStatusSource() override;
    GpsStatusSource(const GpsStatusSource&) = delete;
    GpsStatusSource& operator=(const GpsStatusSource&) = delete;

    int Subscribe(Handler handler) override { return handlers_.Add(std::move(handler)); }
    void Unsubscribe(int id) override { handlers_.Remove(id); }
    GPSInfo getGPSInfo() override;
    bool isPortOpen() override { return gps_->isPortOpen(); }
    GPSManagerImpl* Manager() const { return gps_.get(); }

    vexo::ConnectionList& GetConnectionList() { return connections_; }

private:
    void OnStatus(const GPSInfo* info);

    vexo::ConnectionList connections_;
    // Used without a test from the constructor on, so the source must be given a manager that
    // exists.
    vexo::IntfPtr<GPSManagerImpl> gps_;
    StatusHandlers<GPSInfo> handlers_;
};

class TmcStatusSource : public ITmcStatusSource {
public:
    explicit TmcStatusSource(const vexo::IntfPtr<TMCManagerImpl>& tmc);
    ~TmcStatusSource() override;
    TmcStatusSource(const TmcStatusSource&) = delete;
    TmcStatusSource& operator=(const TmcStatusSource&) = delete;

    int Subscribe(Handler handler) override { return handlers_.Add(std::move(handler)); }
    void Unsubscribe(int id) override { handlers_.Remove(id); }
    TMCStatus getStatus() override;
    TMCManagerImpl* Manager() const { return tmc_.get(); }

    vexo::ConnectionList& GetConnectionList() { return connections_; }

private:
    void OnStatus(TMCStatus status) { handlers_.Report(status); }

    vexo::ConnectionList connections_;
    vexo::IntfPtr<TMCManagerImpl> tmc_;
    StatusHandlers<TMCStatus> handlers_;
};
