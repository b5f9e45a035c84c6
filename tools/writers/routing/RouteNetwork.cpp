/*
 * Builds one section's crossings in memory and packs their links, turn bans and manoeuvre lists
 * into bit fields. Crossings come first, then roads, which append a link at each end; a link's
 * number is its place in that crossing's list. Turn bans, mode rules and prohibited paths refer to
 * those numbers, so they are built once the roads are in.
 */
#include "tools/writers/routing/RouteNetwork.h"

#include <stdexcept>

// The index stays valid because crossings are only appended, but a reference got from Crossing()
// may dangle after this call. Positions are not compared, so adding one place twice gives two
// crossings.
int RouteNetwork::AddCrossing(float lon, float lat, std::uint32_t sepWord) {
    RouteCrossingPlan crossing;
    crossing.lon = lon;
    crossing.lat = lat;
    crossing.sepWord = sepWord;
    crossings_.push_back(crossing);
    return static_cast<int>(crossings_.size()) - 1;
}

// Fields are masked to their width, so an oversized value loses its high bits and cannot spill
// into its neighbours. Direction 2, reverse number 3 and class 7 give 2 + 24 + 896 = 0x39A.
std::uint16_t RouteNetwork::LinkFlags(std::uint8_t direction, bool firstOfManoeuvre,
                                      std::uint8_t reverseNumber, std::uint8_t roadClass,
                                      bool attributeBit, std::uint8_t attributeCode) {
    return static_cast<std::uint16_t>((direction & 3) | (firstOfManoeuvre ? 4 : 0) |
                                      ((reverseNumber & 0xF) << 3) | ((roadClass & 31) << 7) |
                                      (attributeBit ? 1 << 12 : 0) | ((attributeCode & 7) << 13));
}

// Both link numbers are worked out and checked before anything is appended, so a throw leaves the
// crossings unchanged.
int RouteNetwork::AddRoad(const RouteRoad& road) {
    RouteCrossingPlan& from = Crossing(road.from);
    RouteCrossingPlan& to = Crossing(road.to);
    const bool loop = road.from == road.to;
    const std::size_t fromNumber = from.links.size();
    // On a loop both links join one list, the outgoing one first: with 4 links present they become
    // 4 and 5.
    const std::size_t toNumber = to.links.size() + (loop ? 1 : 0);
    if (fromNumber >= 15 || toNumber >= 15) {
        throw std::runtime_error("a crossing holds at most 15 links");
    }
    // The direction seen from the other end: one-way codes 1 and 3 swap.
    const std::uint8_t mirrored = road.direction == 1   ? 3
                                  : road.direction == 3 ? 1
                                                        : road.direction;
    // The division drops the remainder: 1234 m is stored as 246, read back as 1230 m.
    const auto lengthWord = static_cast<std::uint16_t>((road.lengthMetres / 5) & 0x7FFF);
    RouteLinkPlan out{road.to, road.linkId, lengthWord,
                      LinkFlags(road.direction, road.firstOfManoeuvre,
                                static_cast<std::uint8_t>(toNumber), road.roadClass,
                                road.attributeBit, road.attributeCode)};
    RouteLinkPlan back{road.from, road.linkId + 1, lengthWord,
                       LinkFlags(mirrored, road.firstOfManoeuvre,
                                 static_cast<std::uint8_t>(fromNumber), road.roadClass,
                                 road.attributeBit, road.attributeCode)};
    from.links.push_back(out);
    Crossing(road.to).links.push_back(back);
    return static_cast<int>(fromNumber);
}

// Link 3, value 2 and first mode 1 give 3 + 32 + 64 + 0x4000 = 0x4063.
std::uint16_t RouteNetwork::ModeRule(std::uint8_t link, std::uint8_t value, std::uint8_t firstMode,
                                     std::uint8_t secondMode, bool present) {
    return static_cast<std::uint16_t>((link & 0xF) | ((value & 3) << 4) | ((firstMode & 0xF) << 6) |
                                      ((secondMode & 0xF) << 10) | (present ? 0x4000 : 0));
}

namespace {

// Only the first entry carries the list's length. Unused link places are zero, just like link
// number 0, so the entry's own count is what tells them apart.
std::vector<std::uint32_t> ManoeuvreWords(const std::vector<RouteExtraBlockPlan::Manoeuvre>& list) {
    std::vector<std::uint32_t> words;
    for (std::size_t e = 0; e < list.size(); ++e) {
        const auto& m = list[e];
        const std::size_t k = m.links.size();
        auto link = [&](std::size_t i) -> std::uint32_t { return i < k ? m.links[i] & 0xF : 0; };
        std::uint32_t first = (e == 0 ? list.size() & 0xF : 0) | ((m.mode & 0xFu) << 4) |
                              ((k & 0xF) << 8) | (link(0) << 12);
        first |= (link(1) | (link(2) << 4) | (link(3) << 8) | (link(4) << 12)) << 16;
        words.push_back(first);
        // The first word holds five links and each further word four, in its upper half: 9 links
        // take one further word, 10 take two.
        const std::size_t further = k > 5 ? (k - 6) / 4 + 1 : 0;
        for (std::size_t w = 0; w < further; ++w) {
            const std::size_t base = 5 + 4 * w;
            words.push_back((link(base) | (link(base + 1) << 4) | (link(base + 2) << 8) |
                             (link(base + 3) << 12))
                            << 16);
        }
    }
    return words;
}

// Slots fill the low half first; an odd count leaves the last upper half zero, without the present
// bit.
std::vector<std::uint32_t> RuleWords(const std::vector<std::uint16_t>& slots) {
    std::vector<std::uint32_t> words((slots.size() + 1) / 2, 0);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        words[i / 2] |= static_cast<std::uint32_t>(slots[i]) << (16 * (i % 2));
    }
    return words;
}

} // namespace

// Replaces any block set earlier on this crossing.
void RouteNetwork::SetExtraBlock(int crossing, const RouteExtraBlockPlan& plan) {
    const auto a = ManoeuvreWords(plan.a);
    const auto b = ManoeuvreWords(plan.b);
    const auto c = RuleWords(plan.c);
    const auto d = RuleWords(plan.d);
    RouteCrossingPlan& target = Crossing(crossing);
    target.hasExtraBlock = true;
    target.extraWords.clear();
    for (const auto* list : {&a, &b, &c, &d}) {
        target.extraWords.insert(target.extraWords.end(), list->begin(), list->end());
    }
    // The header counts words, not entries, and B's count is split: 18 words put 2 in bits 16-19
    // and 1 at bit 28.
    const auto bWords = static_cast<std::uint32_t>(b.size());
    target.extraHeader = (static_cast<std::uint32_t>(d.size()) << 8) |
                         (static_cast<std::uint32_t>(a.size()) << 12) | ((bWords & 0xF) << 16) |
                         (static_cast<std::uint32_t>(c.size()) << 20) | ((bWords >> 4) << 28);
}

RouteExtraBlockPlan::Manoeuvre RouteNetwork::ProhibitedPath(const std::vector<int>& path,
                                                            std::uint8_t mode) {
    if (path.size() < 3) {
        throw std::runtime_error("a prohibited path runs over two roads at least");
    }
    // The number at `at` of the link to `to`.
    auto number = [this](int at, int to) {
        const std::vector<RouteLinkPlan>& links = Crossing(at).links;
        for (std::size_t i = 0; i < links.size(); ++i) {
            if (links[i].target == to) {
                return static_cast<std::uint8_t>(i);
            }
        }
        throw std::runtime_error("no road between two crossings of the path");
    };
    RouteExtraBlockPlan::Manoeuvre m;
    m.mode = mode;
    const std::size_t last = path.size() - 2; // where the path's last road leaves
    m.links.push_back(number(path[last], path[last + 1]));
    // For the path 0, 1, 2, 3 the entry holds the numbers at 2 towards 3, at 2 towards 1, then at
    // 1 towards 0.
    for (std::size_t i = last; i > 0; --i) {
        m.links.push_back(number(path[i], path[i - 1]));
    }
    // The loop has already found this road, so a throw comes before any flag changes.
    Crossing(path[0]).links[number(path[0], path[1])].flags |= 4;
    Crossing(path[1]).links[number(path[1], path[0])].flags |= 4;
    return m;
}

// A ban from link 2 to link 5 is stored as 0x52.
void RouteNetwork::BanTurn(int crossing, std::uint8_t from, std::uint8_t to) {
    RouteCrossingPlan& target = Crossing(crossing);
    target.hasTurnTable = true;
    target.turnTable.push_back(static_cast<std::uint8_t>((from & 0xF) | ((to & 0xF) << 4)));
}
