/*
 * Keeps route targets in the order they were added and answers from their public fields, which a
 * test may also set directly. The next target is the first one not marked reached, so marking and
 * resetting move the route along without a stored position. The total length is summed from the
 * results stored in the targets.
 */
#pragma once
// A route manager of targets at fixed places, as the routing manager sees one: results and
// reached flags kept per target, changes counted.

#include "navlib/IRouteManager.h"

#include <memory>
#include <string>
#include <vector>

class TestRouteTarget : public IRouteTarget {
public:
    TestRouteTarget(GeoPointF position, std::wstring text)
        : position_(position), text_(std::move(text)) {}
    bool getPosition(GeoPointF& out) override {
        out = position_;
        return true;
    }
    std::wstring getAddressText() override { return text_; }
    std::vector<IRouteTarget*> getViaTargets() override { return via; }
    void setRouteResult(const RouteResult& r, std::uint8_t) override { result = r; }
    RouteResult getRouteResult() override { return result; }
    bool isReached() override { return reached; }
    void setReached(bool r) override { reached = r; }

    // Plain pointers that are not owned here; whoever fills the list keeps those targets alive.
    std::vector<IRouteTarget*> via;
    RouteResult result{RouteResult::kNoRoute};
    bool reached = false;

private:
    GeoPointF position_;
    std::wstring text_;
};

class TestRouteManager : public IRouteManager {
public:
    // The reference stays good while more targets are added, since the vector moves only the
    // owning pointers; clear() ends it.
    TestRouteTarget& add(GeoPointF position, std::wstring text = L"") {
        targets_.push_back(std::make_unique<TestRouteTarget>(position, std::move(text)));
        return *targets_.back();
    }
    std::size_t getTargetCount() override { return targets_.size(); }
    // An index past the end throws std::out_of_range rather than giving null.
    IRouteTarget* getTarget(std::size_t i) override { return targets_.at(i).get(); }
    TestRouteTarget& target(std::size_t i) { return *targets_.at(i); }
    IRouteTarget* getNextTarget() override {
        for (auto& t : targets_) {
            if (!t->reached) {
                return t.get();
            }
        }
        return nullptr;
    }
    void markNextTargetReached() override {
        // Does nothing when every target is reached or there are none.
        if (IRouteTarget* t = getNextTarget()) {
            t->setReached(true);
        }
    }
    void resetReached() override {
        for (auto& t : targets_) {
            t->reached = false;
            t->result = RouteResult(RouteResult::kNoRoute);
        }
    }
    void notifyChanged() override { ++changes; }
    // Each result holds the leg that leads to its target, so the first target's is left out.
    // Results of 500 and 700 on the second and third targets give 1200; if either is not
    // calculated the answer is -1. With one target or none it is 0.
    std::int32_t getTotalLength() override {
        std::int32_t total = 0;
        for (std::size_t i = 1; i < targets_.size(); ++i) {
            if (targets_[i]->result.code != RouteResult::kCalculated) {
                return -1;
            }
            total += targets_[i]->result.length;
        }
        return total;
    }
    void clear() override { targets_.clear(); }
    CountedCriticalSection& lock() override { return lock_; }

    int changes = 0;

private:
    std::vector<std::unique_ptr<TestRouteTarget>> targets_;
    CountedCriticalSection lock_;
};
