#pragma once
// Writes a TMC data folder as the TMC database reads it (traffic/TMCDatabase.h):
// "tmcstatic.SFS" with the location and event tables, and one event text file per
// language. Tests and tools describe the locations and events in records and write them:
//
//   TmcTablesWriter tables;
//   tables.AddLocation({1001, L"Bramwick", L"B7", 4, 0, 0, 1002, {{mainStreetId, 1}}});
//   tables.AddEvent({101, 1, false, false, {L"jam.bmp"}});
//   tables.AddEventText(L"en", 101, L"queuing traffic");
//   tables.WriteFolder(root, L"\\Nav\\tmc");

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class DeviceFiles;

class TmcTablesWriter {
public:
    struct Location {
        std::uint16_t code = 0;
        std::wstring name;
        std::wstring roadText;
        int roadClass = 17;
        int plateKind = 2;
        std::uint16_t negative = 0;
        std::uint16_t positive = 0;
        // Map objects towards the positive neighbour: id and the direction code (1, 2, 3)
        // of driving in the positive direction.
        std::vector<std::pair<std::uint32_t, int>> elements;
    };
    struct Event {
        std::uint16_t code = 0;
        int updateClass = 0;
        bool bothDirections = false;
        bool cancels = false;
        std::vector<std::wstring> signs;
    };

    TmcTablesWriter& AddLocation(Location location);
    TmcTablesWriter& AddEvent(Event event);
    TmcTablesWriter& AddEventText(const std::wstring& language, std::uint16_t code,
                                  const std::wstring& text);
    TmcTablesWriter& AddPhrase(const std::wstring& language, const std::wstring& key,
                               const std::wstring& text);
    // A raw line appended to a table as it is, to write malformed tables.
    TmcTablesWriter& AddRawLocationLine(const std::string& line);
    TmcTablesWriter& AddRawEventLine(const std::string& line);

    // The UTF-8 text of the tables.
    std::string LocationsText() const;
    std::string EventsText() const;
    std::string EventTextsText(const std::wstring& language) const;
    // The container "tmcstatic.SFS".
    std::vector<std::uint8_t> StaticContainer() const;

    // Writes the container and every language's text file into the folder.
    void WriteFolder(const DeviceFiles& root, const std::wstring& folder) const;

private:
    std::vector<Location> locations_;
    std::vector<Event> events_;
    std::vector<std::string> rawLocations_;
    std::vector<std::string> rawEvents_;
    // language -> lines
    std::map<std::wstring, std::vector<std::pair<std::wstring, std::wstring>>> texts_;
};
