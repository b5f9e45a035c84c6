#pragma once
// The manoeuvres of one route with what their sentences are made of: shared, read-only, by the
// builder and every advice made from it.

#include "guidance/AdviceParameters.h"
#include "guidance/AdviceSentence.h"
#include "guidance/Manoeuvre.h"
#include "guidance/RouteStep.h"
#include "guidance/SpokenDistances.h"
#include "navlib/records/Route.h"

#include <cstdint>
#include <functional>
#include <vector>

class AdviceScript {
public:
    // A second manoeuvre this close after the first is announced with it.
    static constexpr std::int32_t kFollowUpDistance = 150; // metres

    // cursorAt gives a route cursor standing on an element (may be unset: no cursors); it is
    // asked once per manoeuvre, here, and sentences get copies of those cursors.
    AdviceScript(RouteSteps route, std::vector<Manoeuvre> manoeuvres,
                 std::vector<std::int32_t> stepDistances, std::vector<std::int32_t> stepTimes,
                 AdviceParameters parameters, std::function<RoutePtr(std::size_t)> cursorAt);

    const std::vector<Manoeuvre>& Manoeuvres() const { return manoeuvres_; }
    const AdviceParameters& Parameters() const { return parameters_; }
    const RouteSteps& Route() const { return route_; }
    std::int32_t TotalLength() const { return stepDistances_.back(); }

    // Sentence `index` as announced at `stage` with the car `driven` metres along the route;
    // empty when the index is out of range or the sentence cannot be allocated.
    AdviceSentencePtr Compose(std::size_t index, AdviceStage stage, std::int32_t driven) const;
    // Whether manoeuvre `index` is announced together with the one after it.
    bool FollowedClosely(std::size_t index) const;

private:
    AdviceSentencePtr Build(std::size_t index, AdviceStage stage, std::int32_t driven) const;
    std::wstring Instruction(const Manoeuvre& m) const;
    std::wstring InstructionText(const Manoeuvre& m) const;
    std::int32_t TimeLeft(std::int32_t driven) const;

    RouteSteps route_;
    std::vector<Manoeuvre> manoeuvres_;
    std::vector<std::int32_t> stepDistances_; // from the start to where element i begins; n + 1
    std::vector<std::int32_t> stepTimes_;
    AdviceParameters parameters_;
    std::vector<RoutePtr> cursors_; // per manoeuvre; empty pointers without cursors
};
