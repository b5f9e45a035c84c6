/*
 * Listens to the manager's status event from construction to destruction, and asks the manager
 * directly for the current status.
 */
#include "ui/shell/TmcStatusSource.h"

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
