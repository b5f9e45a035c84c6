#include "guidance/AdviceBuilder.h"

#include "guidance/AdviceKind.h"
#include "guidance/GuidanceErrors.h"
#include "guidance/ManoeuvreFinder.h"
#include "guidance/detail/Advice.h"
#include "guidance/detail/AdviceScript.h"

#include <new>

AdviceBuilder::AdviceBuilder(std::shared_ptr<const AdviceScript> script)
    : script_(std::move(script)) {}

AdviceBuilderPtr AdviceBuilder::FromSteps(const RouteSteps& route,
                                          const AdviceParameters& parameters,
                                          std::function<RoutePtr(std::size_t)> cursorAt) {
    if (parameters.language < 0 || parameters.language > AdviceParameters::kLastLanguage) {
        GuidanceError::Report(GuidanceError::BadLanguage);
        return AdviceBuilderPtr();
    }
    if (parameters.mode < 0 || parameters.mode > AdviceParameters::kLastMode) {
        GuidanceError::Report(GuidanceError::BadMode);
        return AdviceBuilderPtr();
    }
    if (route.steps.empty()) {
        GuidanceError::Report(GuidanceError::EmptyRoute);
        return AdviceBuilderPtr();
    }
    std::vector<std::int32_t> distances(1, 0);
    std::vector<std::int32_t> times(1, 0);
    for (const RouteStep& step : route.steps) {
        distances.push_back(distances.back() + step.length);
        times.push_back(times.back() + step.travelTime);
    }
    std::shared_ptr<const AdviceScript> script;
    try {
        script = std::make_shared<const AdviceScript>(route, ManoeuvreFinder::Find(route),
                                                      std::move(distances), std::move(times),
                                                      parameters, std::move(cursorAt));
    } catch (const std::bad_alloc&) {
        GuidanceError::Report(GuidanceError::OutOfMemory);
        return AdviceBuilderPtr();
    }
    AdviceBuilderPtr builder(new (std::nothrow) AdviceBuilder(std::move(script)));
    if (!builder) {
        GuidanceError::Report(GuidanceError::OutOfMemory);
    }
    return builder;
}

AdvicePtr AdviceBuilder::nextAdvice() {
    if (next_ >= script_->Manoeuvres().size()) {
        return AdvicePtr();
    }
    return adviceFor(next_++, AdviceStage::Listed, 0);
}

AdvicePtr AdviceBuilder::adviceFor(std::size_t index, AdviceStage stage,
                                   std::int32_t driven) const {
    if (index >= script_->Manoeuvres().size()) {
        return AdvicePtr();
    }
    return AdvicePtr(new (std::nothrow) Advice(script_, index, stage, driven));
}

std::size_t AdviceBuilder::manoeuvreCount() const {
    return script_->Manoeuvres().size();
}

std::int32_t AdviceBuilder::manoeuvreDistance(std::size_t index) const {
    return script_->Manoeuvres().at(index).distance;
}

bool AdviceBuilder::isArrival(std::size_t index) const {
    return script_->Manoeuvres().at(index).kind == AdviceKind::Arrival;
}

const AdviceParameters& AdviceBuilder::parameters() const {
    return script_->Parameters();
}

const RouteSteps& AdviceBuilder::route() const {
    return script_->Route();
}
