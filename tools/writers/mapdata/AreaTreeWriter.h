#pragma once
// Writer of the area index's tree files ("EAreaI.tre", "NAreaI.tre"): variable-length
// records packed into pages; a record that does not fit the rest of its page starts the
// next page, and the file is padded to whole pages. A filler record takes offset 0, which
// names no area.
//
//   AreaTreeWriter e(AreaTreeLayout::E);
//   int country = e.Add({.kind = 10, .name = "49"});
//   int city = e.Add({.kind = 3, .name = "Lindau", .parent = country});
//   e.Record(country).subAreas.push_back(city);
//   std::uint32_t cityOffset = e.Offset(city);
//
// Offsets depend only on the records' sizes (name lengths and sub-area counts).

#include "framework/geo/GeoRectF.h"
#include "mapdata/database/AreaTree.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class DeviceFiles;

struct AreaTreeRecordDef {
    std::int32_t kind = 0;
    std::string name; // narrow text, stored NUL-terminated
    GeoRectF bounds{0.0f, 0.0f, 0.0f, 0.0f};
    std::uint32_t objectId = 0;
    int parent = -1;           // record index in this writer; -1 writes offset 0
    std::vector<int> subAreas; // record indexes
    std::uint32_t eLink = 0;   // N layout: the E record's offset, 0 for none

    // Damage for the reader's checks.
    std::optional<std::uint32_t> rawParent; // written in place of the parent's offset
    std::vector<std::uint32_t> rawSubAreas; // appended after the indexed sub-areas
    bool unterminatedName = false;          // the name fills the record without a NUL
    std::optional<std::uint16_t> rawLength; // written in place of the record length
};

class AreaTreeWriter {
public:
    explicit AreaTreeWriter(AreaTreeLayout layout, std::uint32_t pageSize = 8192);

    int Add(const AreaTreeRecordDef& recordDef);
    // A record to change: the layout is worked out afresh on the next offset asked.
    AreaTreeRecordDef& Record(int index) {
        laidOut_.clear();
        return records_[index];
    }
    int Count() const { return static_cast<int>(records_.size()); }

    std::uint32_t Offset(int index) const;
    // The offsets of every record, in the order added.
    std::vector<std::uint32_t> Offsets() const;
    std::uint32_t PageSize() const { return pageSize_; }

    std::vector<std::uint8_t> Bytes() const;
    void WriteTo(const DeviceFiles& root, const std::wstring& devicePath) const;

private:
    std::uint32_t RecordSize(const AreaTreeRecordDef& recordDef) const;
    // The offsets of the filler and then of every record, kept until the records change,
    // so that asking the offset of each record stays linear.
    const std::vector<std::uint32_t>& Layout() const;
    std::vector<std::uint8_t> Encode(const AreaTreeRecordDef& recordDef,
                                     const std::vector<std::uint32_t>& offsets) const;

    AreaTreeLayout layout_;
    std::uint32_t pageSize_;
    AreaTreeRecordDef filler_;
    std::vector<AreaTreeRecordDef> records_;
    mutable std::vector<std::uint32_t> laidOut_; // empty: not laid out yet
};
