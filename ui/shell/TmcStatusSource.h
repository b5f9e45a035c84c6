#pragma once
// The status controls' view (ITmcStatusSource) of the navigation library's TMC manager: its
// status event passed on to the subscribed handlers, on the manager's thread.

#include "framework/core/ConnectionList.h"
#include "framework/core/IntfPtr.h"
#include "navlib/TMCManagerImpl.h"
#include "ui/controls/IStatusServices.h"
#include "ui/shell/detail/StatusHandlers.h"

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
