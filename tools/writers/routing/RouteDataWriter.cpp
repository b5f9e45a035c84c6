#include "tools/writers/routing/RouteDataWriter.h"

#include "framework/storage/LittleEndian.h"
#include "mapdata/index/FieldTypes.h"
#include "routing/detail/RouteRecordFormat.h"
#include "tools/writers/DeviceFiles.h"
#include "tools/writers/framework/IniTextWriter.h"
#include "tools/writers/mapdata/IndexFileWriter.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <stdexcept>

using namespace RouteRecordFormat;

namespace {

std::uint32_t RecordSizeOf(const RouteCrossingPlan& c) {
    const auto links = static_cast<std::uint32_t>(c.links.size());
    std::uint32_t size = kHeaderSize + links * kLinkSize;
    if (c.hasTurnTable) {
        size += TurnTableSize(static_cast<std::uint8_t>(c.turnTable.size()));
    }
    if (c.hasExtraBlock) {
        size += ExtraBlockSize(static_cast<std::uint8_t>(c.extraWords.size()));
    }
    if (c.borderTwin) {
        size += kBorderTwinSize;
    }
    return size + links * kLinkIdSize;
}

struct Cell {
    GeoRectF rect;
    std::vector<int> crossings;
};

// The tree in preorder: leaves as indexes into the cell list.
struct TreeNode {
    bool leaf = false;
    int cell = -1;
    int first = -1;
    int second = -1;
};

class Layout {
public:
    Layout(const RouteNetwork& network, const RouteSectionOptions& options)
        : network_(network), options_(options) {}

    RouteSectionFiles Run();

private:
    int Split(const GeoRectF& rect, std::vector<int> crossings, bool onX, int depth, bool root);
    std::uint32_t Bytes(const std::vector<int>& crossings) const;
    bool Fits(const std::vector<int>& crossings) const;
    void WriteIndex(int node, std::vector<std::uint8_t>& out) const;

    const RouteNetwork& network_;
    const RouteSectionOptions& options_;
    std::vector<Cell> cells_;
    std::vector<TreeNode> nodes_;
    std::vector<std::uint16_t> cellPages_;
};

std::uint32_t Layout::Bytes(const std::vector<int>& crossings) const {
    std::uint32_t bytes = 0;
    for (int c : crossings) {
        bytes += RecordSizeOf(network_.Crossings()[static_cast<size_t>(c)]);
    }
    return bytes;
}

// The records of a cell fit its page when the last one ends at least 4 bytes before the end.
bool Layout::Fits(const std::vector<int>& crossings) const {
    return Bytes(crossings) + kPageTail < options_.pageSize;
}

int Layout::Split(const GeoRectF& rect, std::vector<int> crossings, bool onX, int depth,
                  bool root) {
    const int index = static_cast<int>(nodes_.size());
    nodes_.push_back(TreeNode{});
    if (!root && (Fits(crossings) || depth >= options_.maxDepth)) {
        nodes_[index].leaf = true;
        nodes_[index].cell = static_cast<int>(cells_.size());
        cells_.push_back(Cell{rect, std::move(crossings)});
        return index;
    }
    GeoRectF first = rect;
    GeoRectF second = rect;
    const float m = onX ? (rect.x0 + rect.x1) * 0.5f : (rect.y0 + rect.y1) * 0.5f;
    (onX ? first.x1 : first.y1) = m;
    (onX ? second.x0 : second.y0) = m;
    std::vector<int> low;
    std::vector<int> high;
    for (int c : crossings) {
        const RouteCrossingPlan& plan = network_.Crossings()[static_cast<size_t>(c)];
        // A crossing on the middle line belongs to the second half, as the reader's
        // rectangle tests find it in both.
        ((onX ? plan.lon : plan.lat) < m ? low : high).push_back(c);
    }
    const int a = Split(first, std::move(low), !onX, depth + 1, false);
    const int b = Split(second, std::move(high), !onX, depth + 1, false);
    nodes_[index].first = a;
    nodes_[index].second = b;
    return index;
}

void Layout::WriteIndex(int node, std::vector<std::uint8_t>& out) const {
    const TreeNode& n = nodes_[static_cast<size_t>(node)];
    std::uint8_t value[2];
    if (n.leaf) {
        WriteLe16(value, cellPages_[static_cast<size_t>(n.cell)]);
        out.insert(out.end(), value, value + 2);
        return;
    }
    WriteLe16(value, kIndexInner);
    out.insert(out.end(), value, value + 2);
    WriteIndex(n.first, out);
    WriteIndex(n.second, out);
}

RouteSectionFiles Layout::Run() {
    const auto& crossings = network_.Crossings();
    const std::uint32_t pageSize = options_.pageSize;
    RouteSectionFiles files;
    files.pageSize = pageSize;
    files.crossings = static_cast<std::uint32_t>(crossings.size());
    GeoRectF bounds = options_.bounds;
    if (bounds.x0 == 0 && bounds.y0 == 0 && bounds.x1 == 0 && bounds.y1 == 0) {
        bounds = GeoRectF{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                          -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
        for (const auto& c : crossings) {
            bounds.x0 = std::min(bounds.x0, c.lon);
            bounds.y0 = std::min(bounds.y0, c.lat);
            bounds.x1 = std::max(bounds.x1, c.lon);
            bounds.y1 = std::max(bounds.y1, c.lat);
        }
        bounds = GeoRectF{bounds.x0 - 0.001f, bounds.y0 - 0.001f, bounds.x1 + 0.001f,
                          bounds.y1 + 0.001f};
    }
    files.bounds = bounds;
    for (const auto& c : crossings) {
        if (RecordSizeOf(c) + kPageTail >= pageSize || c.links.empty()) {
            throw std::runtime_error("a crossing needs at least one link and must fit a page");
        }
    }
    std::vector<int> all(crossings.size());
    for (size_t i = 0; i < all.size(); ++i) {
        all[i] = static_cast<int>(i);
    }
    Split(bounds, all, true, 0, true);

    // Pages: each non-empty cell from a fresh page, its records one after the other.
    files.positions.assign(crossings.size(), RecordPos::None());
    files.numbers.assign(crossings.size(), 0);
    cellPages_.assign(cells_.size(), 0);
    std::vector<std::vector<int>> pages; // crossings per page, in order
    for (size_t i = 0; i < cells_.size(); ++i) {
        if (cells_[i].crossings.empty()) {
            continue;
        }
        cellPages_[i] = static_cast<std::uint16_t>(pages.size());
        pages.emplace_back();
        std::uint32_t offset = 0;
        for (int c : cells_[i].crossings) {
            const std::uint32_t size = RecordSizeOf(crossings[static_cast<size_t>(c)]);
            if (offset != 0 && offset + size + kPageTail >= pageSize) {
                pages.emplace_back();
                offset = 0;
            }
            files.positions[static_cast<size_t>(c)] = RecordPos{
                static_cast<std::uint16_t>(pages.size() - 1), static_cast<std::uint16_t>(offset)};
            pages.back().push_back(c);
            offset += size;
        }
    }
    // Empty cells take the page of the next cell that has one, or the page past the file.
    std::uint16_t following = static_cast<std::uint16_t>(pages.size());
    for (size_t i = cells_.size(); i-- > 0;) {
        if (cells_[i].crossings.empty()) {
            cellPages_[i] = following;
        } else {
            following = cellPages_[i];
        }
    }
    std::uint32_t number = 0;
    for (const auto& page : pages) {
        for (int c : page) {
            files.numbers[static_cast<size_t>(c)] = number++;
        }
    }

    files.expandedPages.assign(pages.size() * pageSize, 0);
    files.compactPages.assign(pages.size() * pageSize, 0);
    for (size_t p = 0; p < pages.size(); ++p) {
        std::uint8_t* expanded = files.expandedPages.data() + p * pageSize;
        std::uint8_t* compact = files.compactPages.data() + p * pageSize;
        std::uint32_t out = 0;
        std::uint32_t stored = 0;
        bool firstOfPage = true;
        for (int c : pages[p]) {
            const RouteCrossingPlan& plan = crossings[static_cast<size_t>(c)];
            const std::uint32_t recordStart = static_cast<std::uint32_t>(p * pageSize) + out;
            // Links go into 6 bytes when every target's distance fits 16 bits.
            bool compactLinks = true;
            for (const auto& link : plan.links) {
                const RecordPos t = files.positions[static_cast<size_t>(link.target)];
                const std::int64_t r =
                    static_cast<std::int64_t>(t.page) * pageSize + t.offset - recordStart;
                compactLinks = compactLinks && r >= INT16_MIN && r <= INT16_MAX;
            }
            std::uint32_t header = files.numbers[static_cast<size_t>(c)] |
                                   (static_cast<std::uint32_t>(plan.links.size()) << 24);
            header |= compactLinks ? kCompactLinks : 0;
            header |= plan.hasTurnTable ? kTurnTable : 0;
            header |= plan.borderTwin ? kBorderTwin : 0;
            header |= plan.hasExtraBlock ? kExtraBlock : 0;
            auto put = [](std::uint8_t* base, std::uint32_t& at, const void* bytes,
                          std::uint32_t n) {
                std::copy_n(static_cast<const std::uint8_t*>(bytes), n, base + at);
                at += n;
            };
            std::uint8_t word[4];
            WriteLe32(word, header);
            put(expanded, out, word, 4);
            if (firstOfPage) {
                put(compact, stored, word, 4);
            } else {
                put(compact, stored, word + 3, 1);
            }
            firstOfPage = false;
            for (const auto& link : plan.links) {
                const RecordPos t = files.positions[static_cast<size_t>(link.target)];
                std::uint8_t bytes[8];
                WriteLe16(bytes, t.page);
                WriteLe16(bytes + 2, t.offset);
                WriteLe16(bytes + 4, link.lengthWord);
                WriteLe16(bytes + 6, link.flags);
                put(expanded, out, bytes, 8);
                if (compactLinks) {
                    const auto r = static_cast<std::int16_t>(
                        static_cast<std::int64_t>(t.page) * pageSize + t.offset - recordStart);
                    std::uint8_t small[6];
                    WriteLe16(small, static_cast<std::uint16_t>(r));
                    std::copy_n(bytes + 4, 4, small + 2);
                    put(compact, stored, small, 6);
                } else {
                    put(compact, stored, bytes, 8);
                }
            }
            std::vector<std::uint8_t> tail;
            if (plan.hasTurnTable) {
                const auto count = static_cast<std::uint8_t>(plan.turnTable.size());
                std::vector<std::uint8_t> table(TurnTableSize(count), 0);
                table[0] = count;
                for (size_t i = 0; i < plan.turnTable.size(); ++i) {
                    table[4 * (i / 3) + 1 + i % 3] = plan.turnTable[i];
                }
                tail.insert(tail.end(), table.begin(), table.end());
            }
            if (plan.hasExtraBlock) {
                WriteLe32(word, (plan.extraHeader & ~0xFFu) |
                                    static_cast<std::uint32_t>(plan.extraWords.size()));
                tail.insert(tail.end(), word, word + 4);
                for (std::uint32_t w : plan.extraWords) {
                    WriteLe32(word, w);
                    tail.insert(tail.end(), word, word + 4);
                }
            }
            if (plan.borderTwin) {
                WriteLe16(word, plan.borderTwin->page);
                WriteLe16(word + 2, plan.borderTwin->offset);
                tail.insert(tail.end(), word, word + 4);
            }
            for (const auto& link : plan.links) {
                WriteLe32(word, link.linkId);
                tail.insert(tail.end(), word, word + 4);
            }
            put(expanded, out, tail.data(), static_cast<std::uint32_t>(tail.size()));
            put(compact, stored, tail.data(), static_cast<std::uint32_t>(tail.size()));
        }
        // The end of the page's records: the terminator the expansion writes as well.
        if (pageSize - out >= kPageTail) {
            expanded[out] = expanded[out + 1] = expanded[out + 2] = kTerminatorFill;
            expanded[out + 3] = 0;
        }
        if (p + 1 == pages.size()) {
            files.end = RecordPos{static_cast<std::uint16_t>(p), static_cast<std::uint16_t>(out)};
        }
        (void)stored; // the stored page is zero after its records: a top byte of link count 0
    }
    if (pages.empty()) {
        files.end = RecordPos{0, 0};
    }

    // ".sep": entries by record number, the last page only as long as its entries.
    const std::uint32_t perPage = pageSize / kSepEntrySize;
    const std::uint32_t n = files.crossings;
    files.sep.assign(static_cast<size_t>(n / perPage) * pageSize + (n % perPage) * kSepEntrySize,
                     0);
    for (size_t i = 0; i < crossings.size(); ++i) {
        const std::uint32_t number = files.numbers[i];
        std::uint8_t* entry = files.sep.data() + static_cast<size_t>(number / perPage) * pageSize +
                              (number % perPage) * kSepEntrySize;
        WriteLe32(entry, std::bit_cast<std::uint32_t>(crossings[i].lon));
        WriteLe32(entry + 4, std::bit_cast<std::uint32_t>(crossings[i].lat));
        WriteLe32(entry + 8, crossings[i].sepWord);
    }
    WriteIndex(0, files.index);
    return files;
}

std::wstring FloatText(float value) {
    wchar_t text[64];
    std::swprintf(text, 64, L"%.7f", static_cast<double>(value));
    return text;
}

} // namespace

RouteSectionFiles LayOutRouteSection(const RouteNetwork& network,
                                     const RouteSectionOptions& options) {
    return Layout(network, options).Run();
}

std::vector<std::uint8_t> C2vovBytes(const std::vector<std::pair<RecordPos, RecordPos>>& entries) {
    std::vector<std::uint8_t> bytes(entries.size() * 8, 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        std::uint8_t* entry = bytes.data() + 8 * i;
        const RecordPos& first = entries[i].first;
        const RecordPos& second = entries[i].second;
        WriteLe32(entry, (static_cast<std::uint32_t>(first.page) << 16) | first.offset);
        WriteLe16(entry + 4, second.offset);
        WriteLe16(entry + 6, second.page);
    }
    return bytes;
}

RouteDataWriter& RouteDataWriter::AddSection(const Section& section) {
    sections_.push_back(section);
    return *this;
}

RouteDataWriter& RouteDataWriter::Set(const std::wstring& key, const std::wstring& value) {
    general_.emplace_back(key, value);
    return *this;
}

RouteDataWriter&
RouteDataWriter::SetC2vov(const std::wstring& name,
                          const std::vector<std::pair<RecordPos, RecordPos>>& entries) {
    c2vovName_ = name;
    c2vov_ = C2vovBytes(entries);
    return *this;
}

RouteDataWriter& RouteDataWriter::SetSegmentToObject(
    const std::wstring& name,
    const std::vector<std::pair<std::uint32_t, std::vector<std::uint32_t>>>& objects) {
    IndexFileWriter index({kFieldUInt32, kFieldUInt32}, 2);
    for (const auto& [object, links] : objects) {
        for (std::uint32_t link : links) {
            index.AddRecord({object, link});
        }
    }
    index.SortByKey();
    segmentToObjectName_ = name;
    segmentToObject_ = index.Bytes();
    return *this;
}

RouteDataWriter& RouteDataWriter::SetObjectToSegment(
    const std::wstring& name,
    const std::vector<std::pair<std::uint32_t, std::vector<std::uint32_t>>>& chains) {
    // Keyed by the merged id alone, so that a chain keeps its order and its closing record.
    IndexFileWriter index({kFieldUInt32, kFieldUInt32}, 1);
    auto sorted = chains;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [merged, segments] : sorted) {
        for (std::uint32_t segment : segments) {
            index.AddRecord({merged, segment});
        }
        index.AddRecord({merged, 0u});
    }
    objectToSegmentName_ = name;
    objectToSegment_ = index.Bytes();
    return *this;
}

IniTextWriter RouteDataWriter::Settings() const {
    IniTextWriter ini;
    const bool compact =
        std::any_of(sections_.begin(), sections_.end(), [](const Section& s) { return s.compact; });
    ini.Set(L"General", L"Maps", static_cast<int>(sections_.size()));
    ini.Set(L"General", L"Format", 0);
    ini.Set(L"General", L"DeFrag", compact ? 1 : 0);
    if (!c2vovName_.empty()) {
        ini.Set(L"General", L"C2VOV", c2vovName_);
    }
    if (!objectToSegmentName_.empty()) {
        ini.Set(L"General", L"O2SFsr", objectToSegmentName_);
    }
    if (!segmentToObjectName_.empty()) {
        ini.Set(L"General", L"S2OFsr", segmentToObjectName_);
    }
    for (const auto& [key, value] : general_) {
        ini.Set(L"General", key, value);
    }
    for (size_t i = 0; i < sections_.size(); ++i) {
        const Section& s = sections_[i];
        const std::wstring name = L"Map " + std::to_wstring(i);
        ini.Set(name, L"Name", s.name);
        ini.Set(name, L"Index", s.indexName);
        ini.Set(name, L"Page Size", static_cast<int>(s.files.pageSize));
        ini.Set(name, L"Crossings", static_cast<int>(s.files.crossings));
        ini.Set(name, L"Separated", s.separated ? 1 : 0);
        ini.Set(name, L"Last page", s.files.end.page);
        ini.Set(name, L"Last offset", s.files.end.offset);
        ini.Set(name, L"x1", FloatText(s.files.bounds.x0));
        ini.Set(name, L"y1", FloatText(s.files.bounds.y0));
        ini.Set(name, L"x2", FloatText(s.files.bounds.x1));
        ini.Set(name, L"y2", FloatText(s.files.bounds.y1));
        ini.Set(name, L"Optimization start", s.optimizationStart);
    }
    return ini;
}

std::vector<std::pair<std::wstring, std::vector<std::uint8_t>>> RouteDataWriter::Files() const {
    std::vector<std::pair<std::wstring, std::vector<std::uint8_t>>> files;
    for (const Section& s : sections_) {
        files.emplace_back(s.name, s.compact ? s.files.compactPages : s.files.expandedPages);
        if (s.separated) {
            const std::size_t dot = s.name.rfind(L'.');
            files.emplace_back(s.name.substr(0, dot) + L".sep", s.files.sep);
        }
        if (s.writeIndex) {
            files.emplace_back(s.indexName, s.files.index);
        }
    }
    if (!c2vovName_.empty()) {
        files.emplace_back(c2vovName_, c2vov_);
    }
    if (!objectToSegmentName_.empty()) {
        files.emplace_back(objectToSegmentName_, objectToSegment_);
    }
    if (!segmentToObjectName_.empty()) {
        files.emplace_back(segmentToObjectName_, segmentToObject_);
    }
    return files;
}

void RouteDataWriter::WriteTo(const DeviceFiles& root, const std::wstring& folder,
                              const std::wstring& settingsName) const {
    for (const auto& [name, bytes] : Files()) {
        root.WriteHostFile(folder + L"\\" + name, bytes);
    }
    Settings().WriteTo(root, folder + L"\\" + settingsName);
}

void RouteDataWriter::WriteHostFolder(const std::string& hostFolder,
                                      const std::string& settingsName) const {
    auto write = [&](const std::string& name, const char* data, std::size_t size) {
        std::ofstream out(hostFolder + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(data, static_cast<std::streamsize>(size));
        if (!out) {
            throw std::runtime_error("cannot write " + hostFolder + "/" + name);
        }
    };
    for (const auto& [name, bytes] : Files()) {
        write(std::string(name.begin(), name.end()), reinterpret_cast<const char*>(bytes.data()),
              bytes.size());
    }
    const std::string text = Settings().Text();
    write(settingsName, text.data(), text.size());
}
