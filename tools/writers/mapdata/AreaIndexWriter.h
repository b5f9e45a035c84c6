#pragma once
// Writes the area index of a map folder: the E and N trees, "map.aid", the cookie index
// "Cookie2AreaId.fsr" and, for a non-default N page size, "Info.rte". Areas are added
// with their parents (each is put into its parent's sub-area list); references come back
// once every area is added.
//
//   AreaIndexWriter areas;
//   int country = areas.AddE(10, "49");
//   int town = areas.AddE(3, "Lindau", bounds, country);
//   int postal = areas.AddN(1, "88131", bounds, -1, town);
//   areas.Relate(town, postal);
//   areas.AddCookie(1, {areas.ERef(town)});
//   areas.WriteTo(root, L"\\Maps\\Town");

#include "tools/writers/mapdata/AreaRelationWriter.h"
#include "tools/writers/mapdata/AreaTreeWriter.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

class AreaIndexWriter {
public:
    AreaIndexWriter();

    int AddE(std::int32_t kind, const std::string& name, GeoRectF bounds = {}, int parent = -1,
             std::uint32_t objectId = 0);
    // eArea: the E area the N area belongs to (its E link), -1 for none.
    int AddN(std::int32_t kind, const std::string& name, GeoRectF bounds = {}, int parent = -1,
             int eArea = -1, std::uint32_t objectId = 0);
    void Relate(int eArea, int nArea, std::uint32_t secondary = 0);
    // A cookie interval starting at the cookie with its area values (field 0, 4, ...).
    // The index closes with a record of the last cookie + 1 unless a closing cookie is set.
    void AddCookie(std::uint32_t firstCookie, std::vector<std::uint32_t> areaValues);
    void SetClosingCookie(std::uint32_t cookie) { closingCookie_ = cookie; }
    void SetNPageSize(std::uint32_t bytes);
    // Leaves one of the files out.
    void Omit(const std::wstring& fileName) { omitted_.insert(fileName); }

    AreaTreeWriter& ETree() { return eTree_; }
    AreaTreeWriter& NTree() { return nTree_; }
    AreaRelationWriter& Relations() { return relations_; }

    std::uint32_t EOffset(int eArea) const { return eTree_.Offset(eArea); }
    std::uint32_t NOffset(int nArea) const { return nTree_.Offset(nArea); }
    std::uint32_t ERef(int eArea) const { return 2 * EOffset(eArea); }
    std::uint32_t NRef(int nArea) const { return 2 * NOffset(nArea) + 1; }

    // The files by name.
    std::vector<std::pair<std::wstring, std::vector<std::uint8_t>>> Files() const;
    void WriteTo(const DeviceFiles& root, const std::wstring& folder) const;

private:
    AreaTreeWriter eTree_;
    AreaTreeWriter nTree_;
    std::vector<int> nELinks_; // E area index per N area
    std::vector<std::pair<int, int>> related_;
    std::vector<std::uint32_t> secondaries_;
    AreaRelationWriter relations_;
    std::vector<std::pair<std::uint32_t, std::vector<std::uint32_t>>> cookies_;
    std::uint32_t closingCookie_ = 0;
    std::uint32_t nPageSize_ = 0;
    std::set<std::wstring> omitted_;
};
