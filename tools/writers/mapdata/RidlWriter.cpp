#include "tools/writers/mapdata/RidlWriter.h"

#include "mapdata/database/RidlFormat.h"
#include "tools/writers/DeviceFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char* what, std::uint32_t objectId = RidlWriter::Error::kNoObject) {
    throw RidlWriter::Error(what, objectId);
}

void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, std::uint32_t bytes) {
    for (std::uint32_t i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void SetLe(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value,
           std::uint32_t bytes) {
    for (std::uint32_t i = 0; i < bytes; ++i) {
        out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::int32_t Units(std::int32_t microDegrees) {
    if (microDegrees % Ridl::kUnit != 0) {
        Fail("coordinates must be multiples of 10 micro-degrees");
    }
    return microDegrees / Ridl::kUnit;
}

struct UnitRect {
    std::int32_t x0, y0, x1, y1;
    bool empty = true;

    void Add(const UnitRect& r) {
        if (r.empty) {
            return;
        }
        if (empty) {
            *this = r;
            return;
        }
        x0 = std::min(x0, r.x0);
        y0 = std::min(y0, r.y0);
        x1 = std::max(x1, r.x1);
        y1 = std::max(y1, r.y1);
    }
};

UnitRect BoundsOf(const RidlWriter::Object& object) {
    UnitRect r{0, 0, 0, 0, true};
    for (const GeoPoint& p : object.points) {
        UnitRect one{Units(p.x), Units(p.y), Units(p.x), Units(p.y), false};
        r.Add(one);
    }
    return r;
}

} // namespace

RidlWriter::Object RidlWriter::Point(std::uint16_t type, GeoPoint at, std::uint32_t nameRef) {
    Object o;
    o.entry.attributes = 0;
    o.entry.typeCode = type;
    o.entry.typeLetter = Ridl::kPointLetter;
    o.entry.nameRef = nameRef;
    o.points = {at};
    return o;
}

RidlWriter::Object RidlWriter::Line(std::uint16_t type, std::vector<GeoPoint> points,
                                    std::uint32_t nameRef, char letter) {
    Object o;
    o.entry.attributes = 0;
    o.entry.typeCode = type;
    o.entry.typeLetter = static_cast<std::uint8_t>(letter);
    o.entry.nameRef = nameRef;
    o.points = std::move(points);
    return o;
}

std::uint32_t RidlWriter::AddObject(const Object& object) {
    if (object.points.empty()) {
        Fail("an object needs at least one point");
    }
    if (!pageOpen_ || pages_.back().size() == Ridl::kEntriesPerPage) {
        pages_.emplace_back();
        pageOpen_ = true;
    }
    pages_.back().push_back(object);
    const auto page = static_cast<std::uint32_t>(pages_.size());
    const auto slot = static_cast<std::uint32_t>(pages_.back().size() - 1);
    return (page << Ridl::kIdPageShift) | slot;
}

void RidlWriter::EndEntryPage() {
    pageOpen_ = false;
}

std::uint32_t RidlWriter::EntryPageCount() const {
    return pages_.empty() ? 1 : static_cast<std::uint32_t>(pages_.size());
}

std::uint32_t RidlWriter::RootPage() const {
    return Build().root;
}

void RidlWriter::EncodeFirstPoint(std::vector<std::uint8_t>& out, GeoPoint p) const {
    const std::int32_t x = Units(p.x);
    const std::int32_t y = Units(p.y);
    auto inUnsigned = [](std::int32_t v) { return v >= 0 && v <= 0xFFFFFF; };
    auto inSigned = [](std::int32_t v) { return v >= -0x800000 && v <= 0x7FFFFF; };
    bool fits = false;
    switch (signMode_) {
    case Ridl::kSignXSigned:
        fits = inSigned(x) && inUnsigned(y);
        break;
    case Ridl::kSignXNegative:
        fits = x < 0 && x >= -0x1000000 && inUnsigned(y);
        break;
    case Ridl::kSignYSigned:
        fits = inUnsigned(x) && inSigned(y);
        break;
    default:
        fits = inUnsigned(x) && inUnsigned(y);
        break;
    }
    if (!fits) {
        Fail("first point not representable in the sign mode");
    }
    PutLe(out, static_cast<std::uint32_t>(x) & 0xFFFFFF, Ridl::kCoordinateBytes);
    PutLe(out, static_cast<std::uint32_t>(y) & 0xFFFFFF, Ridl::kCoordinateBytes);
}

std::vector<std::uint8_t> RidlWriter::EncodeObject(const Object& object) const {
    std::vector<std::uint8_t> out;
    if (object.entry.typeLetter == Ridl::kPointLetter) {
        EncodeFirstPoint(out, object.points.front());
        return out;
    }
    // A change of c units is stored as 2c, or 2|c| + 1 when it is negative.
    std::vector<std::uint32_t> deltas;
    std::uint32_t largest = 0;
    for (std::size_t i = 1; i < object.points.size(); ++i) {
        for (std::int32_t change : {Units(object.points[i].x) - Units(object.points[i - 1].x),
                                    Units(object.points[i].y) - Units(object.points[i - 1].y)}) {
            const std::uint32_t d = change >= 0 ? 2u * static_cast<std::uint32_t>(change)
                                                : 2u * static_cast<std::uint32_t>(-change) + 1;
            deltas.push_back(d);
            largest = std::max(largest, d);
        }
    }
    std::uint32_t width = 0;
    while (width < 3 && (largest >> (8 * width)) != 0) {
        ++width;
    }
    if ((largest >> (8 * width)) != 0) {
        Fail("delta too large for 3 bytes");
    }
    if (object.deltaWidth >= 0) {
        if (object.deltaWidth > 3 ||
            (object.deltaWidth < 3 && (largest >> (8 * object.deltaWidth)) != 0)) {
            Fail("deltas do not fit the forced width");
        }
        width = static_cast<std::uint32_t>(object.deltaWidth);
    }
    const std::uint32_t count = object.storedCount >= 0
                                    ? static_cast<std::uint32_t>(object.storedCount)
                                    : static_cast<std::uint32_t>(object.points.size());
    if (count > 0x3FFF) {
        Fail("too many points for the 16-bit header");
    }
    PutLe(out, count * 4 + width, Ridl::kLineHeaderSize);
    EncodeFirstPoint(out, object.points.front());
    for (std::uint32_t d : deltas) {
        PutLe(out, d, width);
    }
    return out;
}

RidlWriter::Layout RidlWriter::Build() const {
    const std::uint32_t p = pageSize_;
    if (p < Ridl::kMinPageSize ||
        p < Ridl::kPageHeadSize + Ridl::kEntriesPerPage * Ridl::kEntrySize) {
        Fail("page size too small");
    }
    std::vector<std::vector<Object>> pages = pages_;
    if (pages.empty()) {
        pages.emplace_back();
    }
    const auto lastEntryPage = static_cast<std::uint32_t>(pages.size());

    Layout layout;
    std::vector<std::vector<std::uint8_t>> pageBytes(1 + pages.size());
    struct Child {
        UnitRect rect;
        std::uint32_t page;
    };
    std::vector<Child> level;

    for (std::size_t i = 0; i < pages.size(); ++i) {
        std::vector<std::uint8_t>& page = pageBytes[i + 1];
        page.assign(p, 0);
        page[0] = Ridl::kEntryPageMark;
        SetLe(page, Ridl::kOffsetPageCount, static_cast<std::uint32_t>(pages[i].size()), 4);
        UnitRect rect{0, 0, 0, 0, true};
        for (std::size_t slot = 0; slot < pages[i].size(); ++slot) {
            const Object& object = pages[i][slot];
            const auto id = static_cast<std::uint32_t>(((i + 1) << Ridl::kIdPageShift) | slot);
            std::vector<std::uint8_t> data;
            try {
                data = EncodeObject(object);
            } catch (const Error& e) {
                throw Error(e.what(), id);
            }
            if (data.size() > Ridl::kBlockSize) {
                Fail("object larger than a block", id);
            }
            const std::size_t inBlock = layout.dat.size() % Ridl::kBlockSize;
            if (inBlock + data.size() > Ridl::kBlockSize) {
                layout.dat.resize(layout.dat.size() + (Ridl::kBlockSize - inBlock), 0);
            }
            MapObjectEntry entry = object.entry;
            entry.dataOffset = static_cast<std::uint32_t>(layout.dat.size());
            layout.dat.insert(layout.dat.end(), data.begin(), data.end());

            const std::size_t at = Ridl::kPageHeadSize + slot * Ridl::kEntrySize;
            SetLe(page, at + MapObjectEntry::kOffsetAttributes, entry.attributes, 4);
            SetLe(page, at + MapObjectEntry::kOffsetData, entry.dataOffset, 4);
            SetLe(page, at + MapObjectEntry::kOffsetTypeCode, entry.typeCode, 2);
            page[at + MapObjectEntry::kOffsetSubType] = entry.subType;
            page[at + MapObjectEntry::kOffsetTypeLetter] = entry.typeLetter;
            SetLe(page, at + MapObjectEntry::kOffsetNameRef, entry.nameRef, 4);
            rect.Add(BoundsOf(object));
        }
        if (rect.empty) {
            rect = UnitRect{0, 0, 0, 0, false};
        }
        level.push_back({rect, static_cast<std::uint32_t>(i + 1)});
    }

    const std::uint32_t capacity = (p - Ridl::kPageHeadSize) / Ridl::kNodeEntrySize;
    // The fanout asked for applies to the node pages right above the entry pages.
    std::uint32_t fanout = nodeFanout_ != 0 ? std::min(nodeFanout_, capacity) : capacity;
    do {
        std::vector<Child> upper;
        for (std::size_t first = 0; first < level.size(); first += fanout) {
            const std::size_t last = std::min(level.size(), first + fanout);
            std::vector<std::uint8_t> page(p, 0);
            SetLe(page, Ridl::kOffsetPageCount, static_cast<std::uint32_t>(last - first), 4);
            UnitRect rect{0, 0, 0, 0, true};
            for (std::size_t i = first; i < last; ++i) {
                const std::size_t at = Ridl::kPageHeadSize + (i - first) * Ridl::kNodeEntrySize;
                SetLe(page, at, static_cast<std::uint32_t>(level[i].rect.x0), 4);
                SetLe(page, at + 4, static_cast<std::uint32_t>(level[i].rect.y0), 4);
                SetLe(page, at + 8, static_cast<std::uint32_t>(level[i].rect.x1), 4);
                SetLe(page, at + 12, static_cast<std::uint32_t>(level[i].rect.y1), 4);
                SetLe(page, at + 16, level[i].page, 4);
                rect.Add(level[i].rect);
            }
            pageBytes.push_back(std::move(page));
            upper.push_back({rect, static_cast<std::uint32_t>(pageBytes.size() - 1)});
        }
        level = std::move(upper);
        fanout = capacity;
    } while (level.size() > 1);
    layout.root = level.front().page;

    std::vector<std::uint8_t>& header = pageBytes[0];
    header.assign(p, 0);
    std::copy(std::begin(Ridl::kMagic), std::end(Ridl::kMagic), header.begin());
    SetLe(header, Ridl::kOffsetVersion, Ridl::kVersion, 4);
    SetLe(header, Ridl::kOffsetPageSize, p, 4);
    SetLe(header, Ridl::kOffsetRootLow, layout.root & 0xFFFF, 2);
    SetLe(header, Ridl::kOffsetSignMode, signMode_, 4);
    SetLe(header, Ridl::kOffsetContentKind, contentKind_, 4);
    SetLe(header, Ridl::kOffsetLastEntryPage, storeLastEntryPage_ ? lastEntryPage : 0, 4);
    SetLe(header, Ridl::kOffsetRootHigh, layout.root >> 16, 2);

    for (const auto& page : pageBytes) {
        layout.rid.insert(layout.rid.end(), page.begin(), page.end());
    }
    return layout;
}

std::vector<std::uint8_t> RidlWriter::RidBytes() const {
    return Build().rid;
}

std::vector<std::uint8_t> RidlWriter::DatBytes() const {
    return Build().dat;
}

void RidlWriter::WriteTo(const DeviceFiles& root, const std::wstring& basePath) const {
    const Layout layout = Build();
    root.WriteHostFile(basePath + L".rid", layout.rid);
    root.WriteHostFile(basePath + L".dat", layout.dat);
}

void RidlWriter::PatchLe32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    SetLe(bytes, at, value, 4);
}
