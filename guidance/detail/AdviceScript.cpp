#include "guidance/detail/AdviceScript.h"

#include "guidance/AdviceKind.h"
#include "guidance/VoiceTokens.h"

#include <algorithm>
#include <new>

AdviceScript::AdviceScript(RouteSteps route, std::vector<Manoeuvre> manoeuvres,
                           std::vector<std::int32_t> stepDistances,
                           std::vector<std::int32_t> stepTimes, AdviceParameters parameters,
                           std::function<RoutePtr(std::size_t)> cursorAt)
    : route_(std::move(route)), manoeuvres_(std::move(manoeuvres)),
      stepDistances_(std::move(stepDistances)), stepTimes_(std::move(stepTimes)),
      parameters_(parameters) {
    if (stepDistances_.empty()) {
        stepDistances_.push_back(0);
    }
    if (stepTimes_.size() != stepDistances_.size()) {
        stepTimes_.assign(stepDistances_.size(), 0);
    }
    for (const Manoeuvre& m : manoeuvres_) {
        cursors_.push_back(cursorAt ? cursorAt(m.step) : RoutePtr());
    }
}

bool AdviceScript::FollowedClosely(std::size_t index) const {
    if (index + 1 >= manoeuvres_.size() || manoeuvres_[index].kind == AdviceKind::Arrival) {
        return false;
    }
    return manoeuvres_[index + 1].distance - manoeuvres_[index].distance < kFollowUpDistance;
}

std::wstring AdviceScript::Instruction(const Manoeuvre& m) const {
    std::wstring tokens = VoiceTokens::ManoeuvreToken(m.kind);
    if (m.kind == AdviceKind::Roundabout) {
        const std::wstring exit = VoiceTokens::ExitToken(m.exit);
        if (!exit.empty()) {
            tokens += L" " + exit;
        }
    }
    return tokens;
}

std::wstring AdviceScript::InstructionText(const Manoeuvre& m) const {
    switch (m.kind) {
    case AdviceKind::SlightRight:
        return L"Bear right";
    case AdviceKind::Right:
        return L"Turn right";
    case AdviceKind::SharpRight:
        return L"Turn sharp right";
    case AdviceKind::SlightLeft:
        return L"Bear left";
    case AdviceKind::Left:
        return L"Turn left";
    case AdviceKind::SharpLeft:
        return L"Turn sharp left";
    case AdviceKind::UTurn:
        return L"Make a U-turn";
    case AdviceKind::Roundabout:
        return L"At the roundabout take exit " + std::to_wstring(m.exit);
    case AdviceKind::Arrival:
        return L"Destination reached";
    default:
        return std::wstring();
    }
}

std::int32_t AdviceScript::TimeLeft(std::int32_t driven) const {
    const std::int32_t total = stepTimes_.back();
    if (driven <= 0) {
        return total;
    }
    // The element the car is on, and the share of its time still ahead.
    const auto after = std::upper_bound(stepDistances_.begin(), stepDistances_.end(), driven);
    if (after == stepDistances_.end()) {
        return 0;
    }
    const std::size_t k = static_cast<std::size_t>(after - stepDistances_.begin());
    const std::int32_t length = stepDistances_[k] - stepDistances_[k - 1];
    const std::int32_t time = stepTimes_[k] - stepTimes_[k - 1];
    const std::int64_t ahead = stepDistances_[k] - driven;
    const std::int32_t part = length > 0 ? static_cast<std::int32_t>(ahead * time / length) : 0;
    return total - stepTimes_[k] + part;
}

AdviceSentencePtr AdviceScript::Compose(std::size_t index, AdviceStage stage,
                                        std::int32_t driven) const {
    if (index >= manoeuvres_.size()) {
        return AdviceSentencePtr();
    }
    try {
        return Build(index, stage, driven);
    } catch (const std::bad_alloc&) {
        return AdviceSentencePtr();
    }
}

AdviceSentencePtr AdviceScript::Build(std::size_t index, AdviceStage stage,
                                      std::int32_t driven) const {
    const Manoeuvre& m = manoeuvres_[index];
    const bool arrival = m.kind == AdviceKind::Arrival;
    const std::int32_t remaining = std::max(0, m.distance - driven);

    AdviceSentence::Fields f;
    std::wstring& tokens = f.tokenText;
    if (stage == AdviceStage::Far || stage == AdviceStage::Near) {
        tokens = std::wstring(VoiceTokens::kIn) + L" " +
                 VoiceTokens::DistanceToken(SpokenDistances::Spoken(remaining)) + L" " +
                 (arrival ? std::wstring(VoiceTokens::kDestination) : Instruction(m));
    } else if (stage == AdviceStage::AtHand && !arrival) {
        tokens = std::wstring(VoiceTokens::kNow) + L" " + Instruction(m);
    } else {
        tokens = Instruction(m);
    }
    const bool followed = FollowedClosely(index);
    if (followed) {
        const Manoeuvre& next = manoeuvres_[index + 1];
        tokens += std::wstring(L" ") + VoiceTokens::kThen + L" " +
                  (next.kind == AdviceKind::Arrival ? std::wstring(VoiceTokens::kDestination)
                                                    : Instruction(next));
    }
    if (arrival && (stage == AdviceStage::Listed || stage == AdviceStage::AtHand)) {
        tokens += VoiceTokens::kArrivalMark;
    }

    f.primaryText = InstructionText(m);
    f.secondaryText = m.street;
    f.listText = f.primaryText;
    if (arrival) {
        f.listText += VoiceTokens::kArrivalMark;
    } else if (!m.street.empty()) {
        f.listText += L" into " + m.street;
    }
    f.stepValue = m.distance - (index > 0 ? manoeuvres_[index - 1].distance : 0);
    f.kind = m.kind;
    f.followUp = followed ? 1 : 0;
    // Each sentence walks a cursor of its own; the stored ones are only copied, so sentences
    // may be built on any thread.
    if (cursors_[index]) {
        f.route = cursors_[index]->Clone();
    }
    f.sentenceNumber = static_cast<std::uint32_t>(index);
    for (std::size_t k = index; k <= index + (followed ? 1u : 0u); ++k) {
        const Manoeuvre& source = manoeuvres_[k];
        AdviceItemPtr item(new (std::nothrow) AdviceItem);
        if (!item) {
            return AdviceSentencePtr();
        }
        item->type = source.itemType;
        item->exitAngle = source.exitAngle;
        item->armAngles = source.armAngles;
        item->forbiddenArmAngles = source.forbiddenArmAngles;
        item->roundaboutDirection = source.roundaboutDirection;
        item->uTurnValue = source.uTurnValue;
        f.items.push_back(item);
    }
    f.nextStreet = m.street;
    f.manoeuvreDistance = remaining;
    f.stopDistance = std::max(0, TotalLength() - driven);
    f.stopTime = TimeLeft(driven);
    return AdviceSentencePtr(new (std::nothrow) AdviceSentence(std::move(f)));
}
