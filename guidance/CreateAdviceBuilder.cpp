/*
 * Turns a calculated route into steps and hands them to the builder; a missing route or failed
 * allocation becomes an error report and an empty pointer.
 */
#include "guidance/CreateAdviceBuilder.h"

#include "guidance/GuidanceErrors.h"
#include "guidance/RouteStepReader.h"

#include <new>

AdviceBuilderPtr CreateAdviceBuilder(const vexo::IntfPtr<RetrievalEngine::IRetrievalEngine>&,
                                     const RouteResult& result, const std::wstring&,
                                     const AdviceParameters& parameters, IStreetNames* names) {
    if (result.code != RouteResult::kCalculated || !result.route) {
        GuidanceError::Report(GuidanceError::NoRoute);
        return AdviceBuilderPtr();
    }
    RoutePtr start = result.getRouteGeometry();
    try {
        const RouteSteps steps = RouteStepReader::Read(start, names);
        // The lambda holds its own reference to the route, since the builder may ask for cursors
        // after this call has returned.
        return AdviceBuilder::FromSteps(steps, parameters, [start](std::size_t index) {
            return RouteStepReader::CursorAt(start, index);
        });
    } catch (const std::bad_alloc&) {
        GuidanceError::Report(GuidanceError::OutOfMemory);
        return AdviceBuilderPtr();
    }
}
