#include "mapdata/database/AreaTree.h"

#include "framework/storage/LittleEndian.h"
#include "mapdata/cache/DataFileOpeners.h"
#include "mapdata/database/AreaIndexFormat.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace {

// Indexes into the file-stream mode tables: open existing, read, share read.
constexpr std::uint32_t kOpenExisting = 2;
constexpr std::uint32_t kAccessRead = 0;
constexpr std::uint32_t kShareRead = 1;

} // namespace

AreaTree::~AreaTree() {
    Close();
}

bool AreaTree::Open(const BlockCachePtr& cache, const std::wstring& path, bool inContainer,
                    std::uint32_t pageSize) {
    Close();
    cache_ = cache;
    if (cache_.IsEmpty())
        return false;
    if (inContainer)
        OpenSfsDataFile(*cache_, file_, path.c_str(), kOpenExisting, kAccessRead, kShareRead,
                        pageSize);
    else
        OpenMappedDataFile(*cache_, file_, path.c_str(), kOpenExisting, kAccessRead, kShareRead,
                           pageSize);
    return IsOpen();
}

void AreaTree::Close() {
    if (!file_.IsEmpty() && !cache_.IsEmpty())
        CloseDataFileOpener(*cache_, file_);
    file_.release();
}

bool AreaTree::ReadRecord(std::uint32_t offset, AreaRecord& out) const {
    if (offset == 0)
        return false;
    return ParseRecordAt(offset, out);
}

std::int32_t AreaTree::GetKind(std::uint32_t offset) const {
    AreaRecord record;
    return ReadRecord(offset, record) ? record.kind : -1;
}

bool AreaTree::ParseRecordAt(std::uint32_t offset, AreaRecord& out) const {
    using namespace AreaIndexFormat;
    if (file_.IsEmpty())
        return false;
    if (out.reader.File().get() != file_.get())
        out.reader = DataFileReader(file_);
    if (!out.reader.SeekRecord(offset))
        return false;
    const std::uint8_t* p = out.reader.Data();
    const std::uint32_t length = ReadLe16(p + kLengthOffset);
    const bool isN = layout_ == AreaTreeLayout::N;
    const std::uint32_t nameOffset = isN ? kNNameOffset : kENameOffset;
    if (length < nameOffset || length > out.reader.BytesLeftInPage())
        return false;

    out.offset = offset;
    out.length = length;
    out.kind = ReadLeInt32(p + kKindOffset);
    out.parent = ReadLe32(p + kParentOffset);
    out.eLink = isN ? ReadLe32(p + kNELinkOffset) : 0;
    out.objectId = ReadLe32(p + (isN ? kNObjectIdOffset : kEObjectIdOffset));
    const std::uint8_t* bounds = p + (isN ? kNBoundsOffset : kEBoundsOffset);
    out.bounds = GeoRectF{ReadLeFloat(bounds), ReadLeFloat(bounds + 4), ReadLeFloat(bounds + 8),
                          ReadLeFloat(bounds + 12)};

    out.name = reinterpret_cast<const char*>(p + nameOffset);
    const void* terminator = std::memchr(p + nameOffset, 0, length - nameOffset);
    if (terminator == nullptr) {
        out.nameLength = length - nameOffset;
        out.subAreas = nullptr;
        out.subAreaCount = 0;
    } else {
        const auto* end = static_cast<const std::uint8_t*>(terminator);
        out.nameLength = static_cast<std::uint32_t>(end - (p + nameOffset));
        out.subAreas = end + 1;
        out.subAreaCount = static_cast<std::uint32_t>((p + length - out.subAreas) / 4);
    }
    return true;
}

bool AreaTree::SubAreaClosure(std::uint32_t offset, std::vector<std::uint32_t>& out) const {
    out.clear();
    std::unordered_set<std::uint32_t> seen;
    AreaRecord record;
    auto takeSubAreas = [&](std::uint32_t at) {
        if (!ReadRecord(at, record))
            return;
        for (std::uint32_t i = 0; i < record.subAreaCount; ++i) {
            const std::uint32_t sub = record.SubArea(i);
            if (seen.insert(sub).second)
                out.push_back(sub);
        }
    };
    takeSubAreas(offset);
    for (std::size_t i = 0; i < out.size(); ++i)
        takeSubAreas(out[i]);
    std::sort(out.begin(), out.end());
    return !out.empty();
}

bool AreaTree::FirstRecord(AreaRecord& out) const {
    return ScanFrom(0, 0, out);
}

bool AreaTree::NextRecord(AreaRecord& inOut) const {
    const std::uint32_t pageSize = inOut.reader.PageSize();
    if (file_.IsEmpty() || pageSize == 0)
        return false;
    const std::uint64_t next = std::uint64_t(inOut.offset) + inOut.length;
    return ScanFrom(static_cast<std::uint32_t>(next / pageSize),
                    static_cast<std::uint32_t>(next % pageSize), inOut);
}

bool AreaTree::ScanFrom(std::uint32_t page, std::uint32_t inPage, AreaRecord& out) const {
    if (file_.IsEmpty())
        return false;
    if (out.reader.File().get() != file_.get())
        out.reader = DataFileReader(file_);
    const std::uint32_t pageSize = file_->GetPageSize();
    if (pageSize == 0)
        return false;
    for (;;) {
        const std::uint64_t at = std::uint64_t(page) * pageSize + inPage;
        if (at >= 0xFFFFFFFFu)
            return false;
        out.reader.SeekPage(page, false);
        if (!out.reader.HasBlock() || out.reader.PageData() == nullptr)
            return false;
        // A zero length, a record past the page's end or one too short for its fields
        // ends the page.
        if (inPage + 2 <= pageSize && ParseRecordAt(static_cast<std::uint32_t>(at), out))
            return true;
        ++page;
        inPage = 0;
    }
}
