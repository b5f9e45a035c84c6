#include "tools/writers/traffic/TmcTablesWriter.h"

#include "tools/writers/DeviceFiles.h"
#include "tools/writers/framework/SfsContainerWriter.h"
#include "traffic/TMCDatabase.h"

#include "platform/crt/Utf8.h"

namespace {

std::string Utf8(const std::wstring& text) {
    return platform::WideToUtf8(text);
}

std::wstring InFolder(const std::wstring& folder, const std::wstring& name) {
    return folder.empty() || folder.back() == L'\\' ? folder + name : folder + L"\\" + name;
}

} // namespace

TmcTablesWriter& TmcTablesWriter::AddLocation(Location location) {
    locations_.push_back(std::move(location));
    return *this;
}

TmcTablesWriter& TmcTablesWriter::AddEvent(Event event) {
    events_.push_back(std::move(event));
    return *this;
}

TmcTablesWriter& TmcTablesWriter::AddEventText(const std::wstring& language, std::uint16_t code,
                                               const std::wstring& text) {
    texts_[language].emplace_back(std::to_wstring(code), text);
    return *this;
}

TmcTablesWriter& TmcTablesWriter::AddPhrase(const std::wstring& language, const std::wstring& key,
                                            const std::wstring& text) {
    texts_[language].emplace_back(key, text);
    return *this;
}

TmcTablesWriter& TmcTablesWriter::AddRawLocationLine(const std::string& line) {
    rawLocations_.push_back(line);
    return *this;
}

TmcTablesWriter& TmcTablesWriter::AddRawEventLine(const std::string& line) {
    rawEvents_.push_back(line);
    return *this;
}

std::string TmcTablesWriter::LocationsText() const {
    std::string text = "# code\tname\troad\tclass\tkind\tnegative\tpositive\telements\n";
    for (const Location& l : locations_) {
        std::string elements;
        for (const auto& [id, direction] : l.elements) {
            elements += (elements.empty() ? "" : " ") + std::to_string(id) + ":" +
                        std::to_string(direction);
        }
        text += std::to_string(l.code) + "\t" + Utf8(l.name) + "\t" + Utf8(l.roadText) + "\t" +
                std::to_string(l.roadClass) + "\t" + std::to_string(l.plateKind) + "\t" +
                std::to_string(l.negative) + "\t" + std::to_string(l.positive) + "\t" +
                (elements.empty() ? "-" : elements) + "\n";
    }
    for (const std::string& line : rawLocations_) {
        text += line + "\n";
    }
    return text;
}

std::string TmcTablesWriter::EventsText() const {
    std::string text = "# code\tupdate class\tdirections\tcancels\tsigns\n";
    for (const Event& e : events_) {
        std::string signs;
        for (const std::wstring& sign : e.signs) {
            signs += (signs.empty() ? "" : ",") + Utf8(sign);
        }
        text += std::to_string(e.code) + "\t" + std::to_string(e.updateClass) + "\t" +
                (e.bothDirections ? "2" : "1") + "\t" + (e.cancels ? "1" : "0") + "\t" +
                (signs.empty() ? "-" : signs) + "\n";
    }
    for (const std::string& line : rawEvents_) {
        text += line + "\n";
    }
    return text;
}

std::string TmcTablesWriter::EventTextsText(const std::wstring& language) const {
    std::string text = "# code or phrase\ttext\n";
    const auto found = texts_.find(language);
    if (found != texts_.end()) {
        for (const auto& [key, value] : found->second) {
            text += Utf8(key) + "\t" + Utf8(value) + "\n";
        }
    }
    return text;
}

std::vector<std::uint8_t> TmcTablesWriter::StaticContainer() const {
    const std::string locations = LocationsText();
    const std::string events = EventsText();
    SfsContainerWriter container;
    container.Add(TMCTables::kLocationsFile,
                  std::vector<std::uint8_t>(locations.begin(), locations.end()));
    container.Add(TMCTables::kEventsFile, std::vector<std::uint8_t>(events.begin(), events.end()));
    return container.Build().bytes;
}

void TmcTablesWriter::WriteFolder(const DeviceFiles& root, const std::wstring& folder) const {
    root.WriteHostFile(InFolder(folder, TMCTables::kStaticContainer), StaticContainer());
    for (const auto& [language, lines] : texts_) {
        root.WriteHostFile(InFolder(folder, TMCTables::EventTextFileName(language)),
                           EventTextsText(language));
    }
}
