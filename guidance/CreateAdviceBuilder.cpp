#include "guidance/CreateAdviceBuilder.h"

#include "guidance/GuidanceErrors.h"
#include "guidance/RouteStepReader.h"

AdviceBuilderPtr CreateAdviceBuilder(const vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>&,
                                     const RouteResult& result, const std::wstring&,
                                     const AdviceParameters& parameters, IStreetNames* names) {
    if (result.code != RouteResult::kCalculated || !result.route) {
        GuidanceError::Report(GuidanceError::NoRoute);
        return AdviceBuilderPtr();
    }
    RoutePtr start = result.getRouteGeometry();
    const RouteSteps steps = RouteStepReader::Read(start, names);
    return AdviceBuilder::FromSteps(steps, parameters, [start](std::size_t index) {
        return RouteStepReader::CursorAt(start, index);
    });
}
