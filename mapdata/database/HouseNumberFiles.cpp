#include "mapdata/database/HouseNumberFiles.h"

#include "mapdata/cache/DataFileOpeners.h"
#include "mapdata/cache/DataPageRef.h"
#include "mapdata/cache/MapDatasetErrors.h"
#include "mapdata/database/HouseNumberFormat.h"

namespace {

// Data files: open existing, read, sharing reads.
constexpr std::uint32_t kCreationOpenExisting = 2;
constexpr std::uint32_t kAccessRead = 0;
constexpr std::uint32_t kShareRead = 1;

std::wstring JoinPath(const std::wstring& folder, const wchar_t* name) {
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') {
        return folder + L"\\" + name;
    }
    return folder + name;
}

} // namespace

void SetHouseNumberSchemes(HouseNumberInfo& info, std::uint32_t first, std::uint32_t second) {
    using HouseNumberFormat::kListedSchemes;
    info.combinedScheme = 0;
    info.firstScheme = first;
    info.secondScheme = second;
    info.mode = first >= kListedSchemes || second >= kListedSchemes ? 1 : 0;
}

void AddHouseNumber(HouseNumberArray& side, const HouseNumberInfo& info, std::uint32_t value,
                    std::uint16_t letter) {
    if (info.mode == 1 || value != 0) {
        side.push_back(HouseNumber{value, letter});
    }
}

HouseNumberFiles::HouseNumberFiles() {
    CreateBlockCache(cache_, HouseNumberFormat::kCacheBudgetKB);
}

HouseNumberFiles::~HouseNumberFiles() {
    Close();
}

bool HouseNumberFiles::Open(const std::wstring& folder, bool inContainer) {
    Close();
    if (cache_.IsEmpty()) {
        return false;
    }
    for (std::uint32_t f = 0; f < 3; ++f) {
        const std::wstring path = JoinPath(folder, HouseNumberFormat::kPackedFileNames[f]);
        if (inContainer) {
            OpenSfsDataFile(*cache_, files_[f], path.c_str(), kCreationOpenExisting, kAccessRead,
                            kShareRead, HouseNumberFormat::kPageSize);
        } else {
            OpenMappedDataFile(*cache_, files_[f], path.c_str(), kCreationOpenExisting, kAccessRead,
                               kShareRead, HouseNumberFormat::kPageSize);
        }
    }
    thirdPresent_ = !files_[2].IsEmpty();
    return !files_[0].IsEmpty() && !files_[1].IsEmpty();
}

void HouseNumberFiles::Close() {
    for (DataFilePtr& file : files_) {
        if (!file.IsEmpty() && !cache_.IsEmpty()) {
            CloseDataFileOpener(*cache_, file);
        }
        file.release();
    }
    thirdPresent_ = false;
}

bool HouseNumberFiles::IsUsable() const {
    return !files_[0].IsEmpty() && !files_[1].IsEmpty() && (!thirdPresent_ || !files_[2].IsEmpty());
}

bool HouseNumberFiles::ReadRecord(std::uint32_t f, std::uint32_t number, std::uint8_t& scheme,
                                  std::uint32_t (&numbers)[4]) const {
    using namespace HouseNumberFormat;
    if (files_[f].IsEmpty()) {
        return false;
    }
    const std::uint32_t size = RecordSize(f);
    std::uint8_t record[13] = {};
    const std::uint64_t offset = std::uint64_t(number) * size;
    DataPageRef page(files_[f]);
    // The record may straddle two pages; each byte comes from the page that holds it.
    for (std::uint32_t i = 0; i < size; ++i) {
        const std::uint64_t at = offset + i;
        if (at / kPageSize > 0xFFFFFFFFu) {
            return false;
        }
        page.SeekPage(static_cast<std::uint32_t>(at / kPageSize), false);
        if (page.PageData() == nullptr) {
            return false;
        }
        record[i] = page.PageData()[at % kPageSize];
    }
    scheme = record[0];
    const std::uint32_t width = NumberSize(f);
    for (std::uint32_t n = 0; n < 4; ++n) {
        std::uint32_t value = 0;
        for (std::uint32_t b = 0; b < width; ++b) {
            value |= std::uint32_t(record[1 + n * width + b]) << (8 * b);
        }
        numbers[n] = value;
    }
    return true;
}

bool HouseNumberFiles::Read(std::uint32_t id, HouseNumberInfo& out) const {
    if (!IsUsable()) {
        MapDatasetError::Report(MapDatasetError::kNoHouseNumbers, ErrorSeverity::Warning);
        return false;
    }
    std::uint32_t number = 0;
    if (!HouseNumberFormat::RecordNumberOfId(id, number)) {
        return false;
    }
    const std::uint32_t fileCount = thirdPresent_ ? 3 : 2;
    for (std::uint32_t f = 0; f < fileCount; ++f) {
        std::uint8_t scheme = 0;
        std::uint32_t numbers[4] = {};
        if (!ReadRecord(f, number, scheme, numbers) || scheme == 0) {
            continue;
        }
        out.Clear();
        SetHouseNumberSchemes(out, scheme & 0x0F, scheme >> 4);
        AddHouseNumber(out.firstNumbers, out, numbers[0], 0);
        AddHouseNumber(out.firstNumbers, out, numbers[1], 0);
        AddHouseNumber(out.secondNumbers, out, numbers[2], 0);
        AddHouseNumber(out.secondNumbers, out, numbers[3], 0);
        return true;
    }
    return false;
}
