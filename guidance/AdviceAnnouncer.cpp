#include "guidance/AdviceAnnouncer.h"

AdviceAnnouncer::AdviceAnnouncer(AdviceBuilderPtr builder) : builder_(std::move(builder)) {
    if (builder_) {
        announced_.assign(builder_->manoeuvreCount(), AdviceStage::Listed);
        progress_.emplace(builder_->route());
    }
}

AdvicePtr AdviceAnnouncer::update(const GeoPointF& position) {
    if (!progress_) {
        return AdvicePtr();
    }
    return update(progress_->Locate(position));
}

AdvicePtr AdviceAnnouncer::update(std::int32_t driven) {
    if (!builder_) {
        return AdvicePtr();
    }
    // Manoeuvres the car has passed are done with; the arrival stays due however far the car
    // has got.
    while (current_ < announced_.size() && !builder_->isArrival(current_) &&
           builder_->manoeuvreDistance(current_) < driven) {
        ++current_;
    }
    if (current_ >= announced_.size()) {
        return AdvicePtr();
    }
    const std::int32_t remaining = builder_->manoeuvreDistance(current_) - driven;
    const AdviceStage due = SpokenDistances::StageAt(remaining, builder_->isArrival(current_));
    if (due == AdviceStage::Listed || due <= announced_[current_]) {
        return AdvicePtr();
    }
    announced_[current_] = due;
    return builder_->adviceFor(current_, due, driven);
}
