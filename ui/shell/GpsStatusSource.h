#pragma once
// The status controls' view (IGpsStatusSource) of the navigation library's GPS manager: its
// status event passed on to the subscribed handlers, on the manager's thread.

#include "framework/core/ConnectionList.h"
#include "framework/core/IntfPtr.h"
#include "navlib/GPSManagerImpl.h"
#include "ui/controls/IStatusServices.h"
#include "ui/shell/detail/StatusHandlers.h"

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
    vexo::IntfPtr<GPSManagerImpl> gps_;
    StatusHandlers<GPSInfo> handlers_;
};
