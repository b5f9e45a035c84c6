#pragma once
// Failures of the map dataset and of the map data it owns (block cache, RIDL files, map
// database, area index, name file, house-number files): module 11 of the thread's error
// record, with the code, a severity, a text where the code names one, and the number -1
// unless the code names another.

#include "framework/core/ErrorSeverity.h"
#include "framework/core/ModuleIds.h"

#include <cstdint>

namespace MapDatasetError {

constexpr std::uint32_t kModuleId = ModuleIds::MapDataset;

enum Code : std::uint32_t {
    kMountFailed = 2,      // the map container given as path does not mount
    kNoLevel = 3,          // the level file yields no level
    kOpenRid = 4,          // text: the ".rid" path
    kRidlVersion = 5,      // RIDL version is not 3
    kRidlMagic = 6,        // RIDL magic is not "RIDL"
    kReadPage = 7,         // RIDL header, page 0 or a cached page unreadable
    kOpenDat = 8,          // text: the ".dat" path
    kReadRaw = 9,          // a raw read or a block fetch failed
    kFirstTypeTable = 10,  // the first type table of the map database
    kSecondTypeTable = 11, // the second type table
    kPostalCodes = 12,     // "Cookie2Plz.fsr"
    kCountryCodes = 13,    // "Cookie2Country.fsr"
    kCookieIndex = 14,     // the area index's cookie index
    kETree = 15,           // the area index's E tree
    kNTree = 16,           // the area index's N tree
    kRelations = 17,       // "map.aid"
    kNoEntryPoints = 18,   // "EntryPoints.fsr" is not open
    kNoHouseNumbers = 19,  // neither house-number source is open
    kNoSignposts = 20,     // no "SignpostInfo.fsx"
    kNoDescriptions = 21,  // no "POIDescription.fsx"
    kSlotBeyond = 22,      // slot beyond the entry count of its page
    kVersion = 23,         // the map's version is not one this reader knows
    kNoNameFile = 24,      // no ".nam" file, plain or in a container
    kIdPageZero = 25,      // object id with page part 0
    kNoBuffers = 26,       // cursor without its buffers
    kIndexBeyond = 27,     // object index not below the count
    kProject = 28,         // the map names another project
    kNoMemory = 9000,      // out of memory
    // A block the cache could not load even after evicting what nobody held; text: the
    // data file's name, number: the block index. The reader sees a missing page.
    kBlockNotLoaded = kNoMemory,
};

// Makes the failure the calling thread's error record; answers false, for failing callers
// to return.
bool Report(std::uint32_t code, ErrorSeverity severity, const wchar_t* text = L"",
            std::uint32_t number = 0xFFFFFFFFu);

} // namespace MapDatasetError
