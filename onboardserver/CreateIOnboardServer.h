#pragma once
// The factory of the onboard navigation server: a server on the retrieval engine or the map
// drawer and the map datasets, with its modules made and its worker thread running. No map is
// open yet.

#include "framework/core/IntfPtr.h"
#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "mapdata/dataset/IRetrievalEngine.h"
#include "mapdata/dataset/MapDataset.h"
#include "maprender/IMapDrawer.h"
#include "onboardserver/IOnboardServer.h"

// Empty, with the thread's error record set, when the datasets are empty or a module or the
// worker thread cannot be made.
OnboardServerPtr
CreateIOnboardServer(const vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>& engine,
                     const vexo::RefCntPtr<IDatasets, vexo::MTModel>& datasets);
// The server keeps its own handle on the drawer: opening a map opens it in the drawer too,
// and the retrieval engine is then the drawer's dataset of its most detailed level.
OnboardServerPtr CreateIOnboardServer(const vexo::IntfPtr<IMapDrawer>& drawer,
                                      const vexo::RefCntPtr<IDatasets, vexo::MTModel>& datasets);
