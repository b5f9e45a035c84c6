#pragma once
// A section whose whole page file and ".sep" are held in memory: lookups take no lock and
// read no file.

#include "routing/RoutePageFile.h"

#include <vector>

class LoadedRoutePageFile : public RoutePageFile {
public:
    explicit LoadedRoutePageFile(MapLinkAdapterPtr adapter = MapLinkAdapterPtr());

    // Reads (Last page + 1) pages and the ".sep" in use. False when a file does not open,
    // when a read comes up short, or when a stored compact page is damaged.
    bool Open(const RoutePageFileParameters& parameters) override;
    RecordRef GetRecord(RecordPos position) override;
    // The whole file is in memory already: nothing to do.
    void SetCacheBudget(std::uint32_t kilobytes) override;
    bool GetSepEntry(std::uint32_t recordNumber, SepEntry& entry) override;
    // The ".sep" is in memory: nothing to hold.
    bool GetSepEntry(std::uint32_t recordNumber, SepEntry& entry, SepHold& hold) override;
    void Close() override;

private:
    std::vector<std::uint8_t> pages_;
    std::vector<std::uint8_t> sep_;
};
