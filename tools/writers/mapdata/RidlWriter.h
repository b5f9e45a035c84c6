#pragma once
// Writer of a level's RIDL file pair: the ".rid" header, entry pages in the order the
// objects are added, node pages built bottom-up over the entry pages (the root last),
// and the ".dat" packed coordinates.
//
//   RidlWriter w;
//   std::uint32_t road = w.AddObject(RidlWriter::Line(1000, {{134000, 525000}, ...}));
//   w.WriteTo(root, L"\\Maps\\Town\\Level0");   // Level0.rid and Level0.dat
//
// Points are micro-degrees and must be multiples of 10 (the files store 10 micro-degree
// units). Ids are page * 128 + slot, as the reader gives them.

#include "framework/geo/GeoPoint.h"
#include "mapdata/database/MapObjectEntry.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

class DeviceFiles;

class RidlWriter {
public:
    // What the writer cannot write (a point it cannot encode, an object too large): thrown
    // by AddObject and by the byte builders, with the id of the object when one object is
    // at fault (kNoObject otherwise).
    class Error : public std::runtime_error {
    public:
        static constexpr std::uint32_t kNoObject = 0xFFFFFFFF;
        Error(const std::string& what, std::uint32_t objectId)
            : std::runtime_error(what), objectId_(objectId) {}
        std::uint32_t ObjectId() const { return objectId_; }

    private:
        std::uint32_t objectId_;
    };

    struct Object {
        MapObjectEntry entry;         // the data offset is filled in by the writer
        std::vector<GeoPoint> points; // one point for a point object ('t')
        int deltaWidth = -1;          // bytes per delta; -1 picks the smallest that fits
        // Stored point count when it should differ from points.size() (tests of cut
        // objects); -1 stores the real count.
        int storedCount = -1;
    };

    // A point object ('t') and a polyline or area object (letter 'l' by default).
    static Object Point(std::uint16_t type, GeoPoint at, std::uint32_t nameRef = 0xFFFFFFFF);
    static Object Line(std::uint16_t type, std::vector<GeoPoint> points,
                       std::uint32_t nameRef = 0xFFFFFFFF, char letter = 'l');

    // Defaults: pages of 4096 bytes, sign mode 0, content kind 2 (with database), the
    // last entry page stored in the header, node pages as full as the page allows.
    void SetPageSize(std::uint32_t bytes) { pageSize_ = bytes; }
    void SetSignMode(std::uint32_t mode) { signMode_ = mode; }
    void SetContentKind(std::uint32_t kind) { contentKind_ = kind; }
    void SetStoreLastEntryPage(bool store) { storeLastEntryPage_ = store; }
    // Children per node page in the level right above the entry pages (the levels above
    // fill their pages).
    void SetNodeFanout(std::uint32_t entries) { nodeFanout_ = entries; }

    // Adds the object to the current entry page (a new page after 127 objects or after
    // EndEntryPage) and answers its id.
    std::uint32_t AddObject(const Object& object);
    // The next object starts a new entry page (spatial grouping is the caller's).
    void EndEntryPage();

    std::uint32_t EntryPageCount() const;
    std::uint32_t RootPage() const;

    std::vector<std::uint8_t> RidBytes() const;
    std::vector<std::uint8_t> DatBytes() const;
    // Writes basePath + ".rid" and basePath + ".dat".
    void WriteTo(const DeviceFiles& root, const std::wstring& basePath) const;

    // Little-endian patch of a 32-bit value (tests that corrupt a file).
    static void PatchLe32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value);

private:
    struct Layout {
        std::vector<std::uint8_t> rid;
        std::vector<std::uint8_t> dat;
        std::uint32_t root = 0;
    };
    Layout Build() const;
    std::vector<std::uint8_t> EncodeObject(const Object& object) const;
    void EncodeFirstPoint(std::vector<std::uint8_t>& out, GeoPoint p) const;

    std::uint32_t pageSize_ = 4096;
    std::uint32_t signMode_ = 0;
    std::uint32_t contentKind_ = 2;
    bool storeLastEntryPage_ = true;
    std::uint32_t nodeFanout_ = 0;
    std::vector<std::vector<Object>> pages_;
    bool pageOpen_ = false;
};
