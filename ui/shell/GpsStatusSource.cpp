#include "ui/shell/GpsStatusSource.h"

GpsStatusSource::GpsStatusSource(const vexo::IntfPtr<GPSManagerImpl>& gps) : gps_(gps) {
    gps_->statusEvent.connect(this, &GpsStatusSource::OnStatus);
}

GpsStatusSource::~GpsStatusSource() {
    gps_->statusEvent.disconnect(this);
}

GPSInfo GpsStatusSource::getGPSInfo() {
    GPSInfo info;
    gps_->getGPSInfo(info);
    return info;
}

void GpsStatusSource::OnStatus(const GPSInfo* info) {
    if (info != nullptr)
        handlers_.Report(*info);
}
