#pragma once
// The advice builder of a calculated route result.
//
// The sentences come from the builder's own tables of voice tokens and texts: the advisor
// configuration at configPath is not read, and the retrieval engine is only held for the
// callers' sake; street names come from `names` when the caller has them.

#include "framework/core/IntfPtr.h"
#include "guidance/AdviceBuilder.h"
#include "guidance/AdviceParameters.h"
#include "guidance/IStreetNames.h"
#include "mapdata/dataset/IRetrievalEngine.h"
#include "navlib/records/RouteResult.h"

#include <string>

// Empty, with the thread's error record set, when the result holds no calculated route (code
// other than 8, or no route), the route has no element, or the parameters are out of range.
AdviceBuilderPtr CreateAdviceBuilder(const vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>& engine,
                                     const RouteResult& result, const std::wstring& configPath,
                                     const AdviceParameters& parameters,
                                     IStreetNames* names = nullptr);
