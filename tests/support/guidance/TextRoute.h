#pragma once
// Routes over a network drawn as a text map, walked by the routing engine's route cursor on the
// network's routing graph: the path names the crossings in driving order, and every road's
// link ids stand for map objects whose shapes run between its crossings. Junction lists are
// looked up from the points of the elements.

#include "guidance/IStreetNames.h"
#include "navlib/records/RouteResult.h"
#include "tests/support/routing/RouteGraphFixture.h"
#include "tests/support/routing/TextNetwork.h"

#include <map>
#include <string>

class TextRoute : public IStreetNames {
public:
    explicit TextRoute(const std::string& drawing, const TextNetworkOptions& options = {});
    // A network parsed and changed (turns banned) before it is loaded.
    explicit TextRoute(TextNetwork network);

    // The route through the crossings of `path`, at 10 m/s. With startShare below 1 the car
    // starts that share of the first road's length before the second crossing; with
    // turnAround it starts facing the first crossing and turns back there.
    RouteResult Calculate(const std::string& path, float startShare = 1.0f,
                          bool turnAround = false);

    // Names the road between two crossings (both directions).
    void Name(char a, char b, const std::wstring& name);
    bool GetStreetName(std::uint32_t linkId, std::wstring& out) override;

    GeoPointF Point(char crossing) const;
    std::uint32_t Link(char at, char to) const;

    TextNetwork net;
    RouteGraphFixture fixture;

private:
    std::map<std::uint32_t, std::wstring> names_;
};
