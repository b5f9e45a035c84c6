// The three tables of a TMC data folder (locations, events, one language's texts), and
// messages in both directions with the longest extent formatted against what they gave.
#include "traffic/DecodedTMCMessage.h"
#include "traffic/TMCDatabase.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::uint16_t, TMCLocation> locations;
    TMCDatabase::ParseLocations(text, locations);
    std::map<std::uint16_t, TMCEvent> events;
    TMCDatabase::ParseEvents(text, events);
    // A table with a bad line loads nothing; a good one is walked with the longest extents.
    TMCDatabase database;
    database.Load(text, "", "", L"xx");
    for (const auto& [code, location] : locations) {
        for (const bool negative : {false, true}) {
            AlertCMessage message;
            message.location = code;
            message.event = events.empty() ? 1 : events.begin()->first;
            message.extent = 31;
            message.negativeDirection = negative;
            message.quantifier = 5;
            DecodedTMCMessage decoded(1, message);
            decoded.Format(database);
        }
    }
    std::map<std::uint16_t, std::wstring> texts;
    std::map<std::wstring, std::wstring> phrases;
    TMCDatabase::ParseEventTexts(text, texts, phrases);
    return 0;
}
