#include "tools/writers/mapdata/FixtureMapDescription.h"

#include "platform/crt/Utf8.h"
#include "platform/crt/WideText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace {

struct Token {
    std::string text;
    bool quoted = false;
};

// A quoted name in the map's code page.
std::string ToCodePage(const std::string& utf8) {
    const std::wstring wide = platform::Utf8ToWide(utf8);
    std::string out(wide.size() + 1, '\0');
    const size_t n = WideToAnsi(out.data(), wide.c_str(), out.size());
    out.resize(n);
    return out;
}

bool Tokenize(const std::string& line, std::vector<Token>& tokens, std::string& error) {
    for (std::size_t i = 0; i < line.size();) {
        const char c = line[i];
        if (c == '#') {
            break;
        }
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            ++i;
        } else if (c == '"') {
            const std::size_t end = line.find('"', i + 1);
            if (end == std::string::npos) {
                error = "unterminated quote";
                return false;
            }
            tokens.push_back({ToCodePage(line.substr(i + 1, end - i - 1)), true});
            i = end + 1;
        } else if (c == ':' || c == ',') {
            tokens.push_back({std::string(1, c), false});
            ++i;
        } else {
            std::size_t end = i;
            while (end < line.size() && std::isspace(static_cast<unsigned char>(line[end])) == 0 &&
                   line[end] != ',' && line[end] != ':' && line[end] != '"' && line[end] != '#') {
                ++end;
            }
            tokens.push_back({line.substr(i, end - i), false});
            i = end;
        }
    }
    return true;
}

class Statement {
public:
    Statement(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    bool AtEnd() const { return at_ >= tokens_.size(); }
    const Token* Peek() const { return AtEnd() ? nullptr : &tokens_[at_]; }
    bool PeekIs(const char* word) const {
        return !AtEnd() && !tokens_[at_].quoted && tokens_[at_].text == word;
    }

    bool Word(std::string& out) {
        if (AtEnd() || tokens_[at_].quoted) {
            return Fail("a word");
        }
        out = tokens_[at_++].text;
        return true;
    }
    bool Quoted(std::string& out) {
        if (AtEnd() || !tokens_[at_].quoted) {
            return Fail("a quoted name");
        }
        out = tokens_[at_++].text;
        return true;
    }
    // A quoted name that is a plain file name: written into the output folder, it must
    // name a file there, never a path out of it.
    bool FileName(std::string& out) {
        if (AtEnd() || !tokens_[at_].quoted) {
            return Fail("a quoted file name");
        }
        const std::string& t = tokens_[at_].text;
        const bool plain =
            !t.empty() && t != "." && t != ".." && std::none_of(t.begin(), t.end(), [](char c) {
                return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
            });
        if (!plain) {
            return Fail("a plain file name");
        }
        out = tokens_[at_++].text;
        return true;
    }
    // A longitude and a latitude in degrees, within the earth's range.
    bool Position(double& lon, double& lat) {
        if (!Number(lon)) {
            return false;
        }
        if (!(lon >= -180 && lon <= 180)) {
            --at_;
            return Fail("a longitude from -180 to 180");
        }
        if (!Number(lat)) {
            return false;
        }
        if (!(lat >= -90 && lat <= 90)) {
            --at_;
            return Fail("a latitude from -90 to 90");
        }
        return true;
    }
    bool Number(double& out) {
        if (AtEnd() || tokens_[at_].quoted) {
            return Fail("a number");
        }
        const std::string& t = tokens_[at_].text;
        char* end = nullptr;
        out = std::strtod(t.c_str(), &end);
        if (t.empty() || *end != '\0') {
            return Fail("a number");
        }
        ++at_;
        return true;
    }
    bool Integer(long long& out) {
        if (AtEnd() || tokens_[at_].quoted) {
            return Fail("an integer");
        }
        const std::string& t = tokens_[at_].text;
        char* end = nullptr;
        out = std::strtoll(t.c_str(), &end, 0);
        if (t.empty() || *end != '\0') {
            return Fail("an integer");
        }
        ++at_;
        return true;
    }
    bool Integer(int& out, long long low, long long high) {
        long long v = 0;
        if (!Integer(v)) {
            return false;
        }
        if (v < low || v > high) {
            return Fail("a value in range");
        }
        out = static_cast<int>(v);
        return true;
    }
    bool Expect(const char* punctuation) {
        if (!PeekIs(punctuation)) {
            return Fail(punctuation);
        }
        ++at_;
        return true;
    }
    void Skip() { ++at_; }

    bool Fail(const std::string& wanted) {
        if (error_.empty()) {
            error_ = "expected " + wanted +
                     (AtEnd() ? std::string(" at the end") : " before '" + tokens_[at_].text + "'");
        }
        return false;
    }
    const std::string& Error() const { return error_; }

private:
    std::vector<Token> tokens_;
    std::size_t at_ = 0;
    std::string error_;
};

bool ParseBox(Statement& s, double box[4]) {
    if (!s.Position(box[0], box[1]) || !s.Position(box[2], box[3])) {
        return false;
    }
    if (box[0] > box[2] || box[1] > box[3]) {
        return s.Fail("a box west south east north");
    }
    return true;
}

bool ParseArea(Statement& s, const std::string& keyword, FixtureTown& town, int line) {
    FixtureArea area;
    area.line = line;
    using K = FixtureArea::Kind;
    area.kind = keyword == "country"    ? K::Country
                : keyword == "state"    ? K::State
                : keyword == "city"     ? K::City
                : keyword == "district" ? K::District
                                        : K::Postal;
    if (!s.Quoted(area.name)) {
        return false;
    }
    bool hasBox = false;
    while (!s.AtEnd()) {
        std::string option;
        if (!s.Word(option)) {
            return false;
        }
        if (option == "code") {
            if (!s.Integer(area.code, 1, 65535)) {
                return false;
            }
        } else if (option == "in") {
            if (!s.Quoted(area.parent)) {
                return false;
            }
            if (town.FindArea(area.parent) == nullptr) {
                return s.Fail("an area defined above, not \"" + area.parent + "\"");
            }
        } else if (option == "box") {
            if (!ParseBox(s, area.box)) {
                return false;
            }
            hasBox = true;
        } else if (option == "name" && (area.kind == K::Country || area.kind == K::State)) {
            int language = 0;
            std::string text;
            if (!s.Integer(language, 0, 32767) || !s.Quoted(text)) {
                return false;
            }
            area.names.emplace_back(language, text);
        } else if (option == "part" && area.kind == K::Postal) {
            std::vector<double> part(4);
            if (!ParseBox(s, part.data())) {
                return false;
            }
            area.parts.push_back(part);
        } else {
            return s.Fail("code, in, box, name or part");
        }
    }
    if (!hasBox) {
        return s.Fail("box");
    }
    if ((area.kind == K::Country || area.kind == K::State) && area.code == 0) {
        return s.Fail("code");
    }
    if (town.FindArea(area.name) != nullptr) {
        return s.Fail("a new area name");
    }
    town.areas.push_back(area);
    return true;
}

bool ParseList(Statement& s, std::vector<long long>& values) {
    do {
        long long v = 0;
        if (!s.Integer(v)) {
            return false;
        }
        values.push_back(v);
        if (!s.PeekIs(",")) {
            break;
        }
        s.Skip();
    } while (true);
    return true;
}

bool ParseRange(Statement& s, std::uint32_t range[2]) {
    std::string text;
    if (!s.Word(text)) {
        return false;
    }
    const std::size_t dash = text.find('-');
    char* end = nullptr;
    const unsigned long from = std::strtoul(text.c_str(), &end, 10);
    if (dash == std::string::npos || end != text.c_str() + dash) {
        return s.Fail("a house range from-to");
    }
    const unsigned long to = std::strtoul(text.c_str() + dash + 1, &end, 10);
    if (*end != '\0' || from == 0 || to < from) {
        return s.Fail("a house range from-to");
    }
    range[0] = static_cast<std::uint32_t>(from);
    range[1] = static_cast<std::uint32_t>(to);
    return true;
}

bool ParseObject(Statement& s, const std::string& keyword, FixtureTown& town, int line) {
    FixtureObject o;
    o.line = line;
    using K = FixtureObject::Kind;
    o.kind = keyword == "road"   ? K::Road
             : keyword == "area" ? K::Area
             : keyword == "poi"  ? K::Poi
                                 : K::Line;
    if (s.Peek() != nullptr && s.Peek()->quoted) {
        s.Quoted(o.name);
    }
    bool hasType = false;
    while (!s.AtEnd() && !s.PeekIs(":")) {
        std::string option;
        if (!s.Word(option)) {
            return false;
        }
        if (option == "type") {
            int type = 0;
            if (!s.Integer(type, 0, 65535)) {
                return false;
            }
            o.type = static_cast<std::uint16_t>(type);
            hasType = true;
        } else if (option == "levels") {
            std::vector<long long> levels;
            if (!ParseList(s, levels)) {
                return false;
            }
            o.levels.assign(levels.begin(), levels.end());
        } else if (option == "in") {
            if (!s.Quoted(o.area)) {
                return false;
            }
            if (town.FindArea(o.area) == nullptr) {
                return s.Fail("an area defined above, not \"" + o.area + "\"");
            }
        } else if (option == "postal") {
            if (!s.Quoted(o.postal)) {
                return false;
            }
        } else if (option == "houses") {
            if (!ParseRange(s, o.houses[0]) || !ParseRange(s, o.houses[1])) {
                return false;
            }
            o.hasHouses = true;
        } else if (option == "numbers") {
            do {
                std::string item;
                if (!s.Word(item)) {
                    return false;
                }
                char* end = nullptr;
                const unsigned long value = std::strtoul(item.c_str(), &end, 10);
                const std::size_t digits = static_cast<std::size_t>(end - item.c_str());
                const bool letter = digits + 1 == item.size() &&
                                    std::isalpha(static_cast<unsigned char>(item[digits])) != 0;
                if (value == 0 || digits == 0 || (digits != item.size() && !letter)) {
                    return s.Fail("house numbers such as 10,2,2a");
                }
                o.listedHouses.emplace_back(static_cast<std::uint32_t>(value),
                                            letter ? item[digits] : '\0');
                if (!s.PeekIs(",")) {
                    break;
                }
                s.Skip();
            } while (true);
        } else if (option == "description") {
            if (!s.Quoted(o.description)) {
                return false;
            }
        } else if (option == "namevalue") {
            if (!s.Integer(o.nameValue, 0, 255)) {
                return false;
            }
        } else if (option == "alias") {
            int language = 0;
            std::string text;
            if (!s.Integer(language, 0, 255) || !s.Quoted(text)) {
                return false;
            }
            o.aliases.emplace_back(language, text);
        } else if (option == "adas") {
            for (int i = 0; i < 5 && s.Peek() != nullptr && !s.Peek()->quoted && !s.PeekIs(":") &&
                            std::isalpha(static_cast<unsigned char>(s.Peek()->text[0])) == 0;
                 ++i) {
                int v = 0;
                if (!s.Integer(v, -100, 1023)) {
                    return false;
                }
                o.adas.push_back(v);
            }
            if (o.adas.size() < 4) {
                return s.Fail("adas A B C D [E]");
            }
        } else if (option == "signs") {
            std::vector<long long> signs;
            if (!ParseList(s, signs)) {
                return false;
            }
            o.signs.assign(signs.begin(), signs.end());
        } else if (option == "signpost") {
            FixtureSignpost signpost;
            long long id = 0;
            long long flags = 0;
            if (!s.Integer(id) || !s.Integer(flags) || !s.Quoted(signpost.textA) ||
                !s.Quoted(signpost.textB) || !s.Quoted(signpost.textC)) {
                return false;
            }
            signpost.id = static_cast<std::uint32_t>(id);
            signpost.flags = static_cast<std::uint32_t>(flags);
            o.signposts.push_back(signpost);
        } else if (option == "entry") {
            double lon = 0;
            double lat = 0;
            if (!s.Position(lon, lat)) {
                return false;
            }
            o.entryPoints.emplace_back(lon, lat);
        } else if (option == "letter") {
            std::string letter;
            if (!s.Word(letter) || letter.size() != 1) {
                return s.Fail("one type letter");
            }
            o.letter = letter[0];
        } else if (option == "attr") {
            long long v = 0;
            if (!s.Integer(v)) {
                return false;
            }
            o.attributes = static_cast<std::uint32_t>(v);
        } else {
            return s.Fail("an object option");
        }
    }
    if (!hasType) {
        return s.Fail("type");
    }
    if (!s.Expect(":")) {
        return false;
    }
    while (!s.AtEnd()) {
        double lon = 0;
        double lat = 0;
        if (!s.Position(lon, lat)) {
            return false;
        }
        o.points.emplace_back(lon, lat);
        if (!s.AtEnd() && !s.Expect(",")) {
            return false;
        }
    }
    if (o.points.empty() || (o.kind == K::Poi && o.points.size() != 1)) {
        return s.Fail(o.kind == K::Poi ? "one point" : "points");
    }
    if (o.points.size() > 16383) {
        return s.Fail("at most 16383 points");
    }
    town.objects.push_back(std::move(o));
    return true;
}

bool ParseLevel(Statement& s, FixtureTown& town) {
    FixtureLevel level;
    if (!s.Integer(level.number, 0, 99)) {
        return false;
    }
    while (!s.AtEnd()) {
        std::string option;
        if (!s.Word(option)) {
            return false;
        }
        if (option == "resolution") {
            if (!s.Integer(level.resolution, 0, 1000000)) {
                return false;
            }
        } else if (option == "day") {
            if (!s.FileName(level.dayStyle)) {
                return false;
            }
        } else if (option == "night") {
            if (!s.FileName(level.nightStyle)) {
                return false;
            }
        } else if (option == "ridcache") {
            if (!s.Integer(level.ridCache, 0, 100000)) {
                return false;
            }
        } else if (option == "datcache") {
            if (!s.Integer(level.datCache, 0, 100000)) {
                return false;
            }
        } else {
            return s.Fail("resolution, day, night, ridcache or datcache");
        }
    }
    for (const FixtureLevel& l : town.levels) {
        if (l.number == level.number) {
            return s.Fail("a new level number");
        }
    }
    town.levels.push_back(level);
    return true;
}

bool ParseStatement(Statement& s, FixtureTown& town, int line) {
    std::string keyword;
    if (!s.Word(keyword)) {
        return false;
    }
    if (keyword == "map" || keyword == "mapid" || keyword == "produced" || keyword == "version") {
        // "map" may carry the other header values on the same line.
        std::string value;
        std::string key = keyword;
        while (true) {
            if (!s.Quoted(value)) {
                return false;
            }
            (key == "map"        ? town.name
             : key == "mapid"    ? town.mapId
             : key == "produced" ? town.produced
                                 : town.version) = value;
            if (s.AtEnd()) {
                return true;
            }
            if (!s.Word(key) || (key != "mapid" && key != "produced" && key != "version")) {
                return s.Fail("mapid, produced or version");
            }
        }
    }
    if (keyword == "signmode") {
        int mode = 0;
        if (!s.Integer(mode, 0, 255)) {
            return false;
        }
        town.signMode = static_cast<std::uint32_t>(mode);
    } else if (keyword == "formatversion") {
        if (!s.Integer(town.formatVersion, 0, 255)) {
            return false;
        }
    } else if (keyword == "signpostsegments") {
        if (!s.Integer(town.signpostSegments, 0, 255)) {
            return false;
        }
    } else if (keyword == "routing") {
        if (!s.Expect("pagesize") || !s.Integer(town.routingPageSize, 64, 65536)) {
            return false;
        }
    } else if (keyword == "level") {
        return ParseLevel(s, town);
    } else if (keyword == "country" || keyword == "state" || keyword == "city" ||
               keyword == "district" || keyword == "postal") {
        return ParseArea(s, keyword, town, line);
    } else if (keyword == "sign") {
        FixtureSign sign;
        int number = 0;
        int enumeration = 0;
        if (!s.Integer(number, 0, 32767) || !s.Expect("enum") ||
            !s.Integer(enumeration, 0, 65535)) {
            return false;
        }
        sign.number = static_cast<std::uint32_t>(number);
        sign.enumeration = static_cast<std::uint16_t>(enumeration);
        if (s.PeekIs("flag")) {
            s.Skip();
            int flag = 0;
            if (!s.Integer(flag, 0, 1)) {
                return false;
            }
            sign.flag = static_cast<std::uint16_t>(flag);
        }
        town.signs.push_back(sign);
    } else if (keyword == "typename") {
        int code = 0;
        std::string name;
        if (!s.Integer(code, 0, 65535) || !s.Quoted(name)) {
            return false;
        }
        town.typeNames.emplace_back(static_cast<std::uint16_t>(code), name);
    } else if (keyword == "road" || keyword == "area" || keyword == "poi" || keyword == "line") {
        return ParseObject(s, keyword, town, line);
    } else {
        return s.Fail("a statement");
    }
    return s.AtEnd() || s.Fail("the end of the line");
}

} // namespace

std::int32_t FixtureArea::KindNumber() const {
    switch (kind) {
    case Kind::Country:
        return 10;
    case Kind::State:
        return 8;
    case Kind::City:
        return 3;
    case Kind::District:
        return 2;
    case Kind::Postal:
        return 1;
    }
    return 3;
}

bool FixtureArea::Contains(double lon, double lat) const {
    return lon >= box[0] && lon <= box[2] && lat >= box[1] && lat <= box[3];
}

char FixtureObject::TypeLetter() const {
    if (letter != 0) {
        return letter;
    }
    switch (kind) {
    case Kind::Poi:
        return 't';
    case Kind::Area:
        return 'y';
    default:
        return 'l';
    }
}

const FixtureArea* FixtureTown::FindArea(const std::string& areaName) const {
    for (const FixtureArea& a : areas) {
        if (a.name == areaName) {
            return &a;
        }
    }
    return nullptr;
}

const FixtureObject* FixtureTown::FindObject(const std::string& objectName) const {
    for (const FixtureObject& o : objects) {
        if (o.name == objectName) {
            return &o;
        }
    }
    return nullptr;
}

bool ParseFixtureTown(const std::string& text, FixtureTown& town, std::string& error) {
    town = FixtureTown();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::vector<Token> tokens;
        std::string what;
        if (!Tokenize(line, tokens, what)) {
            error = "line " + std::to_string(number) + ": " + what;
            return false;
        }
        if (tokens.empty()) {
            continue;
        }
        Statement s(std::move(tokens));
        if (!ParseStatement(s, town, number)) {
            error = "line " + std::to_string(number) + ": " + s.Error();
            return false;
        }
    }
    if (town.levels.empty()) {
        town.levels.push_back(FixtureLevel());
    }
    std::sort(town.levels.begin(), town.levels.end(),
              [](const FixtureLevel& a, const FixtureLevel& b) { return a.number < b.number; });
    if (town.levels.front().number != 0) {
        error = "the levels must start with level 0";
        return false;
    }
    for (const FixtureObject& o : town.objects) {
        for (int level : o.levels) {
            if (std::none_of(town.levels.begin(), town.levels.end(),
                             [level](const FixtureLevel& l) { return l.number == level; })) {
                error = "line " + std::to_string(o.line) + ": level " + std::to_string(level) +
                        " is not declared";
                return false;
            }
        }
    }
    return true;
}
