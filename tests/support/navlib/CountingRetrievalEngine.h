#pragma once
// A retrieval engine over another (the map's own, or the one the onboard server hands
// out) that counts the area type queries and adds the town hall's type (7001) to every
// area's types, so that a test sees an area's categories however the map fills it.

#include "mapdata/dataset/IRetrievalEngine.h"

#include <cstdint>
#include <set>
#include <string>

class CountingRetrievalEngine : public RetrievalEngine::IRetrievalEngine {
public:
    static constexpr std::uint32_t kAddedType = 7001;

    explicit CountingRetrievalEngine(RetrievalEngine::IRetrievalEngine& inner) : inner_(inner) {}
    void EnumerateTypeNames(TypeCodeIteratorPtr& out) override { inner_.EnumerateTypeNames(out); }
    void GetTypeName(std::wstring& out, std::uint16_t code) override {
        inner_.GetTypeName(out, code);
    }
    void CollectTypesOfArea(std::set<std::uint32_t>& out, std::uint32_t areaRef) override {
        ++areaQueries;
        inner_.CollectTypesOfArea(out, areaRef);
        out.insert(kAddedType);
    }
    bool Open(const wchar_t* path, std::uint32_t profile) override {
        return inner_.Open(path, profile);
    }
    bool IsOpen() override { return inner_.IsOpen(); }
    void Close() override { inner_.Close(); }
    void GetBounds(GeoRectF& out) override { inner_.GetBounds(out); }
    void GetBlockCache(BlockCachePtr& out) override { inner_.GetBlockCache(out); }
    void GetTableFlags(std::uint32_t& out) override { inner_.GetTableFlags(out); }
    void GetMapInfo(MapInfo& out, const wchar_t* path) override { inner_.GetMapInfo(out, path); }

    int areaQueries = 0;

private:
    RetrievalEngine::IRetrievalEngine& inner_;
};
