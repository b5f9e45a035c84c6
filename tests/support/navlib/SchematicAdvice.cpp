/*
 * Builds advices from the inside out: items go into a sentence together with a route cursor from
 * RouteOnLink, and the sentences go into one advice. Vectors are moved along, while the route is
 * passed by reference and may be used for several sentences.
 */
#include "tests/support/navlib/SchematicAdvice.h"

namespace test_support {

RoutePtr RouteOnLink(std::uint32_t linkId) {
    if (linkId == 0)
        return RoutePtr();
    RouteElement element;
    element.linkId = linkId;
    element.startPoint = GeoPointF{13.41f, 52.5f};
    element.length = 120;
    element.travelTime = 12;
    return RoutePtr(new OneElementRoute(element));
}

AdviceSentencePtr SchematicSentence(std::vector<AdviceItemPtr> items, const RoutePtr& route,
                                    std::uint32_t number, bool following) {
    AdviceSentence::Fields f;
    f.items = std::move(items);
    f.route = route;
    f.sentenceNumber = number;
    f.followUp = following ? 1 : 0;
    return AdviceSentencePtr(new AdviceSentence(std::move(f)));
}

AdviceItemPtr SchematicItem(std::int32_t type, float exit, std::vector<float> arms) {
    AdviceItemPtr item(new AdviceItem());
    item->type = type;
    item->exitAngle = exit;
    item->armAngles = std::move(arms);
    return item;
}

// With no sentences the advice is at its end from the start: getFlag is false and buildOutput
// gives an empty pointer.
AdvicePtr MakeAdvice(std::vector<AdviceSentencePtr> sentences) {
    return AdvicePtr(new SentenceAdvice(std::move(sentences)));
}

} // namespace test_support
