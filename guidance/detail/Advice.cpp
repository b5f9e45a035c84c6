#include "guidance/detail/Advice.h"

#include <new>

Advice::Advice(std::shared_ptr<const AdviceScript> script, std::size_t index, AdviceStage stage,
               std::int32_t driven)
    : script_(std::move(script)), first_(index), index_(index), stage_(stage), driven_(driven) {}

bool Advice::getFlag() const {
    return index_ < script_->Manoeuvres().size();
}

AdviceSentencePtr Advice::buildOutput() const {
    // Only the sentence the advice was made for is an announcement; those after it are listed.
    return script_->Compose(index_, index_ == first_ ? stage_ : AdviceStage::Listed, driven_);
}

void Advice::nextIndex() {
    if (index_ < script_->Manoeuvres().size()) {
        ++index_;
    }
}

AdvicePtr Advice::clone() const {
    Advice* copy = new (std::nothrow) Advice(*this);
    return AdvicePtr(copy);
}
