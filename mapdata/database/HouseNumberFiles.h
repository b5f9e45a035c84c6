#pragma once
// The three packed house-number files of a map folder (see HouseNumberFormat.h), read
// through a block cache of their own, and the house numbers of one map object from
// them. Runs under the map database's lock; no lock of its own.

#include "framework/geo/HouseNumberInfo.h"
#include "mapdata/cache/BlockCache.h"
#include "mapdata/cache/IDataFile.h"

#include <cstdint>
#include <string>

class HouseNumberFiles {
public:
    // Makes the private block cache.
    HouseNumberFiles();
    ~HouseNumberFiles();
    HouseNumberFiles(const HouseNumberFiles&) = delete;
    HouseNumberFiles& operator=(const HouseNumberFiles&) = delete;

    // Opens the files of the folder: from the mounted container when inContainer is set,
    // else as plain files. False when either of the first two cannot be opened; the
    // third is optional.
    bool Open(const std::wstring& folder, bool inContainer);
    void Close();
    // The first two files are open, and the third when it was present.
    bool IsUsable() const;

    // The object's house numbers from the first file that has a record for it (8-, then
    // 16-, then 24-bit numbers). False when no file has one, or the id is not an
    // object's; error 19 (module 11) when the files are not usable.
    bool Read(std::uint32_t id, HouseNumberInfo& out) const;

private:
    // The scheme byte and the four numbers of the object's record in file f; false when
    // the record lies outside the file.
    bool ReadRecord(std::uint32_t f, std::uint32_t number, std::uint8_t& scheme,
                    std::uint32_t (&numbers)[4]) const;

    BlockCachePtr cache_;
    DataFilePtr files_[3];
    bool thirdPresent_ = false;
};

// Applies the rules shared by both house-number sources: combined scheme 0, the side
// schemes, mode 1 when either is 10 or more (else 0); a number joins its side when the
// mode is 1 or it is not 0.
void SetHouseNumberSchemes(HouseNumberInfo& info, std::uint32_t first, std::uint32_t second);
void AddHouseNumber(HouseNumberArray& side, const HouseNumberInfo& info, std::uint32_t value,
                    std::uint16_t letter);
