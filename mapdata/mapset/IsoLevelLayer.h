#pragma once
// The area layer of one iso level file: a rectangle of grid cells, the byte offset of
// each cell's polygons, the palette brushes and the background brush. The file is read in
// 8192-byte pages; its header words may run on past the first page.

#include "framework/geo/GeoRectF.h"
#include "mapdata/cache/BlockCache.h"
#include "mapdata/cache/IDataFile.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <string>
#include <vector>

class IsoLevelLayer {
public:
    static constexpr std::uint32_t kMagic = 0x22112000;
    static constexpr std::uint32_t kPageSize = 8192;
    static constexpr COLORREF kBackground = 0xE0A040;

    explicit IsoLevelLayer(const BlockCachePtr& cache) : cache_(cache) {}
    ~IsoLevelLayer() { Free(); }
    IsoLevelLayer(const IsoLevelLayer&) = delete;
    IsoLevelLayer& operator=(const IsoLevelLayer&) = delete;

    // False when the file does not open, lacks the magic, or its header does not fit the
    // file (counts beyond what the file holds).
    bool Load(const std::wstring& path);
    void Free();

    const GeoRectF& Bounds() const { return bounds_; }
    float CellWidth() const { return cellWidth_; }
    float CellHeight() const { return cellHeight_; }
    const std::vector<std::uint32_t>& Cells() const { return cells_; }
    const std::vector<HBRUSH>& Palette() const { return palette_; }
    HBRUSH Background() const { return background_; }
    std::vector<GeoPointF>& PointBuffer() { return points_; }
    const DataFilePtr& File() const { return file_; }

private:
    BlockCachePtr cache_;
    DataFilePtr file_;
    GeoRectF bounds_{0, 0, 0, 0};
    float cellWidth_ = 0.0f;
    float cellHeight_ = 0.0f;
    std::vector<GeoPointF> points_;
    HBRUSH background_ = nullptr;
    std::vector<HBRUSH> palette_;
    std::vector<std::uint32_t> cells_;
};
