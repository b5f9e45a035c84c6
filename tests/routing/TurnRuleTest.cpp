// Turn rules and one-way streets on networks drawn as text maps: a search over the graph's
// link iterators must find the route that an exact search over the drawing finds with the
// same rules.
#include "routing/LinkIterator.h"

#include "tests/support/routing/RouteGraphFixture.h"
#include "tests/support/routing/TextNetwork.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Move {
    char to;
    std::uint32_t metres;
};

// Dijkstra over (crossing, road arrived by) states; answers the letters of the cheapest route
// and its length, "" when there is none. moves(at, arrivedFrom) lists the allowed moves.
std::pair<std::string, std::uint32_t>
ExactSearch(char from, char to, const std::function<std::vector<Move>(char, char)>& moves) {
    using State = std::pair<char, char>; // crossing, previous crossing (0 at the start)
    std::map<State, std::uint32_t> best;
    std::map<State, State> parent;
    using Item = std::tuple<std::uint32_t, char, char>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
    queue.emplace(0, from, 0);
    best[{from, 0}] = 0;
    while (!queue.empty()) {
        const auto [cost, at, previous] = queue.top();
        queue.pop();
        if (cost != best[{at, previous}]) {
            continue;
        }
        if (at == to) {
            std::string path;
            for (State s{at, previous}; s.first != 0;
                 s = parent.count(s) ? parent[s] : State{0, 0}) {
                path.insert(path.begin(), s.first);
            }
            return {path, cost};
        }
        for (const Move& m : moves(at, previous)) {
            const State next{m.to, at};
            const std::uint32_t c = cost + m.metres;
            if (!best.count(next) || c < best[next]) {
                best[next] = c;
                parent[next] = {at, previous};
                queue.emplace(c, m.to, at);
            }
        }
    }
    return {"", 0};
}

// Moves as the drawing says: along every road its direction allows, never straight back, and
// not through the banned turns (previous, at, next).
std::vector<Move> DrawnMoves(const TextNetwork& net, const std::set<std::string>& banned, char at,
                             char previous) {
    std::vector<Move> moves;
    for (const TextNetwork::Road& road : net.roads) {
        if (road.from != at && road.to != at) {
            continue;
        }
        const char other = road.from == at ? road.to : road.from;
        const RouteCrossingPlan& c =
            net.network.Crossings()[static_cast<size_t>(net.crossings.at(at))];
        const RouteLinkPlan& link = c.links[net.LinkAt(at, other)];
        const std::uint32_t direction = link.flags & 3;
        if (direction == 0 || direction == 3 || other == previous ||
            banned.count(std::string{previous, at, other})) {
            continue;
        }
        moves.push_back(Move{other, link.lengthWord * 5u});
    }
    return moves;
}

// Moves as the graph's forward link iterators offer them for a car (mode 1).
std::vector<Move> GraphMoves(RouteGraphFixture& fixture, const TextNetwork& net, char at,
                             char previous) {
    std::map<std::uint32_t, char> letters;
    for (const auto& [letter, index] : net.crossings) {
        letters[fixture.files.positions[static_cast<size_t>(index)].ToWord()] = letter;
    }
    CrossingPtr crossing = fixture.Open(net.crossings.at(at));
    const std::uint8_t entry =
        previous == 0 ? LinkIterator::kNoEntryLink : net.LinkAt(at, previous);
    std::vector<Move> moves;
    for (LinkIteratorPtr it = fixture.graph.OpenLinks(*crossing, true, entry, 1, nullptr);
         it->IsValid(); it->Next()) {
        moves.push_back(Move{letters.at(it->GetTargetRef().Position().ToWord()), it->GetLength()});
    }
    return moves;
}

struct Case {
    const char* what;
    const char* drawing;
    std::vector<std::string> bans; // "xyz": no turn at y from x into z
    char from;
    char to;
    std::string route; // what the rules leave
};

} // namespace

TEST(TurnRuleTest, RoutesRespectTurnBansAndOneWayStreets) {
    const Case cases[] = {
        {"no left turn at j when coming from a",
         "    b---e\n"
         "    |   |\n"
         "a---j---c\n"
         "    |\n"
         "    d\n",
         {"ajb"},
         'a',
         'b',
         "ajceb"},
        {"the same junction without the ban",
         "    b---e\n    |   |\na---j---c\n    |\n    d\n",
         {},
         'a',
         'b',
         "ajb"},
        {"a one-way street sends the route round the block",
         "a---b\n"
         "|   v\n"
         "c---d\n",
         {},
         'd',
         'b',
         "dcab"},
        {"with the one-way street's direction", "a---b\n|   v\nc---d\n", {}, 'b', 'd', "bd"},
        {"a closed road", "a-x-b\n|   |\nc---d\n", {}, 'a', 'b', "acdb"},
        {"no way at all: the only road is one-way the other way", "a-->b\n", {}, 'b', 'a', ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextNetwork net = ParseTextNetwork(c.drawing);
        std::set<std::string> banned(c.bans.begin(), c.bans.end());
        for (const std::string& ban : c.bans) {
            net.BanTurn(ban[0], ban[1], ban[2]);
        }
        RouteGraphFixture fixture(net.network);
        ASSERT_TRUE(fixture.loaded);
        const auto drawn = ExactSearch(c.from, c.to, [&](char at, char previous) {
            return DrawnMoves(net, banned, at, previous);
        });
        const auto graph = ExactSearch(c.from, c.to, [&](char at, char previous) {
            return GraphMoves(fixture, net, at, previous);
        });
        EXPECT_EQ(drawn.first, c.route) << "the drawing's own answer";
        EXPECT_EQ(graph.first, drawn.first);
        EXPECT_EQ(graph.second, drawn.second);
    }
}
