#pragma once
// Turns a calculated route into advices: one sentence per manoeuvre, the arrival last.
// CreateAdviceBuilder reads the route of a route result; a builder made from route steps
// serves callers that read the route themselves.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "guidance/AdviceParameters.h"
#include "guidance/IAdvice.h"
#include "guidance/RouteStep.h"
#include "guidance/SpokenDistances.h"
#include "navlib/records/Route.h"

#include <functional>
#include <memory>

class AdviceScript;
class AdviceBuilder;
using AdviceBuilderPtr = vexo::RefCntPtr<AdviceBuilder, vexo::MTModel>;

class AdviceBuilder {
public:
    // A builder over the manoeuvres of the steps; cursorAt (may be unset) gives a route cursor
    // standing on an element for the sentences. Empty, with the thread's error record set,
    // when there is no step or the parameters are out of range.
    static AdviceBuilderPtr FromSteps(const RouteSteps& route, const AdviceParameters& parameters,
                                      std::function<RoutePtr(std::size_t)> cursorAt = {});

    // The advice of the first manoeuvre not handed out yet, as the route description lists
    // it; empty once every manoeuvre was handed out.
    AdvicePtr nextAdvice();
    // The advice of manoeuvre `index` announced at `stage`, the car `driven` metres along.
    AdvicePtr adviceFor(std::size_t index, AdviceStage stage, std::int32_t driven) const;

    std::size_t manoeuvreCount() const;
    // Metres from the start of the route to manoeuvre `index`.
    std::int32_t manoeuvreDistance(std::size_t index) const;
    bool isArrival(std::size_t index) const;
    const AdviceParameters& parameters() const;
    // The route the builder was made from.
    const RouteSteps& route() const;

    explicit AdviceBuilder(std::shared_ptr<const AdviceScript> script);

private:
    std::shared_ptr<const AdviceScript> script_;
    std::size_t next_ = 0;
};
