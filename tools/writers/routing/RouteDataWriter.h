#pragma once
// Writer of a map's routing data: for each section a page file (compact or expanded), its
// ".sep" companion and its "Index" cell tree, laid out from a RouteNetwork; then the route
// data settings file and the "C2VOV" crossing-to-street file.
//
// Layout: the section rectangle is split into halves, x first, then y, alternating, until
// the crossings of a half fit one page; each such cell starts a page of its own, cells in
// tree order (first halves first). Empty halves point at the page of the cell that follows
// them. Record numbers run in file order; the ".sep" holds the crossings by number.

#include "framework/geo/GeoRectF.h"
#include "navlib/records/RecordPos.h"
#include "tools/writers/routing/RouteNetwork.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class DeviceFiles;
class IniTextWriter;

struct RouteSectionFiles {
    std::uint32_t pageSize = 0;
    std::uint32_t crossings = 0;
    GeoRectF bounds{0, 0, 0, 0};
    RecordPos end;                      // "Last page", "Last offset"
    std::vector<RecordPos> positions;   // of each crossing, by its index in the network
    std::vector<std::uint32_t> numbers; // record number of each crossing
    std::vector<std::uint8_t> expandedPages;
    std::vector<std::uint8_t> compactPages;
    std::vector<std::uint8_t> sep;   // the length in use
    std::vector<std::uint8_t> index; // the "Index" file
};

struct RouteSectionOptions {
    std::uint32_t pageSize = 512;
    // Rectangle of the section; all zero: the crossings' bounding box widened by 0.001 deg.
    GeoRectF bounds{0, 0, 0, 0};
    // Cells are split at most this deep (crossings at one place cannot be split).
    int maxDepth = 12;
};

// Lays the section out; throws std::runtime_error when a crossing does not fit a page.
RouteSectionFiles LayOutRouteSection(const RouteNetwork& network,
                                     const RouteSectionOptions& options = {});

// C2VOV entries: per street-index number a first and a second crossing (none: page 65535).
std::vector<std::uint8_t> C2vovBytes(const std::vector<std::pair<RecordPos, RecordPos>>& entries);

class RouteDataWriter {
public:
    struct Section {
        std::wstring name = L"Net0.dat"; // page file; ".sep" beside it
        std::wstring indexName = L"Net0.idx";
        RouteSectionFiles files;
        bool compact = false;  // write the stored compact form (with "DeFrag")
        bool separated = true; // write the ".sep" and set "Separated"
        bool writeIndex = true;
        std::int32_t optimizationStart = -1;
    };

    RouteDataWriter& AddSection(const Section& section);
    // "General" keys beyond those the writer sets ("Maps", "Format", "DeFrag").
    RouteDataWriter& Set(const std::wstring& key, const std::wstring& value);
    RouteDataWriter& SetC2vov(const std::wstring& name,
                              const std::vector<std::pair<RecordPos, RecordPos>>& entries);
    // The segment-to-object index ("S2OFsr"): per map object id its link ids (two key fields
    // of 32-bit ids: object, link).
    RouteDataWriter& SetSegmentToObject(
        const std::wstring& name,
        const std::vector<std::pair<std::uint32_t, std::vector<std::uint32_t>>>& objects);
    // The object-to-segment index ("O2SFsr"): per merged id (even) its chain of segment
    // link ids, closed by a record of segment 0.
    RouteDataWriter& SetObjectToSegment(
        const std::wstring& name,
        const std::vector<std::pair<std::uint32_t, std::vector<std::uint32_t>>>& chains);

    // The settings file text (with "DeFrag" 1 when a section is compact).
    IniTextWriter Settings() const;
    // Writes every file into the device folder; the settings file under settingsName.
    void WriteTo(const DeviceFiles& root, const std::wstring& folder,
                 const std::wstring& settingsName = L"Route.rd") const;

    // The same files into a folder of the host (for the tools).
    void WriteHostFolder(const std::string& hostFolder,
                         const std::string& settingsName = "Route.rd") const;

    const std::vector<Section>& Sections() const { return sections_; }

private:
    // Every file as (name within the folder, bytes).
    std::vector<std::pair<std::wstring, std::vector<std::uint8_t>>> Files() const;

    std::vector<Section> sections_;
    std::vector<std::pair<std::wstring, std::wstring>> general_;
    std::wstring c2vovName_;
    std::vector<std::uint8_t> c2vov_;
    std::wstring segmentToObjectName_;
    std::vector<std::uint8_t> segmentToObject_;
    std::wstring objectToSegmentName_;
    std::vector<std::uint8_t> objectToSegment_;
};
