#include "onboardserver/CreateIOnboardServer.h"

#include "onboardserver/OnboardServerImpl.h"

#include <new>

OnboardServerPtr
CreateIOnboardServer(const vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>& engine,
                     const vexo::RefCntPtr<IDatasets, vexo::MTModel>& datasets) {
    auto* server = new (std::nothrow) OnboardServerImpl(engine, datasets);
    if (server == nullptr) {
        return {};
    }
    if (!server->Start()) {
        delete server;
        return {};
    }
    return OnboardServerPtr(server);
}
