// make_fuzz_seeds <folder>: writes the first corpus of every fuzz target into
// <folder>/<target>/, made by the format writers: the files of the fixture map (its
// tables, trees, RIDL pairs, name, house-number and sign files, and the map packed in a
// container), damaged variants the writers make (every container defect, files cut
// short), and small files of the other writers. The seeds of the other subsystems' targets
// come from fuzz/seeds/<Subsystem>Seeds.cpp. Each seed is laid out as its target reads its
// input (see the comment at the top of each fuzz/Fuzz*.cpp). Test tooling: it links the
// test writers and is built with the fuzz targets only.

#include "fuzz/FuzzInputs.h"
#include "fuzz/seeds/SeedCorpus.h"
#include "tests/support/framework/SfsSampleData.h"
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/platform/RegistryFileWriter.h"
#include "tools/writers/framework/IniTextWriter.h"
#include "tools/writers/framework/SfsBlockEncoder.h"
#include "tools/writers/framework/SfsContainerWriter.h"
#include "tools/writers/mapdata/AdasRecordWriter.h"
#include "tools/writers/mapdata/FixtureMapDescription.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"
#include "tools/writers/mapdata/HouseNumberFileWriter.h"
#include "tools/writers/routing/ZoneTableWriter.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fuzzseeds {

namespace {

using Defect = SfsContainerWriter::Defect;

std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) {
        out.push_back(c < 0x80 ? static_cast<char>(c) : '_');
    }
    return out;
}

bool EndsWith(const std::wstring& text, const std::wstring& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::wstring BaseName(const std::wstring& path) {
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

} // namespace

// The seeds of the fixture map's own files.
void AddFixtureMapSeeds(Corpus& corpus) {
    FixtureTown town;
    std::string error;
    if (!ParseFixtureTown(kFixtureTownDescription, town, error)) {
        throw std::runtime_error("fixture town: " + error);
    }
    const FixtureMapWriter map(town);
    const FixtureMapWriter::Files files = map.MapFiles();
    std::map<std::wstring, Bytes> byName;
    for (const auto& [path, bytes] : files) {
        byName[BaseName(path)] = bytes;
    }
    auto find = [&byName](const std::wstring& name) -> const Bytes* {
        auto it = byName.find(name);
        return it != byName.end() ? &it->second : nullptr;
    };

    for (const auto& [path, bytes] : files) {
        const std::wstring name = BaseName(path);
        const std::string seed = Narrow(name);
        // Plain readers of one whole file.
        if (name == L"ETypeP.fsr") {
            corpus.Add("FuzzTypeGroupTable", seed, bytes);
        }
        if (EndsWith(name, L".fsr")) {
            corpus.Add("FuzzIndexFile", seed, bytes);
            corpus.Add("FuzzIndexFile", seed + ".cut", Cut(bytes));
        }
        if (EndsWith(name, L".fsx")) {
            corpus.Add("FuzzVarIndexFile", seed, bytes);
            corpus.Add("FuzzVarIndexFile", seed + ".cut", Cut(bytes));
        }
        if (EndsWith(name, L".lvl")) {
            corpus.Add("FuzzLevelFile", seed, bytes);
        }
        if (EndsWith(name, L".txt") || EndsWith(name, L".rte") || EndsWith(name, L".lvl")) {
            corpus.Add("FuzzIni", seed, bytes);
        }
        if (EndsWith(name, L".rid")) {
            // FuzzRidl: an even first byte, the length of the ".rid" part, ".rid", ".dat".
            const Bytes* dat = find(name.substr(0, name.size() - 4) + L".dat");
            if (dat != nullptr && bytes.size() <= 0xFFFF) {
                Bytes head{0};
                PutLe16(head, bytes.size());
                corpus.Add("FuzzRidl", seed, Join({&head, &bytes, dat}));
                const Bytes cutDat = Cut(*dat);
                corpus.Add("FuzzRidl", seed + ".cut", Join({&head, &bytes, &cutDat}));
            }
        }
        if (EndsWith(name, L".tre")) {
            // FuzzPlaceRecord: an empty place record, then the tree.
            const Bytes record(64, 0);
            corpus.Add("FuzzPlaceRecord", seed, Join({&record, &bytes}));
        }
        // FuzzMapDatabase: the table's index, then the table.
        for (std::size_t t = 0; t < std::size(fuzzinputs::kMapDatabaseTables); ++t) {
            if (name == fuzzinputs::kMapDatabaseTables[t]) {
                const Bytes head{static_cast<std::uint8_t>(t)};
                corpus.Add("FuzzMapDatabase", seed, Join({&head, &bytes}));
                const Bytes cut = Cut(bytes);
                corpus.Add("FuzzMapDatabase", seed + ".cut", Join({&head, &cut}));
            }
        }
    }
    // Names files: whatever the writer calls them, they are the ".nam"-like rest; every
    // file the map has is a seed of the name reader too (it must refuse the others).
    for (const auto& [path, bytes] : files) {
        if (!EndsWith(path, L".rid") && !EndsWith(path, L".dat") && !EndsWith(path, L".fsr") &&
            !EndsWith(path, L".fsx") && !EndsWith(path, L".txt") && !EndsWith(path, L".tre") &&
            !EndsWith(path, L".aid") && !EndsWith(path, L".rte") && !EndsWith(path, L".lvl") &&
            !EndsWith(path, L".dcr")) {
            corpus.Add("FuzzNameFile", Narrow(BaseName(path)), bytes);
        }
    }

    // FuzzAreaIndex: N page size - 32, the lengths of both trees, E tree, N tree, map.aid.
    const Bytes* e = find(L"EAreaI.tre");
    const Bytes* n = find(L"NAreaI.tre");
    const Bytes* aid = find(L"map.aid");
    if (e != nullptr && n != nullptr && aid != nullptr && e->size() <= 0xFFFF &&
        n->size() <= 0xFFFF) {
        for (std::size_t pageSize : {std::size_t{32}, std::size_t{64}, std::size_t{256}}) {
            Bytes head{static_cast<std::uint8_t>(pageSize - 32)};
            PutLe16(head, e->size());
            PutLe16(head, n->size());
            corpus.Add("FuzzAreaIndex", "areas." + std::to_string(pageSize),
                       Join({&head, e, n, aid}));
        }
    }

    // FuzzHouseNumberFiles: the lengths of the first two files, the three files.
    const Bytes* hn[3] = {find(L"Hn1Byte.dcr"), find(L"Hn2Byte.dcr"), find(L"Hn3Byte.dcr")};
    if (hn[0] != nullptr && hn[1] != nullptr && hn[0]->size() <= 0xFFFF &&
        hn[1]->size() <= 0xFFFF) {
        const Bytes none;
        const Bytes* third = hn[2] != nullptr ? hn[2] : &none;
        Bytes head;
        PutLe16(head, hn[0]->size());
        PutLe16(head, hn[1]->size());
        corpus.Add("FuzzHouseNumberFiles", "houses", Join({&head, hn[0], hn[1], third}));
        const Bytes cut = Cut(*hn[1]);
        Bytes cutHead;
        PutLe16(cutHead, hn[0]->size());
        PutLe16(cutHead, cut.size());
        corpus.Add("FuzzHouseNumberFiles", "houses.cut", Join({&cutHead, hn[0], &cut}));
    }

    // FuzzSignTables: the length of "Cookie2Sign.txt", it, "Sign2Enum.txt".
    const Bytes* cookies = find(L"Cookie2Sign.txt");
    const Bytes* enums = find(L"Sign2Enum.txt");
    if (cookies != nullptr && enums != nullptr && cookies->size() <= 0xFFFF) {
        Bytes head;
        PutLe16(head, cookies->size());
        corpus.Add("FuzzSignTables", "signs", Join({&head, cookies, enums}));
    }

    // FuzzSfsContainer: a flag byte (0: the bytes as they are, 1: header made right),
    // then the map packed in a container, sound and with every defect the writer makes.
    SfsContainerWriter packed;
    for (const auto& [path, bytes] : files) {
        packed.Add(path, bytes);
    }
    packed.SetForm(SfsContainerWriter::Form::DeflateDynamic);
    const SfsContainerWriter::Image image = packed.Build();
    const Bytes plain{0};
    corpus.Add("FuzzSfsContainer", "map", Join({&plain, &image.bytes}));
    const Defect defects[] = {Defect::WrongMagic,
                              Defect::WrongVersion,
                              Defect::ChangedReservedByte,
                              Defect::ShortHeader,
                              Defect::DirectoryPastFileEnd,
                              Defect::DecreasingBlockOffsets,
                              Defect::EmptyBlock,
                              Defect::OversizedBlock,
                              Defect::EntryPastDataSpace,
                              Defect::NameRecordPastDataSpace,
                              Defect::CutShort,
                              Defect::CorruptDeflateBlock};
    int d = 0;
    for (Defect defect : defects) {
        SfsContainerWriter::Image damaged = image;
        SfsContainerWriter::Damage(damaged, defect);
        corpus.Add("FuzzSfsContainer", "map.defect" + std::to_string(d++),
                   Join({&plain, &damaged.bytes}));
    }
}

// Seeds of the readers the fixture map has no file for, from their own writers.
void AddWriterSeeds(Corpus& corpus) {
    // Container blocks: every form over text, random and run-length sample data.
    const Bytes samples[] = {SfsSampleData::Text(20000, 1), SfsSampleData::Random(4000, 2),
                             SfsSampleData::Runs(30000, 3)};
    int s = 0;
    for (const Bytes& sample : samples) {
        const std::string n = std::to_string(s++);
        corpus.Add("FuzzSfsLzss", "sample" + n, SfsBlockEncoder::Lzss(sample));
        for (auto kind : {SfsBlockEncoder::Deflate::Stored, SfsBlockEncoder::Deflate::Fixed,
                          SfsBlockEncoder::Deflate::Dynamic}) {
            corpus.Add("FuzzSfsZipDecode", "sample" + n + "." + std::to_string(int(kind)),
                       SfsBlockEncoder::ZipPayload(8, SfsBlockEncoder::RawDeflate(sample, kind)));
        }
    }

    // Packed house-number files: records of each number width in each file (the fixture
    // map keeps its house numbers in the index file), all three files and the first two.
    HouseNumberFileWriter houses;
    houses.SetRecord(0, 128, 1, 2, {1, 19, 2, 20});
    houses.SetRecord(0, 300, 3, 3, {1, 9, 0, 0});
    houses.SetRecord(1, 129, 2, 1, {2, 400, 1, 399});
    houses.SetRecord(1, 131, 12, 12, {5, 7, 6, 8});
    houses.SetRecord(2, 130, 1, 1, {1, 70001, 0, 0});
    const Bytes hn[3] = {houses.PackedBytes(0), houses.PackedBytes(1), houses.PackedBytes(2)};
    Bytes head;
    PutLe16(head, hn[0].size());
    PutLe16(head, hn[1].size());
    corpus.Add("FuzzHouseNumberFiles", "three", Join({&head, &hn[0], &hn[1], &hn[2]}));
    corpus.Add("FuzzHouseNumberFiles", "two", Join({&head, &hn[0], &hn[1]}));
    const Bytes cut = Cut(hn[1]);
    Bytes cutHead;
    PutLe16(cutHead, hn[0].size());
    PutLe16(cutHead, cut.size());
    corpus.Add("FuzzHouseNumberFiles", "cut", Join({&cutHead, &hn[0], &cut, &hn[2]}));

    // ADAS records: packed fields, signs, texts and the writer's damaged lengths.
    corpus.Add("FuzzAdasRecord", "packed", AdasRecordWriter(1).Packed(50, 3, 1, 2, -10).Bytes());
    corpus.Add(
        "FuzzAdasRecord", "signs",
        AdasRecordWriter(2).Packed(1, 2, 3, 4, 5).Sign(1, 274, true).Sign(2, 1052, false).Bytes());
    corpus.Add("FuzzAdasRecord", "text",
               AdasRecordWriter(3).Text(1, 2, 3, "Exit 12").Text(2, 0, 1, "Kingsbridge").Bytes());
    corpus.Add("FuzzAdasRecord", "text.length",
               AdasRecordWriter(4).Text(1, 2, 3, "Exit 12").TextBlockLength(0xFFFF).Bytes());
    corpus.Add("FuzzAdasRecord", "signs.length",
               AdasRecordWriter(5).Sign(1, 274, true).SignArrayLength(0xFFFF).Bytes());
    corpus.Add("FuzzAdasRecord", "cut",
               AdasRecordWriter(6).Packed(1, 2, 3, 4).Text(1, 2, 3, "Exit").CutTo(9).Bytes());

    // Zone files: two zones with a corridor, and the writer's damage (no switch header,
    // zone counts that differ, rows cut short).
    for (int damage = 0; damage < 4; ++damage) {
        ZoneTableWriter zones;
        zones.AddZone(GeoRectF{10, 50, 11, 51}, {0, 1, 9});
        zones.AddZone(GeoRectF{12, 50, 13, 51}, GeoRectF{11.5f, 49.5f, 13.5f, 51.5f}, {2, 15});
        zones.AddSwitch(0, 1, "0,1");
        zones.SetPairValue(0, 1, 7);
        zones.switchHeader = damage == 1 ? "S" : "S:";
        zones.rowsZoneCount = damage == 2 ? 3 : -1;
        const std::string zdf = zones.ZoneDefinitionText();
        Bytes ars = zones.ZoneRowsBytes();
        if (damage == 3) {
            ars = Cut(ars);
        }
        Bytes seed;
        PutLe16(seed, zdf.size());
        seed.insert(seed.end(), zdf.begin(), zdf.end());
        seed.insert(seed.end(), ars.begin(), ars.end());
        corpus.Add("FuzzZoneTables", "zones" + std::to_string(damage), seed);
    }

    // Settings texts of both families and the registry file.
    IniTextWriter ini;
    ini.Set(L"Map", L"Zoom", 8).Set(L"Map", L"Name", L"Bramwick").Set(L"Route", L"Fast", 1);
    corpus.Add("FuzzIni", "settings", ini.Text());
    RegistryFileWriter registry;
    registry.Key(L"HKEY_LOCAL_MACHINE\\Software\\Ruvato")
        .String(L"MapFolder", L"\\Storage Card\\Maps")
        .Dword(L"Volume", 7)
        .Binary(L"Key", {1, 2, 3, 0xFF})
        .Multi(L"Recent", {L"Bramwick", L"Eastfield"});
    corpus.Add("FuzzRegistryFile", "registry", registry.Text());
}

} // namespace fuzzseeds

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds <corpus folder>\n");
        return 2;
    }
    try {
        fuzzseeds::Corpus corpus(argv[1]);
        fuzzseeds::AddFixtureMapSeeds(corpus);
        fuzzseeds::AddWriterSeeds(corpus);
        fuzzseeds::AddHouseNumberPlacementSeeds(corpus);
        fuzzseeds::AddBitmapSeeds(corpus);
        fuzzseeds::AddPackedDibSeeds(corpus);
        fuzzseeds::AddStyleSeeds(corpus);
        fuzzseeds::AddOverlaySeeds(corpus);
        fuzzseeds::AddOverlayMapSeeds(corpus);
        fuzzseeds::AddBackgroundLayerSeeds(corpus);
        fuzzseeds::AddPositioningSeeds(corpus);
        fuzzseeds::AddReceiverTypeSeeds(corpus);
        fuzzseeds::AddTrafficSeeds(corpus);
        fuzzseeds::AddRoutingSeeds(corpus);
        fuzzseeds::AddStreetFileSeeds(corpus);
        fuzzseeds::AddPreferenceSeeds(corpus);
        fuzzseeds::AddTimeZoneSeeds(corpus);
        fuzzseeds::AddStoredTargetSeeds(corpus);
        fuzzseeds::AddMapTableSeeds(corpus);
        fuzzseeds::AddServerConfigurationSeeds(corpus);
        for (const auto& [target, count] : corpus.Counts()) {
            std::printf("seeds: %s %d\n", target.c_str(), count);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_fuzz_seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
