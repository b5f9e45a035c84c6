#include "tools/writers/mapdata/AreaTreeWriter.h"

#include "framework/storage/LittleEndian.h"
#include "mapdata/database/AreaIndexFormat.h"
#include "tools/writers/DeviceFiles.h"

#include <bit>
#include <stdexcept>
#include <utility>

using namespace AreaIndexFormat;

namespace {

void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v) {
    WriteLe16(out.data() + at, v);
}

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    WriteLe32(out.data() + at, v);
}

} // namespace

AreaTreeWriter::AreaTreeWriter(AreaTreeLayout layout, std::uint32_t pageSize)
    : layout_(layout), pageSize_(pageSize) {
    filler_.kind = -1;
}

int AreaTreeWriter::Add(const AreaTreeRecordDef& recordDef) {
    laidOut_.clear();
    records_.push_back(recordDef);
    return static_cast<int>(records_.size()) - 1;
}

std::uint32_t AreaTreeWriter::RecordSize(const AreaTreeRecordDef& recordDef) const {
    const std::uint32_t nameOffset = layout_ == AreaTreeLayout::N ? kNNameOffset : kENameOffset;
    const std::uint32_t name =
        static_cast<std::uint32_t>(recordDef.name.size()) + (recordDef.unterminatedName ? 0 : 1);
    const std::uint32_t subs =
        recordDef.unterminatedName
            ? 0
            : static_cast<std::uint32_t>(recordDef.subAreas.size() + recordDef.rawSubAreas.size());
    return nameOffset + name + 4 * subs;
}

const std::vector<std::uint32_t>& AreaTreeWriter::Layout() const {
    if (!laidOut_.empty())
        return laidOut_;
    std::vector<std::uint32_t> offsets;
    std::uint32_t page = 0;
    std::uint32_t at = 0;
    auto place = [&](const AreaTreeRecordDef& recordDef) {
        const std::uint32_t size = RecordSize(recordDef);
        if (size > pageSize_)
            throw std::invalid_argument("area record larger than a page");
        if (at + size > pageSize_) {
            ++page;
            at = 0;
        }
        offsets.push_back(page * pageSize_ + at);
        at += size;
    };
    place(filler_);
    for (const AreaTreeRecordDef& recordDef : records_)
        place(recordDef);
    laidOut_ = std::move(offsets);
    return laidOut_;
}

std::uint32_t AreaTreeWriter::Offset(int index) const {
    return Layout().at(static_cast<std::size_t>(index) + 1);
}

std::vector<std::uint32_t> AreaTreeWriter::Offsets() const {
    std::vector<std::uint32_t> offsets = Layout();
    offsets.erase(offsets.begin());
    return offsets;
}

std::vector<std::uint8_t> AreaTreeWriter::Encode(const AreaTreeRecordDef& recordDef,
                                                 const std::vector<std::uint32_t>& offsets) const {
    const bool isN = layout_ == AreaTreeLayout::N;
    auto offsetOf = [&](int index) {
        return index < 0 ? 0u : offsets.at(static_cast<std::size_t>(index) + 1);
    };
    const std::uint32_t size = RecordSize(recordDef);
    std::vector<std::uint8_t> out(size, 0);
    Put16(out, kLengthOffset, recordDef.rawLength.value_or(static_cast<std::uint16_t>(size)));
    Put32(out, kKindOffset, static_cast<std::uint32_t>(recordDef.kind));
    Put32(out, kParentOffset, recordDef.rawParent.value_or(offsetOf(recordDef.parent)));
    if (isN)
        Put32(out, kNELinkOffset, recordDef.eLink);
    Put32(out, isN ? kNObjectIdOffset : kEObjectIdOffset, recordDef.objectId);
    const std::uint32_t bounds = isN ? kNBoundsOffset : kEBoundsOffset;
    Put32(out, bounds, std::bit_cast<std::uint32_t>(recordDef.bounds.x0));
    Put32(out, bounds + 4, std::bit_cast<std::uint32_t>(recordDef.bounds.y0));
    Put32(out, bounds + 8, std::bit_cast<std::uint32_t>(recordDef.bounds.x1));
    Put32(out, bounds + 12, std::bit_cast<std::uint32_t>(recordDef.bounds.y1));
    std::uint32_t at = isN ? kNNameOffset : kENameOffset;
    for (char c : recordDef.name)
        out[at++] = static_cast<std::uint8_t>(c);
    if (recordDef.unterminatedName)
        return out;
    ++at; // the terminator
    for (int sub : recordDef.subAreas) {
        Put32(out, at, offsetOf(sub));
        at += 4;
    }
    for (std::uint32_t raw : recordDef.rawSubAreas) {
        Put32(out, at, raw);
        at += 4;
    }
    return out;
}

std::vector<std::uint8_t> AreaTreeWriter::Bytes() const {
    const std::vector<std::uint32_t> offsets = Layout();
    const std::uint32_t last = offsets.back();
    const std::uint32_t pages = last / pageSize_ + 1;
    std::vector<std::uint8_t> file(static_cast<std::size_t>(pages) * pageSize_, 0);
    auto write = [&](const AreaTreeRecordDef& recordDef, std::uint32_t offset) {
        const std::vector<std::uint8_t> bytes = Encode(recordDef, offsets);
        std::copy(bytes.begin(), bytes.end(), file.begin() + offset);
    };
    write(filler_, offsets[0]);
    for (std::size_t i = 0; i < records_.size(); ++i)
        write(records_[i], offsets[i + 1]);
    return file;
}

void AreaTreeWriter::WriteTo(const DeviceFiles& root, const std::wstring& devicePath) const {
    root.WriteHostFile(devicePath, Bytes());
}
