#pragma once
// The area index of a map database: the E and N area trees, the relations between them
// ("map.aid") and the cookie index that maps the area cookies of map objects to area
// references ("Cookie2AreaId.fsr").
//
// No lock of its own: every call comes through the map database, which holds its own
// lock around it. Queries on a closed index answer their "none" values (-1, 0, empty,
// a zero rectangle, {0xFFFFFFFF}); they report nothing.

#include "framework/geo/GeoRectF.h"
#include "mapdata/cache/BlockCache.h"
#include "mapdata/database/EAreaTree.h"
#include "mapdata/database/NAreaTree.h"
#include "mapdata/database/detail/AreaRelations.h"
#include "mapdata/index/IndexFile.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class MapDatabase;

class AreaIndex {
public:
    explicit AreaIndex(const BlockCachePtr& cache);
    ~AreaIndex();
    AreaIndex(const AreaIndex&) = delete;
    AreaIndex& operator=(const AreaIndex&) = delete;

    // Opens the four files of the folder. Without `optional`, a missing cookie index, E
    // tree or "map.aid" fails the open (errors 14, 15, 17); a missing N tree is reported
    // (16, severity 1) and leaves the index usable for E queries, without relations. With
    // `optional` nothing is reported or fails, and every later file is still opened.
    bool Open(const std::wstring& folder, bool inContainer, bool optional);
    void Close();

    std::int32_t GetAreaCount() const;
    // The area value of the cookie's interval selected by `field` (its low two bits are
    // ignored); -1 when there is none.
    std::uint32_t GetAreaReference(std::uint32_t cookie, std::uint32_t field) const;
    std::int32_t GetAreaKind(std::uint32_t areaRef) const;
    void GetAreaBounds(GeoRectF& out, std::uint32_t areaRef) const;
    // Countries (kind 10) and federal states (kind 8) store a code as their name; the
    // database's tables give the text.
    void GetAreaName(std::wstring& out, std::uint32_t areaRef, MapDatabase& database) const;
    // The areas of the level that the area belongs to, sorted and unique; {0xFFFFFFFF}
    // when there are none.
    void ListAreas(std::list<std::uint32_t>& out, std::uint32_t areaRef, std::int32_t level) const;
    // Every area inside the area, in both trees, sorted and unique.
    bool GetAreaChain(std::uint32_t areaRef, std::vector<std::uint32_t>& out) const;
    // The bounds of the country whose name is the code's decimal text.
    void FindCodeAreaBounds(GeoRectF& out, std::uint32_t code) const;

    const EAreaTree& ETree() const { return eTree_; }
    const NAreaTree& NTree() const { return nTree_; }
    const AreaRelations& Relations() const { return relations_; }
    const IndexFile& CookieIndex() const { return cookieIndex_; }

private:
    // The tree and offset of a reference; null for an invalid reference or a closed tree.
    const AreaTree* TreeOf(std::uint32_t areaRef) const;
    // The E and N members of a group record (already in its list) for levels 1, 2 and 20.
    void ExpandNGroup(std::vector<std::uint32_t>& eList, std::vector<std::uint32_t>& nList) const;
    void ExpandEGroup(std::vector<std::uint32_t>& eList, std::vector<std::uint32_t>& nList) const;

    IndexFile cookieIndex_;
    EAreaTree eTree_;
    NAreaTree nTree_;
    AreaRelations relations_;
    BlockCachePtr cache_;
};
