/*
 * Connects each source to its manager's status event for the source's whole lifetime, and answers
 * direct status queries by letting the manager fill a local copy.
 */
#include "ui/shell/ManagerStatusSource.h"

GpsStatusSource::GpsStatusSource(const vexo::IntfPtr<GPSManagerImpl>& gps) : gps_(gps) {
    gps_->statusEvent.connect(this, &GpsStatusSource::OnStatus);
}

GpsStatusSource::~GpsStatusSource() {
    // Runs before the members are destroyed, so handlers_ and gps_ still exist while the event is
    // being disconnected.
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

TmcStatusSource::TmcStatusSource(const vexo::IntfPtr<TMCManagerImpl>& tmc) : tmc_(tmc) {
    tmc_->statusEvent.connect(this, &TmcStatusSource::OnStatus);
}

TmcStatusSource::~TmcStatusSource() {
    tmc_->statusEvent.disconnect(this);
}

TMCStatus TmcStatusSource::getStatus() {
    TMCStatus status;
    tmc_->getStatus(status);
    return status;
}
