// RDS groups from the radio: every 8 bytes are one group for the decoder and its joining of
// multi-group messages, and the same bytes as text lines of a replay go through the line
// reader and a message store without a database.
#include "traffic/RdsGroupDecoder.h"
#include "traffic/TMCMessageStore.h"

#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RdsGroupDecoder decoder;
    std::int64_t now = 0;
    for (size_t offset = 0; offset + 8 <= size; offset += 8) {
        RdsGroup group;
        for (int i = 0; i < 4; ++i) {
            group.blocks[i] =
                static_cast<std::uint16_t>(data[offset + 2 * i] << 8 | data[offset + 2 * i + 1]);
        }
        AlertCMessage message;
        // The first byte of each group also steps the clock, so that repetitions and new
        // receptions both occur.
        now += data[offset] & 3;
        decoder.Decode(group, message, now);
    }
    TMCMessageStore store;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
        const size_t end = text.find('\n');
        store.ReceiveLine(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    store.GetMessages();
    return 0;
}
