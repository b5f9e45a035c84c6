#pragma once
// A declarative routing network of one section for the route-data writer: crossings with
// their positions, and roads between them. Each road gives one link at each of its ends:
// the link at its first crossing carries the road's link id, the link at its second the
// same id + 1 (the road taken in reverse), and each knows its number at the other end.

#include "navlib/records/RecordPos.h"

#include <cstdint>
#include <optional>
#include <vector>

struct RouteRoad {
    int from = 0;
    int to = 0;
    std::uint32_t linkId = 0;       // even; the reverse link gets linkId + 1
    std::uint32_t lengthMetres = 0; // stored in units of 5 m
    // As seen from `from`: 0 closed, 1 only from -> to, 2 both ways, 3 only to -> from.
    std::uint8_t direction = 2;
    std::uint8_t roadClass = 0;     // 0-31
    std::uint8_t attributeCode = 0; // 0-7
    bool attributeBit = false;
    bool firstOfManoeuvre = false; // flag bit 2, at both ends
};

struct RouteLinkPlan {
    int target = 0;
    std::uint32_t linkId = 0;
    std::uint16_t lengthWord = 0; // bits 0-14: length / 5
    std::uint16_t flags = 0;      // direction, manoeuvre bit, reverse number, class, attributes
};

struct RouteCrossingPlan {
    float lon = 0.0f;
    float lat = 0.0f;
    std::uint32_t sepWord = 0xFFFFFFFF;
    std::vector<RouteLinkPlan> links;
    std::vector<std::uint8_t> turnTable; // entries: from link | to link << 4 (banned)
    bool hasTurnTable = false;
    std::vector<std::uint32_t> extraWords; // the extra block after its header word
    bool hasExtraBlock = false;
    std::uint32_t extraHeader = 0; // bits 8-31 of the header word (list sizes)
    std::optional<RecordPos> borderTwin;
};

// The lists of an extra block: manoeuvre entries (mode, link numbers) for lists A and B,
// 16-bit mode rules for lists C and D (see RouteNetwork::ModeRule).
struct RouteExtraBlockPlan {
    struct Manoeuvre {
        std::uint8_t mode = 0;
        std::vector<std::uint8_t> links; // link 0 = the leaving road, link 1 = the arriving one
    };
    std::vector<Manoeuvre> a;
    std::vector<Manoeuvre> b;
    std::vector<std::uint16_t> c;
    std::vector<std::uint16_t> d;
};

class RouteNetwork {
public:
    // A list C or D slot: link number, 2-bit value, first and second transport mode.
    static std::uint16_t ModeRule(std::uint8_t link, std::uint8_t value, std::uint8_t firstMode,
                                  std::uint8_t secondMode = 0, bool present = true);
    // Gives the crossing an extra block with these lists.
    void SetExtraBlock(int crossing, const RouteExtraBlockPlan& plan);
    // Bans the turn from link `from` to link `to` at the crossing (its turn table).
    void BanTurn(int crossing, std::uint8_t from, std::uint8_t to);
    // The list B entry that prohibits driving the path of crossings (at least three, in
    // travel order), for the crossing before the path's last: the leaving link, then the
    // links arrived by, newest first. Flags the path's first road at both ends as the first
    // road of a manoeuvre. Throws when two crossings of the path are not neighbours.
    RouteExtraBlockPlan::Manoeuvre ProhibitedPath(const std::vector<int>& path, std::uint8_t mode);

    int AddCrossing(float lon, float lat, std::uint32_t sepWord = 0xFFFFFFFF);
    // Adds both links of the road; answers the link number at `from`.
    int AddRoad(const RouteRoad& road);

    RouteCrossingPlan& Crossing(int index) { return crossings_.at(static_cast<size_t>(index)); }
    const std::vector<RouteCrossingPlan>& Crossings() const { return crossings_; }

    // Link flag word: direction code in bits 0-1, then the other fields.
    static std::uint16_t LinkFlags(std::uint8_t direction, bool firstOfManoeuvre,
                                   std::uint8_t reverseNumber, std::uint8_t roadClass,
                                   bool attributeBit, std::uint8_t attributeCode);

private:
    std::vector<RouteCrossingPlan> crossings_;
};
