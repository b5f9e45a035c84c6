#pragma once
// The advice of the builder: a position in a route's advice script, the stage its first
// sentence is announced at and how far the car had driven when it was made.

#include "guidance/IAdvice.h"
#include "guidance/SpokenDistances.h"
#include "guidance/detail/AdviceScript.h"

#include <memory>

class Advice : public IAdvice {
public:
    Advice(std::shared_ptr<const AdviceScript> script, std::size_t index, AdviceStage stage,
           std::int32_t driven);

    bool getFlag() const override;
    AdviceSentencePtr buildOutput() const override;
    void nextIndex() override;
    AdvicePtr clone() const override;

private:
    std::shared_ptr<const AdviceScript> script_;
    std::size_t first_;
    std::size_t index_;
    AdviceStage stage_;
    std::int32_t driven_;
};
