// Opens an index file made of the input bytes and runs its searches and iterators. The
// input overwrites the start of a small valid file (header, three pages, page keys), so
// short inputs already reach the pages; an odd first byte keeps the magic and version.
#include "mapdata/index/FieldTypes.h"
#include "mapdata/index/IndexFile.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/mapdata/IndexFileWriter.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempDeviceRoot root;
    static const std::vector<std::uint8_t> valid = [] {
        IndexFileWriter w({kFieldString16, kFieldUInt32, kFieldInt16}, 2);
        w.SetPageSize(600);
        w.SetScrambled(true);
        for (int i = 0; i < 70; ++i)
            w.AddRecord({std::string(1, char('A' + i % 26)) + "ERG", i, -i});
        w.SortByKey();
        return w.Bytes();
    }();
    std::vector<std::uint8_t> bytes = valid;
    if (size > bytes.size())
        bytes.resize(size);
    std::copy(data, data + size, bytes.begin());
    if (size > 0 && (data[0] & 1) != 0)
        std::copy(valid.begin() + 2, valid.begin() + 10, bytes.begin() + 2);
    root.WriteHostFile(L"\\Fuzz.fsr", bytes);
    IndexFile file;
    if (!file.Open(L"\\Fuzz.fsr"))
        return 0;
    std::vector<std::uint8_t> key(data, data + std::min<std::size_t>(size, 24));
    auto length = static_cast<std::uint32_t>(key.size());
    for (bool collated : {true, false}) {
        for (KeyIterator it = file.Find(key.data(), length, collated); it.IsValid(); it.Next()) {
        }
        file.FindInterval(key.data(), length, collated);
        file.FindInRange(key.data(), length, collated, 1, file.RecordCount());
    }
    file.FindNameInRange(key.data(), length, 0, file.RecordCount());
    for (RecordIterator it = file.IteratorAt(0); it.IsValid(); it.Next()) {
    }
    return 0;
}
