#include "mapdata/mapset/IsoLevelLayer.h"

#include "framework/storage/LittleEndian.h"
#include "mapdata/cache/DataFileOpeners.h"
#include "mapdata/mapset/DataFileCursor.h"

#include <bit>

namespace {

constexpr std::uint32_t kCreationOpenExisting = 2;
constexpr std::uint32_t kAccessRead = 0;
constexpr std::uint32_t kShareRead = 1;

// Reads 32-bit word i of the file through the cursor, whatever page it lies in.
bool ReadWord(DataFileCursor& cursor, std::uint64_t i, std::uint32_t& out) {
    if (i / 2 > 0xFFFFFFFFu)
        return false;
    cursor.SeekPosition(static_cast<std::uint32_t>(i / 2));
    const std::uint8_t* unit = cursor.Unit();
    if (unit == nullptr)
        return false;
    out = ReadLe32(unit + (i % 2) * 4);
    return true;
}

bool ReadFloat(DataFileCursor& cursor, std::uint64_t i, float& out) {
    std::uint32_t word;
    if (!ReadWord(cursor, i, word))
        return false;
    out = std::bit_cast<float>(word);
    return true;
}

} // namespace

void IsoLevelLayer::Free() {
    points_.clear();
    points_.shrink_to_fit();
    for (HBRUSH brush : palette_)
        DeleteObject(brush);
    palette_.clear();
    if (background_ != nullptr)
        DeleteObject(background_);
    background_ = nullptr;
    cells_.clear();
    if (!file_.IsEmpty() && !cache_.IsEmpty())
        CloseDataFileOpener(*cache_, file_);
    file_.release();
}

bool IsoLevelLayer::Load(const std::wstring& path) {
    Free();
    if (cache_.IsEmpty())
        return false;
    OpenSfsDataFile(*cache_, file_, path.c_str(), kCreationOpenExisting, kAccessRead, kShareRead,
                    kPageSize);
    if (file_.IsEmpty())
        OpenMappedDataFile(*cache_, file_, path.c_str(), kCreationOpenExisting, kAccessRead,
                           kShareRead, kPageSize);
    if (file_.IsEmpty())
        return false;
    // Counts are checked against the words the file holds before anything is sized by them.
    const std::uint64_t words = std::uint64_t{file_->GetBlockCount()} * file_->GetSize() / 4;
    bool ok = false;
    {
        DataFileCursor cursor(file_);
        std::uint32_t magic = 0, n = 0, m = 0, k = 0;
        GeoRectF r{};
        if (ReadWord(cursor, 0, magic) && magic == kMagic && ReadFloat(cursor, 1, r.x0) &&
            ReadFloat(cursor, 2, r.y0) && ReadFloat(cursor, 3, r.x1) &&
            ReadFloat(cursor, 4, r.y1) && ReadFloat(cursor, 5, cellWidth_) &&
            ReadFloat(cursor, 6, cellHeight_) && ReadWord(cursor, 7, n) && ReadWord(cursor, 8, m) &&
            m <= words && ReadWord(cursor, 9 + std::uint64_t{m}, k) &&
            10 + std::uint64_t{m} + k <= words && std::uint64_t{n} * 2 <= words) {
            ok = true;
            cells_.resize(m);
            for (std::uint32_t i = 0; ok && i < m; ++i)
                ok = ReadWord(cursor, 9 + std::uint64_t{i}, cells_[i]);
            for (std::uint32_t i = 0; ok && i < k; ++i) {
                std::uint32_t colour = 0;
                ok = ReadWord(cursor, 10 + std::uint64_t{m} + i, colour);
                if (ok)
                    palette_.push_back(CreateSolidBrush(colour));
            }
            if (ok) {
                r.Normalize();
                bounds_ = r;
                points_.resize(n);
                background_ = CreateSolidBrush(kBackground);
            }
        }
    }
    if (!ok) {
        // The file stays referenced until the layer is freed; the tables are emptied.
        for (HBRUSH brush : palette_)
            DeleteObject(brush);
        palette_.clear();
        cells_.clear();
    }
    return ok;
}
