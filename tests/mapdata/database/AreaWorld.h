#pragma once
// A small area index shared by the area tests: a country, a state, a district with two
// towns and a suburb in the E tree, postal areas in the N tree, and two nested groups in
// each tree. Relations link the towns to their postal areas; the district's relation to
// the postal region has its secondary word set.
//
//   E: Country "49" (10) > State "9" (8) > District (6) > Lindau (3) > Reutin (1)
//                                                      > Wasserburg (3)
//      State > Alps group (22) > Lake group (21)
//   N: Region "88" (2, E link State) > 88131 (1, E link Lindau), 88142 (1, E link Wasserburg)
//      Region > Holiday group (22) > Coast group (21)
//   map.aid: Lindau-88131, Wasserburg-88142, District-Region (secondary 1),
//            Lake group-Coast group

#include "tools/writers/mapdata/AreaIndexWriter.h"

struct AreaWorld {
    AreaIndexWriter w;
    int country, state, district, lindau, reutin, wasserburg, alps, lake;
    int region, p88131, p88142, holiday, coast;

    AreaWorld() {
        country = w.AddE(10, "49", {5.0f, 47.0f, 15.0f, 55.0f});
        state = w.AddE(8, "9", {9.0f, 47.0f, 14.0f, 50.0f}, country);
        district = w.AddE(6, "LANDKREIS LINDAU", {9.5f, 47.4f, 10.0f, 47.8f}, state);
        lindau = w.AddE(3, "LINDAU", {9.6f, 47.5f, 9.8f, 47.6f}, district, 5001);
        reutin = w.AddE(1, "reutin", {9.7f, 47.55f, 9.75f, 47.58f}, lindau);
        wasserburg = w.AddE(3, "wasserburg am bodensee", {9.6f, 47.55f, 9.65f, 47.6f}, district);
        alps = w.AddE(22, "Alps", {}, state);
        lake = w.AddE(21, "Lake", {9.0f, 47.2f, 10.0f, 47.8f}, alps);

        region = w.AddN(2, "88", {9.0f, 47.0f, 11.0f, 48.0f}, -1, state);
        p88131 = w.AddN(1, "88131", {9.6f, 47.5f, 9.8f, 47.6f}, region, lindau, 6001);
        p88142 = w.AddN(1, "88142", {9.6f, 47.55f, 9.65f, 47.6f}, region, wasserburg);
        holiday = w.AddN(22, "Holiday", {}, region);
        coast = w.AddN(21, "Coast", {}, holiday);

        w.Relate(lindau, p88131);
        w.Relate(wasserburg, p88142);
        w.Relate(district, region, 1);
        w.Relate(lake, coast);

        w.AddCookie(1, {w.ERef(lindau), w.NRef(p88131)});
        w.AddCookie(100, {w.ERef(wasserburg), 0});
        w.AddCookie(200, {w.ERef(reutin)});
        w.SetClosingCookie(300);
    }
};
