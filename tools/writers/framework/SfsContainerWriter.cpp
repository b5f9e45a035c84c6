#include "tools/writers/framework/SfsContainerWriter.h"

#include "framework/storage/SfsFormat.h"
#include "framework/storage/SfsNameHash.h"
#include "framework/storage/SfsText.h"
#include "tools/writers/framework/SfsBlockEncoder.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <tuple>

using namespace SfsFormat;

namespace {

std::string NarrowName(const std::wstring& name) {
    std::string narrow;
    if (!SfsNarrow(name, narrow)) {
        throw std::invalid_argument("container names must have a narrow form");
    }
    return narrow;
}

void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    WriteLe32(bytes.data() + at, value);
}

// The stored form of one block, or an empty vector when the form does not fit.
std::vector<std::uint8_t> Encode(SfsContainerWriter::Form form,
                                 const std::vector<std::uint8_t>& block) {
    using Form = SfsContainerWriter::Form;
    using Deflate = SfsBlockEncoder::Deflate;
    std::vector<std::uint8_t> out;
    switch (form) {
    case Form::Raw:
        return {};
    case Form::Lzss: {
        out.push_back(LzssMarker);
        const auto stream = SfsBlockEncoder::Lzss(block);
        out.insert(out.end(), stream.begin(), stream.end());
        break;
    }
    case Form::ZipCopy: {
        out.push_back(ZipMarker);
        const auto payload = SfsBlockEncoder::ZipPayload(ZipMethodStored, block);
        out.insert(out.end(), payload.begin(), payload.end());
        break;
    }
    case Form::DeflateStored:
    case Form::DeflateFixed:
    case Form::DeflateDynamic: {
        const Deflate kind = form == Form::DeflateStored  ? Deflate::Stored
                             : form == Form::DeflateFixed ? Deflate::Fixed
                                                          : Deflate::Dynamic;
        out.push_back(ZipMarker);
        const auto payload =
            SfsBlockEncoder::ZipPayload(ZipMethodDeflate, SfsBlockEncoder::RawDeflate(block, kind));
        out.insert(out.end(), payload.begin(), payload.end());
        break;
    }
    }
    if (out.size() >= BlockSize) {
        return {};
    }
    return out;
}

bool IsDeflate(SfsContainerWriter::Form form) {
    using Form = SfsContainerWriter::Form;
    return form == Form::DeflateStored || form == Form::DeflateFixed ||
           form == Form::DeflateDynamic;
}

} // namespace

void SfsContainerWriter::Add(const std::wstring& name, std::vector<std::uint8_t> data) {
    Entry e;
    e.name = name;
    e.data = std::move(data);
    entries_.push_back(std::move(e));
}

void SfsContainerWriter::Add(Entry entry) {
    entries_.push_back(std::move(entry));
}

void SfsContainerWriter::AddDirectory(const std::wstring& name) {
    Entry e;
    e.name = name;
    e.attributes = AttributeDirectory;
    entries_.push_back(std::move(e));
}

void SfsContainerWriter::AddFolder(const std::string& hostFolder) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const auto& item : fs::recursive_directory_iterator(hostFolder)) {
        if (item.is_regular_file()) {
            files.push_back(item.path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::wstring name;
        for (const auto& part : fs::relative(file, hostFolder)) {
            if (!name.empty()) {
                name += L'\\';
            }
            name += part.wstring();
        }
        std::ifstream in(file, std::ios::binary);
        Add(name, std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                            std::istreambuf_iterator<char>()));
    }
}

SfsContainerWriter::Image SfsContainerWriter::Build() const {
    // Directory order: by the hash of the upper-cased narrow name.
    struct Item {
        std::uint32_t h1;
        std::uint32_t h2;
        const Entry* entry;
        std::string stored;
    };
    std::vector<Item> items;
    std::uint32_t longest = 0;
    for (const Entry& e : entries_) {
        Item item{0, 0, &e, NarrowName(e.name)};
        const std::string key = NarrowName(SfsUpper(e.name.c_str()));
        SfsNameHash(key.c_str(), item.h1, item.h2);
        longest = std::max<std::uint32_t>(longest, static_cast<std::uint32_t>(item.stored.size()));
        items.push_back(std::move(item));
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return std::tie(a.h1, a.h2) < std::tie(b.h1, b.h2);
    });

    // Data space: the name records, then the contents one after the other.
    Image image;
    Layout& layout = image.layout;
    std::vector<std::uint8_t> space(items.size() * NameRecordSize, 0);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string& name = items[i].stored;
        std::memcpy(space.data() + i * NameRecordSize + NameRecordNameOffset, name.data(),
                    std::min<std::size_t>(name.size(), NameRecordSize - NameRecordNameOffset - 1));
    }
    for (const Item& item : items) {
        layout.names.push_back(item.entry->name);
        layout.starts.push_back(static_cast<std::uint32_t>(space.size()));
        space.insert(space.end(), item.entry->data.begin(), item.entry->data.end());
    }
    layout.dataSize = static_cast<std::uint32_t>(space.size());
    const std::uint32_t blocks = BlockCount(layout.dataSize);

    const std::uint32_t count = static_cast<std::uint32_t>(items.size());
    layout.directoryOffset = HeaderSize;
    layout.blockTableOffset = layout.directoryOffset + count * EntrySize;
    const std::uint32_t blocksStart = layout.blockTableOffset + (blocks + 1) * 4;

    std::vector<std::uint8_t>& out = image.bytes;
    out.assign(blocksStart, 0);
    std::uint8_t* header = out.data();
    WriteLe32(header + EntryCountOffset, count);
    WriteLe32(header + DirectoryOffsetOffset, layout.directoryOffset);
    WriteLe32(header + BlockTableOffsetOffset, layout.blockTableOffset);
    WriteLe32(header + DataSizeOffset, layout.dataSize);
    WriteLe16(header + LongestNameOffset, static_cast<std::uint16_t>(longest));
    std::memcpy(header + MagicOffset, Magic, sizeof(Magic));
    WriteLe32(header + VersionOffset, Version);

    std::uint32_t dataPos = count * NameRecordSize;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t* p = out.data() + layout.directoryOffset + i * EntrySize;
        const Entry& e = *items[i].entry;
        WriteLe32(p + EntryHash1Offset, items[i].h1);
        WriteLe32(p + EntryHash2Offset, items[i].h2);
        WriteLe32(p + EntryNameRecordOffset, i);
        WriteLe32(p + EntryStartOffset, dataPos);
        WriteLe32(p + EntrySizeOffset, static_cast<std::uint32_t>(e.data.size()));
        WriteLe16(p + EntryReadOnlyOffset, e.readOnlyMark);
        WriteLe32(p + EntryAttributesOffset, e.attributes);
        dataPos += static_cast<std::uint32_t>(e.data.size());
    }

    for (std::uint32_t b = 0; b < blocks; ++b) {
        const std::size_t from = static_cast<std::size_t>(b) * BlockSize;
        const std::size_t to = std::min<std::size_t>(from + BlockSize, space.size());
        const std::vector<std::uint8_t> block(space.begin() + static_cast<std::ptrdiff_t>(from),
                                              space.begin() + static_cast<std::ptrdiff_t>(to));
        const auto it = blockForms_.find(b);
        Form form = it != blockForms_.end() ? it->second : form_;
        std::vector<std::uint8_t> stored = Encode(form, block);
        if (stored.empty()) {
            form = Form::Raw;
            stored = block;
            stored.resize(BlockSize, 0);
        }
        layout.blockOffsets.push_back(static_cast<std::uint32_t>(out.size()));
        layout.blockForms.push_back(form);
        out.insert(out.end(), stored.begin(), stored.end());
    }
    layout.blockOffsets.push_back(static_cast<std::uint32_t>(out.size()));
    for (std::uint32_t b = 0; b <= blocks; ++b) {
        Put32(out, layout.blockTableOffset + 4 * b, layout.blockOffsets[b]);
    }
    FixChecksum(out);
    return image;
}

void SfsContainerWriter::ReplaceStoredName(Image& image, std::size_t entry,
                                           const std::string& name) {
    const Layout& layout = image.layout;
    const std::size_t at = entry * NameRecordSize;
    const std::size_t block = at / BlockSize;
    if (entry >= layout.names.size() || layout.blockForms[block] != Form::Raw ||
        name.size() >= NameRecordSize - NameRecordNameOffset) {
        throw std::logic_error("the name record cannot be replaced in place");
    }
    std::uint8_t* record = image.bytes.data() + layout.blockOffsets[block] + at % BlockSize;
    std::memset(record + NameRecordNameOffset, 0, NameRecordSize - NameRecordNameOffset);
    std::memcpy(record + NameRecordNameOffset, name.data(), name.size());
}

void SfsContainerWriter::FixChecksum(std::vector<std::uint8_t>& bytes) {
    WriteLe32(bytes.data() + ChecksumOffset, HeaderChecksum(bytes.data()));
}

void SfsContainerWriter::Damage(Image& image, Defect defect) {
    std::vector<std::uint8_t>& bytes = image.bytes;
    const Layout& layout = image.layout;
    auto tableAt = [&](std::uint32_t b) { return layout.blockTableOffset + 4 * b; };
    auto needBlocks = [&](std::size_t n) {
        if (layout.blockOffsets.size() < n + 1) {
            throw std::logic_error("the container has too few blocks for this defect");
        }
    };
    switch (defect) {
    case Defect::WrongMagic:
        bytes[MagicOffset] ^= 0xFF;
        FixChecksum(bytes);
        break;
    case Defect::WrongVersion:
        Put32(bytes, VersionOffset, Version + 1);
        FixChecksum(bytes);
        break;
    case Defect::ChangedReservedByte:
        bytes[ReservedOffset + 50] ^= 0x01;
        break;
    case Defect::ShortHeader:
        bytes.resize(100);
        break;
    case Defect::DirectoryPastFileEnd:
        Put32(bytes, DirectoryOffsetOffset, static_cast<std::uint32_t>(bytes.size()));
        FixChecksum(bytes);
        break;
    case Defect::DecreasingBlockOffsets:
        needBlocks(2);
        Put32(bytes, tableAt(1), layout.blockOffsets[0] - 4);
        break;
    case Defect::EmptyBlock:
        needBlocks(2);
        Put32(bytes, tableAt(1), layout.blockOffsets[0]);
        break;
    case Defect::OversizedBlock:
        needBlocks(2);
        Put32(bytes, tableAt(1), layout.blockOffsets[0] + BlockSize + 1);
        break;
    case Defect::EntryPastDataSpace:
        Put32(bytes, layout.directoryOffset + EntrySizeOffset, layout.dataSize + 1);
        break;
    case Defect::NameRecordPastDataSpace:
        Put32(bytes, layout.directoryOffset + EntryNameRecordOffset,
              layout.dataSize / NameRecordSize + 1);
        break;
    case Defect::CutShort:
        needBlocks(1);
        bytes.resize(layout.blockOffsets[layout.blockOffsets.size() - 2] + 10);
        break;
    case Defect::CorruptDeflateBlock: {
        const auto it = std::find_if(layout.blockForms.begin(), layout.blockForms.end(), IsDeflate);
        if (it == layout.blockForms.end()) {
            throw std::logic_error("the container has no deflate block");
        }
        const std::size_t b = static_cast<std::size_t>(it - layout.blockForms.begin());
        // Marker, method word, then the first deflate byte: block type bits 1-2 = 3.
        bytes[layout.blockOffsets[b] + 3] |= 0x06;
        break;
    }
    }
}
