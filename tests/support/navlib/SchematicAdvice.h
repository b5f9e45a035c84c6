#pragma once
// Advices for the schematic junction pictures without a route calculation: sentences of
// built advice items on a route cursor that stands on one element.

#include "guidance/IAdvice.h"
#include "navlib/records/Route.h"

#include <cstdint>
#include <vector>

namespace test_support {

// A cursor over one element, standing on it.
class OneElementRoute : public Route {
public:
    explicit OneElementRoute(const RouteElement& element) : element_(element) {}
    bool Next() override { return on_ = false; }
    const RouteElement* GetCurrent() override { return on_ ? &element_ : &empty_; }
    bool IsValid() override { return on_; }
    void GetJunctionLinks(std::list<JunctionLink>& allowed,
                          std::list<JunctionLink>& forbidden) override {
        allowed.clear();
        forbidden.clear();
    }
    bool GetShapeOf(const TaggedGeoPointF&, std::vector<GeoPointF>& out) override {
        out.clear();
        return false;
    }
    RoutePtr NewFromStart() const override { return RoutePtr(new OneElementRoute(element_)); }
    RoutePtr Clone() const override { return RoutePtr(new OneElementRoute(*this)); }
    bool Previous() override { return on_ = false; }

private:
    RouteElement element_;
    RouteElement empty_;
    bool on_ = true;
};

// A route cursor on an element of the link; an empty pointer for link 0.
RoutePtr RouteOnLink(std::uint32_t linkId);

// A sentence of the items on the route, with its number and the following-manoeuvre flag.
AdviceSentencePtr SchematicSentence(std::vector<AdviceItemPtr> items, const RoutePtr& route,
                                    std::uint32_t number, bool following);

// One built item.
AdviceItemPtr SchematicItem(std::int32_t type, float exit = 0.0f, std::vector<float> arms = {});

// An advice over the sentences, at the first.
class SentenceAdvice : public IAdvice {
public:
    explicit SentenceAdvice(std::vector<AdviceSentencePtr> sentences)
        : sentences_(std::move(sentences)) {}
    bool getFlag() const override { return index_ < sentences_.size(); }
    AdviceSentencePtr buildOutput() const override {
        return getFlag() ? sentences_[index_] : AdviceSentencePtr();
    }
    void nextIndex() override { ++index_; }
    AdvicePtr clone() const override { return AdvicePtr(new SentenceAdvice(*this)); }

private:
    std::vector<AdviceSentencePtr> sentences_;
    std::size_t index_ = 0;
};

AdvicePtr MakeAdvice(std::vector<AdviceSentencePtr> sentences);

} // namespace test_support
