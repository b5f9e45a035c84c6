#include "onboardserver/CreateIOnboardServer.h"

#include "onboardserver/OnboardServerErrors.h"
#include "onboardserver/OnboardServerImpl.h"

#include <new>

namespace {

OnboardServerPtr Started(OnboardServerImpl* server) {
    if (server == nullptr) {
        return {};
    }
    if (!server->Start()) {
        delete server;
        return {};
    }
    return OnboardServerPtr(server);
}

} // namespace

OnboardServerPtr
CreateIOnboardServer(const vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>& engine,
                     const vexo::RefCntPtr<IDatasets, vexo::MTModel>& datasets) {
    return Started(new (std::nothrow) OnboardServerImpl(engine, datasets));
}

OnboardServerPtr CreateIOnboardServer(const vexo::IntfPtr<IMapDrawer>& drawer,
                                      const vexo::RefCntPtr<IDatasets, vexo::MTModel>& datasets) {
    if (!drawer) {
        OnboardServerError::Report(OnboardServerError::NoMap);
        return {};
    }
    return Started(new (std::nothrow) OnboardServerImpl(drawer, datasets));
}
