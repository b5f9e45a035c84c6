#pragma once
// The TMC location and event database of one TMC data folder:
//
//   <folder>\tmcstatic.SFS         a container with two tables as UTF-8 text:
//       locations.txt   code, name, road text, road class, plate kind, negative and
//                       positive neighbour, map elements
//       events.txt      code, update class, directions, cancels, sign names
//   <folder>\events_<language>.txt the event texts of one language: code, text; and the
//                       phrases "diversion" and "unknown"
//
// One record per line, fields separated by tabs, "#" starts a comment line. Map elements
// are "id:direction" words separated by blanks ("-" for none): the map objects from a
// location to its positive neighbour, with the direction code (1 along the object's points,
// 3 against them, 2 both ways) that driving in the positive direction takes. Sign names
// are comma separated ("-" for none) and must be bare file names. A neighbour code of 0
// means none. An event text may hold "%Q", which becomes the message's quantifier; a part
// in brackets around it is left out when the message has none.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace TMCTables {
constexpr const wchar_t* kStaticContainer = L"tmcstatic.SFS";
constexpr const wchar_t* kLocationsFile = L"locations.txt";
constexpr const wchar_t* kEventsFile = L"events.txt";
// "events_" + language + ".txt".
std::wstring EventTextFileName(const std::wstring& language);
// A language name is 1 to 8 letters or digits: it becomes part of a file name.
bool IsLanguageName(const std::wstring& language);
// A name from the tables or the radio that is used as a file name: not empty, at most 64
// characters, no folder separators, drive colons, ".." or control characters.
bool IsBareFileName(const std::wstring& name);
constexpr std::uint32_t kElementIdMask = 0x0FFFFFFF;
constexpr int kElementDirectionShift = 30;
} // namespace TMCTables

struct TMCLocation {
    std::uint16_t code = 0;
    std::wstring name;
    std::wstring roadText; // the road designation on the plate, e.g. "A1"
    int roadClass = 17;    // the sign colour code of the plate
    int plateKind = 2;     // 0 or 1: the colour pair; 2: no plate
    std::uint16_t negative = 0;
    std::uint16_t positive = 0;
    std::vector<std::uint32_t> elements; // direction code << 30 | map object id
};

struct TMCEvent {
    std::uint16_t code = 0;
    int updateClass = 0;
    bool bothDirections = false;
    bool cancels = false; // clears the stored message of its update class at the location
    std::set<std::wstring> signs;
};

class TMCDatabase {
public:
    TMCDatabase();
    ~TMCDatabase();
    TMCDatabase(const TMCDatabase&) = delete;
    TMCDatabase& operator=(const TMCDatabase&) = delete;

    // Reads both tables of the folder's container and the language's event texts. False,
    // with the error record set, when a file is missing or a line is malformed; the
    // database is then empty.
    bool Open(const std::wstring& folder, const std::wstring& language);
    // The same from the bytes of the three files (a folder of tables already read).
    bool Load(const std::string& locations, const std::string& events, const std::string& texts,
              const std::wstring& language);
    // Reads another language's texts; the old ones stay when that fails.
    bool SetLanguage(const std::wstring& language);
    bool IsOpen() const { return open_; }
    const std::wstring& Language() const { return language_; }

    const TMCLocation* FindLocation(std::uint16_t code) const;
    const TMCEvent* FindEvent(std::uint16_t code) const;
    // The event's text in the current language; the "unknown" phrase with "%E" replaced by
    // the code when the table has none.
    std::wstring EventText(std::uint16_t code) const;
    // A phrase of the current language; empty when it has none.
    std::wstring Phrase(const std::wstring& key) const;

    // Parsers of the three tables, on the bytes of a file; false with the error record set
    // (the number is the line) when a line does not parse.
    static bool ParseLocations(const std::string& text, std::map<std::uint16_t, TMCLocation>& out);
    static bool ParseEvents(const std::string& text, std::map<std::uint16_t, TMCEvent>& out);
    static bool ParseEventTexts(const std::string& text, std::map<std::uint16_t, std::wstring>& out,
                                std::map<std::wstring, std::wstring>& phrases);

private:
    void Clear();

    bool open_ = false;
    std::wstring folder_;
    std::wstring language_;
    std::map<std::uint16_t, TMCLocation> locations_;
    std::map<std::uint16_t, TMCEvent> events_;
    std::map<std::uint16_t, std::wstring> texts_;
    std::map<std::wstring, std::wstring> phrases_;
};
