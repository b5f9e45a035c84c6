// Reads the bytes as one "ADAS.fsx" record through every operation of its view.
#include "mapdata/database/AdasRecord.h"

#include <cstdint>
#include <list>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    AdasRecord record(std::vector<std::uint8_t>(data, data + size),
                      {{1, 2, 1}, {300, 4, 0}, {0x7FFF, 5, 1}});
    record.GetValueA();
    record.GetValueE();
    std::list<AdasRecordSign> signs;
    record.GetRecordSigns(signs);
    std::list<AdasSignItem> items;
    record.GetSignItems(items);
    AdasTextIteratorPtr texts;
    record.GetTextItems(texts);
    for (; !texts.IsEmpty() && texts->IsValid(); texts->Next()) {
        AdasTextItem item;
        texts->Current(item);
    }
    return 0;
}
