/*
 * Turns a parsed FixtureTown into the complete set of map files, in memory first and then on a
 * device root or in host folders, loose or packed in one container. The constructor runs
 * BuildLayout, which fixes area parents, area references, the area and postal area of each object
 * and the object ids per level. MapFiles depends on that layout: it writes geometry and names for
 * each level, then the level file, then the database whose records are keyed by the same ids.
 * Areas are laid out twice by the same function, once for the references and once for the
 * database, so both runs must see the same areas in the same order. The write methods only store
 * the resulting list of names and bytes.
 */
#include "tools/writers/mapdata/FixtureMapWriter.h"

#include "mapdata/database/LevelFileReader.h"
#include "mapdata/database/MapDatabaseFormat.h"
#include "mapdata/database/NameFormat.h"
#include "mapdata/database/RidlFormat.h"
#include "mapdata/dataset/SignpostEntry.h"
#include "tools/writers/DeviceFiles.h"
#include "tools/writers/framework/IniTextWriter.h"
#include "tools/writers/framework/SfsContainerWriter.h"
#include "tools/writers/mapdata/AdasRecordWriter.h"
#include "tools/writers/mapdata/MapFolderWriter.h"
#include "tools/writers/mapdata/NameFileWriter.h"
#include "tools/writers/mapdata/RidlWriter.h"

#include "platform/crt/Utf8.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace {

// The attribute bits the writer owns: the area field selector (bits 2-7) and the postal
// code slot (bits 8-13); both are 0, the first field and the first slot.
constexpr std::uint32_t kWriterAttributeBits = 0x3FFC;
// Section names of the level file; MapFiles repeats the same keys under each of them.
const wchar_t* const kProfiles[] = {L"PDA_Profile", L"SP_Profile", L"WIN_Profile"};

// Rounding comes before the scaling to kUnit, so a product just under a whole number is not cut
// down: 13.41 degrees gives 1341000 units even if the multiplication yields 1340999.9999.
std::int32_t MicroDegrees(double degrees) {
    // The files store 10 micro-degree units.
    return static_cast<std::int32_t>(std::llround(degrees * 1e5)) * Ridl::kUnit;
}

std::wstring Widen(const std::string& codePage) {
    std::wstring out;
    // The unsigned type matters: with a signed char, a byte such as 0xE9 would be sign-extended to
    // a wrong character instead of becoming U+00E9.
    for (unsigned char c : codePage) {
        out.push_back(static_cast<wchar_t>(c)); // Latin-1 as the writers store it
    }
    return out;
}

// Square degrees, without any correction for latitude; good enough for ranking boxes against each
// other, not a ground area.
double BoxSize(const FixtureArea& a) {
    return (a.box[2] - a.box[0]) * (a.box[3] - a.box[1]);
}

GeoRectF BoxOf(const FixtureArea& a) {
    return GeoRectF{static_cast<float>(a.box[0]), static_cast<float>(a.box[1]),
                    static_cast<float>(a.box[2]), static_cast<float>(a.box[3])};
}

// The index of each name's first area.
std::unordered_map<std::string, int> AreasByName(const FixtureTown& town) {
    std::unordered_map<std::string, int> byName;
    for (std::size_t i = 0; i < town.areas.size(); ++i) {
        // emplace leaves an existing entry alone, so with duplicate names the first area in the
        // description is the one that parents and objects refer to.
        byName.emplace(town.areas[i].name, static_cast<int>(i));
    }
    return byName;
}

int Find(const std::unordered_map<std::string, int>& byName, const std::string& name) {
    const auto it = byName.find(name);
    return it == byName.end() ? -1 : it->second;
}

// The areas whose boxes may hold a point, from a grid over all boxes: each cell lists, in
// description order, the areas whose boxes meet it. A town of many cities stays linear.
class AreaGrid {
public:
    explicit AreaGrid(const FixtureTown& town) : town_(town) {
        // Without areas the cell list stays empty, which SmallestAt tests before it computes an
        // index.
        if (town.areas.empty()) {
            return;
        }
        x0_ = y0_ = HUGE_VAL;
        double x1 = -HUGE_VAL, y1 = -HUGE_VAL;
        for (const FixtureArea& a : town.areas) {
            x0_ = std::min(x0_, a.box[0]);
            y0_ = std::min(y0_, a.box[1]);
            x1 = std::max(x1, a.box[2]);
            y1 = std::max(y1, a.box[3]);
        }
        // About as many cells as areas: 100 areas give a 10 by 10 grid, 5 areas give 2 by 2. The
        // cap of 512 limits the grid to 262144 cells however many areas there are.
        side_ =
            std::clamp(static_cast<int>(std::sqrt(static_cast<double>(town.areas.size()))), 1, 512);
        width_ = (x1 - x0_) / side_;
        height_ = (y1 - y0_) / side_;
        cells_.resize(static_cast<std::size_t>(side_) * static_cast<std::size_t>(side_));
        for (std::size_t i = 0; i < town.areas.size(); ++i) {
            const FixtureArea& a = town.areas[i];
            // Boxes and points go through the same Row and Column functions. Since these never
            // decrease as the coordinate grows, a point inside a box lands in one of the cells
            // listed for it; a different rounding here would make lookups miss areas near cell
            // borders.
            for (int row = Row(a.box[1]); row <= Row(a.box[3]); ++row) {
                for (int column = Column(a.box[0]); column <= Column(a.box[2]); ++column) {
                    cells_[static_cast<std::size_t>(row * side_ + column)].push_back(
                        static_cast<int>(i));
                }
            }
        }
    }

    // The smallest area of the wanted kind (postal or not) whose box holds the point; the
    // first of equal sizes.
    int SmallestAt(double lon, double lat, bool postal) const {
        // Points west or south of all boxes are turned away here, and so is NaN, because the
        // comparison is negated. Points too far east or north are clamped into the last cell and
        // then fail Contains.
        if (cells_.empty() || !(lon >= x0_ && lat >= y0_)) {
            return -1;
        }
        int best = -1;
        for (int i : cells_[static_cast<std::size_t>(Row(lat) * side_ + Column(lon))]) {
            const FixtureArea& a = town_.areas[static_cast<std::size_t>(i)];
            // The strict comparison keeps the earlier area on a tie, as cells list areas in
            // description order. A district of 0.05 by 0.04 degrees (0.002) wins over its city of
            // 0.2 by 0.1 (0.02).
            if (a.InNTree() == postal && a.Contains(lon, lat) &&
                (best < 0 || BoxSize(a) < BoxSize(town_.areas[static_cast<std::size_t>(best)]))) {
                best = i;
            }
        }
        return best;
    }

private:
    static int Cell(double v, double origin, double size, int side) {
        // When all boxes share one longitude or latitude the cell size is 0; everything then falls
        // in cell 0 and no division by zero takes place.
        if (!(size > 0.0)) {
            return 0;
        }
        const double k = std::floor((v - origin) / size);
        // Clamped while still a double, since converting an out-of-range double to int is
        // undefined. A value on the far edge gives k equal to side and belongs to the last cell:
        // with side 10, k = 10 becomes 9.
        return k < 0.0 ? 0 : k >= side ? side - 1 : static_cast<int>(k);
    }
    int Column(double lon) const { return Cell(lon, x0_, width_, side_); }
    int Row(double lat) const { return Cell(lat, y0_, height_, side_); }

    // Held by reference, so the town must outlive the grid and its areas must not change while the
    // grid is in use.
    const FixtureTown& town_;
    double x0_ = 0, y0_ = 0, width_ = 0, height_ = 0;
    int side_ = 0;
    std::vector<std::vector<int>> cells_;
};

// Lays the town's areas into the area index writer; answers the writer's index of each.
std::vector<int> BuildAreas(const FixtureTown& town, const std::vector<int>& parents,
                            AreaIndexWriter& areas) {
    std::vector<int> index(town.areas.size(), -1);
    for (std::size_t i = 0; i < town.areas.size(); ++i) {
        const FixtureArea& a = town.areas[i];
        const int parent = parents[i];
        const bool parentInN =
            parent >= 0 && town.areas[static_cast<std::size_t>(parent)].InNTree();
        // Only areas already laid in have an index. A parent that stands later in the description
        // still has -1 here, so its child is added without a parent; parents therefore belong
        // before their children.
        const int parentIndex = parent >= 0 ? index[static_cast<std::size_t>(parent)] : -1;
        if (a.InNTree()) {
            // The N tree can nest only under N areas, so a parent in the E tree goes in the
            // separate last argument and is also tied to the postal area by Relate below.
            index[i] = areas.AddN(a.KindNumber(), a.name, BoxOf(a), parentInN ? parentIndex : -1,
                                  parentInN ? -1 : parentIndex);
            if (!parentInN && parentIndex >= 0) {
                areas.Relate(parentIndex, index[i]);
            }
        } else {
            const bool coded =
                a.kind == FixtureArea::Kind::Country || a.kind == FixtureArea::Kind::State;
            // Countries and states are keyed by code, and their readable names go into separate
            // tables in MapFiles: "Testland" with code 49 is stored here as "49". A postal parent
            // is dropped, since it lives in the other tree.
            index[i] = areas.AddE(a.KindNumber(), coded ? std::to_string(a.code) : a.name, BoxOf(a),
                                  parentInN ? -1 : parentIndex);
        }
    }
    return index;
}

void WriteHostFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // A bare file name has an empty parent path, and then there is no folder to create.
    if (!path.parent_path().empty()) {
        std::filesystem::create_directories(path.parent_path());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::filesystem::path HostChild(const std::string& folder, const std::wstring& relative) {
    // Names in the file list may hold backslash separators, which a host such as Linux would take
    // as part of the file name.
    std::wstring name = relative;
    std::replace(name.begin(), name.end(), L'\\', L'/');
    return std::filesystem::path(folder) / platform::WideToUtf8(name);
}

// A signpost record after its key, in the layout the map's setting selects.
std::string SignpostRecord(const FixtureSignpost& signpost, bool withFlags) {
    std::string out;
    auto le32 = [&out](std::uint32_t v) {
        // Lowest byte first, whatever the byte order of the host: 140 becomes 8C 00 00 00.
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<char>(v >> (8 * i)));
        }
    };
    le32(signpost.id);
    if (withFlags) {
        le32(signpost.flags);
    }
    for (const std::string* text : {&signpost.textA, &signpost.textB}) {
        // Cut and then padded with zero bytes, so both texts fill their fixed width and the third
        // text starts at a fixed offset. At ten characters each, "A9" is followed by eight zeros
        // and "Exit 12" by three.
        std::string fixed = text->substr(0, SignpostLayout::kFixedTextLength);
        fixed.resize(SignpostLayout::kFixedTextLength, '\0');
        out += fixed;
    }
    out += signpost.textC;
    // The third text has no fixed width; this zero byte marks its end.
    out.push_back('\0');
    return out;
}

} // namespace

FixtureMapWriter::FixtureMapWriter(FixtureTown town) : town_(std::move(town)) {
    BuildLayout();
}

std::wstring FixtureMapWriter::LevelFileName() const {
    std::wstring name;
    // Only ASCII letters and digits are kept: "Fixture Town" becomes FixtureTown.lvl, and a name
    // with none of them becomes Map.lvl.
    for (char c : town_.name) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            name.push_back(static_cast<wchar_t>(c));
        }
    }
    return (name.empty() ? std::wstring(L"Map") : name) + L".lvl";
}

std::wstring FixtureMapWriter::LevelBaseName(int level) {
    return L"Level" + std::to_wstring(level);
}

// Must run before any lookup or MapFiles. Parents come first because BuildAreas needs them, and
// the per-object tables are filled by position in town_.objects.
void FixtureMapWriter::BuildLayout() {
    areaByName_ = AreasByName(town_);
    const std::unordered_map<std::string, int>& byName = areaByName_;
    areaParent_.clear();
    for (const FixtureArea& a : town_.areas) {
        areaParent_.push_back(Find(byName, a.parent));
    }
    {
        // A scratch writer, used only to learn the references. MapFiles repeats BuildAreas on the
        // database's own writer with the same input, so AreaRefOf agrees with what is stored.
        AreaIndexWriter areas;
        const std::vector<int> index = BuildAreas(town_, areaParent_, areas);
        areaRefs_.clear();
        for (std::size_t a = 0; a < town_.areas.size(); ++a) {
            areaRefs_.push_back(town_.areas[a].InNTree() ? areas.NRef(index[a])
                                                         : areas.ERef(index[a]));
        }
    }
    const AreaGrid grid(town_);
    const std::size_t n = town_.objects.size();
    objectArea_.assign(n, -1);
    objectPostal_.assign(n, -1);
    for (std::size_t i = 0; i < n; ++i) {
        const FixtureObject& o = town_.objects[i];
        // The first point alone decides where an object belongs, even for a long road crossing
        // several areas. Each object needs at least one point.
        const auto [lon, lat] = o.points.front();
        if (!o.area.empty()) {
            // The named area may be in either tree. If it is a postal area, only the postal slot
            // is filled, and the ordinary area is still looked up from the first point below.
            const int a = Find(byName, o.area);
            (town_.areas[static_cast<std::size_t>(a)].InNTree() ? objectPostal_[i]
                                                                : objectArea_[i]) = a;
        }
        if (!o.postal.empty()) {
            const int p = Find(byName, o.postal);
            // An explicit code counts only if it names a postal area; a city that happens to have
            // the same name is ignored.
            if (p >= 0 && town_.areas[static_cast<std::size_t>(p)].InNTree()) {
                objectPostal_[i] = p;
            }
        }
        if (objectArea_[i] < 0) {
            objectArea_[i] = grid.SmallestAt(lon, lat, false);
        }
        // An explicit code without a matching area does not fall back to the point lookup. The
        // slot stays -1 and MapFiles stores the code as written, rather than that of whichever
        // postal area lies there.
        if (objectPostal_[i] < 0 && o.postal.empty()) {
            objectPostal_[i] = grid.SmallestAt(lon, lat, true);
        }
    }
    // Ids as the RIDL writer gives them: the objects of a level in description order.
    ids_.clear();
    for (const FixtureLevel& level : town_.levels) {
        // Numbering restarts on each level, so an object on levels 0 and 1 can have a different id
        // on each. kNoId marks objects that are not on the level.
        std::vector<std::uint32_t> ids(n, kNoId);
        std::uint32_t k = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const auto& levels = town_.objects[i].levels;
            if (std::find(levels.begin(), levels.end(), level.number) != levels.end()) {
                // The page number goes in the high bits and starts at 1, the entry within the page
                // in the low bits. Object k = 0 is page 1, entry 0; object k = kEntriesPerPage is
                // page 2, entry 0.
                ids[i] = ((k / Ridl::kEntriesPerPage + 1) << Ridl::kIdPageShift) |
                         (k % Ridl::kEntriesPerPage);
                ++k;
            }
        }
        ids_.push_back(std::move(ids));
    }
}

// Takes the level's number, not its position in the list. Answers kNoId for a level that is not
// listed, an index past the end, or an object absent from that level.
std::uint32_t FixtureMapWriter::IdOf(std::size_t objectIndex, int level) const {
    for (std::size_t l = 0; l < town_.levels.size(); ++l) {
        if (town_.levels[l].number == level && objectIndex < ids_[l].size()) {
            return ids_[l][objectIndex];
        }
    }
    return kNoId;
}

std::uint32_t FixtureMapWriter::IdOf(const std::string& objectName, int level) const {
    for (std::size_t i = 0; i < town_.objects.size(); ++i) {
        // The first object of that name decides, even if it is absent from the level and a later
        // one of the same name is there.
        if (town_.objects[i].name == objectName) {
            return IdOf(i, level);
        }
    }
    return kNoId;
}

std::uint32_t FixtureMapWriter::AreaRefOf(const std::string& areaName) const {
    const int a = Find(areaByName_, areaName);
    return a < 0 ? kNoId : areaRefs_[static_cast<std::size_t>(a)];
}

const FixtureArea* FixtureMapWriter::AreaOfObject(std::size_t objectIndex) const {
    const int a = objectIndex < objectArea_.size() ? objectArea_[objectIndex] : -1;
    return a >= 0 ? &town_.areas[static_cast<std::size_t>(a)] : nullptr;
}

const FixtureArea* FixtureMapWriter::PostalOfObject(std::size_t objectIndex) const {
    const int a = objectIndex < objectPostal_.size() ? objectPostal_[objectIndex] : -1;
    return a >= 0 ? &town_.areas[static_cast<std::size_t>(a)] : nullptr;
}

namespace {

// "line N: road "Name" on level L: what", as the description's parse errors name lines.
std::string ObjectError(const FixtureObject& object, int level, const std::string& what) {
    // Indexed by FixtureObject::Kind, so the order must stay Road, Area, Poi, Line.
    static const char* const kinds[] = {"road", "area", "poi", "line"};
    return "line " + std::to_string(object.line) + ": " + kinds[static_cast<int>(object.kind)] +
           " \"" + object.name + "\" on level " + std::to_string(level) + ": cannot be written (" +
           what + ")";
}

} // namespace

// Builds everything anew on each call. The order of the list is the files of each level, then the
// level file, then the database files.
FixtureMapWriter::Files FixtureMapWriter::MapFiles() const {
    Files files;
    const std::size_t n = town_.objects.size();

    // The geometry and names of every level.
    for (std::size_t l = 0; l < town_.levels.size(); ++l) {
        const int level = town_.levels[l].number;
        RidlWriter ridl;
        ridl.SetSignMode(town_.signMode);
        ridl.SetContentKind(level == 0 ? Ridl::kKindWithDatabase : 0);
        NameFileWriter names;
        for (std::size_t i = 0; i < n; ++i) {
            if (ids_[l][i] == kNoId) {
                continue;
            }
            const FixtureObject& o = town_.objects[i];
            std::vector<GeoPoint> points;
            for (const auto& [lon, lat] : o.points) {
                points.push_back({MicroDegrees(lon), MicroDegrees(lat)});
            }
            std::vector<NameFileWriter::Part> parts{
                {o.name, static_cast<std::uint8_t>(o.nameValue)}};
            for (const auto& [language, text] : o.aliases) {
                parts.push_back({text, static_cast<std::uint8_t>(language)});
            }
            // The object's own name is the first part and the aliases follow it. A nameless object
            // gets no name record at all, so its aliases are not stored either.
            const std::uint32_t nameRef = o.name.empty() ? NameFormat::kNoName : names.Add(parts);
            RidlWriter::Object object =
                o.TypeLetter() == Ridl::kPointLetter
                    ? RidlWriter::Point(o.type, points.front(), nameRef)
                    : RidlWriter::Line(o.type, points, nameRef, o.TypeLetter());
            // Bits the writer owns are cleared from the description's extra bits: 0x4000 passes
            // unchanged, while 0x4004 loses bit 2 and also ends up as 0x4000.
            object.entry.attributes = o.attributes & ~kWriterAttributeBits;
            object.entry.subType = o.subType;
            std::uint32_t id = kNoId;
            try {
                id = ridl.AddObject(object);
            } catch (const RidlWriter::Error& e) {
                throw std::runtime_error(ObjectError(o, level, e.what()));
            }
            // The database below and IdOf use the ids worked out in BuildLayout. If the two
            // numberings parted, records would attach to the wrong objects without notice, so this
            // stops as a logic error rather than as a fault of the description.
            if (id != ids_[l][i]) {
                throw std::logic_error("fixture map ids out of step with the RIDL writer");
            }
        }
        const std::wstring base = LevelBaseName(level);
        // The writer can also refuse an object while assembling the bytes, after AddObject has
        // accepted it. The error then carries an id, which is traced back to the description line.
        try {
            files.emplace_back(base + L".rid", ridl.RidBytes());
            files.emplace_back(base + L".dat", ridl.DatBytes());
        } catch (const RidlWriter::Error& e) {
            // The description line of the object the writer could not write.
            for (std::size_t i = 0; i < n; ++i) {
                if (ids_[l][i] != kNoId && ids_[l][i] == e.ObjectId()) {
                    throw std::runtime_error(ObjectError(town_.objects[i], level, e.what()));
                }
            }
            // No object on this level has the error's id, so only the level can be named.
            throw std::runtime_error("level " + std::to_string(level) + ": " + e.what());
        }
        files.emplace_back(base + NameFormat::kExtension, names.Bytes());
    }

    // The level file: every profile lists the same levels.
    IniTextWriter levels;
    for (const wchar_t* profile : kProfiles) {
        for (const FixtureLevel& level : town_.levels) {
            const std::wstring k = std::to_wstring(level.number);
            levels.Set(profile, L"Level_" + k, LevelBaseName(level.number) + L".rid");
            levels.Set(profile, L"Day_Style_" + k, Widen(level.dayStyle));
            levels.Set(profile, L"Night_Style_" + k, Widen(level.nightStyle));
            levels.Set(profile, L"Resolution_" + k, level.resolution);
            // A negative value means the key is left out; 0 is a real setting and is written.
            if (level.ridCache >= 0) {
                levels.Set(profile, L"Rid_Cache_" + k, level.ridCache);
            }
            if (level.datCache >= 0) {
                levels.Set(profile, L"Dat_Cache_" + k, level.datCache);
            }
        }
    }
    const std::string levelText = levels.Text();
    files.emplace_back(LevelFileName(),
                       std::vector<std::uint8_t>(levelText.begin(), levelText.end()));

    // The database of level 0.
    MapFolderWriter db;
    db.MapInfo()
        .Set(L"General", L"Name", Widen(town_.name))
        .Set(L"General", L"MapId", Widen(town_.mapId))
        .Set(L"General", L"Produced", Widen(town_.produced))
        .Set(L"MapImport", L"Version", Widen(town_.version))
        .Set(L"PostImport", L"Version", Widen(town_.version));
    if (town_.formatVersion >= 0) {
        db.MapInfo().Set(MapDatabaseFormat::kDbSection, MapDatabaseFormat::kFormatVersionKey,
                         town_.formatVersion);
    }
    if (town_.signpostSegments >= 0) {
        db.MapInfo().Set(MapDatabaseFormat::kDbSection, MapDatabaseFormat::kSignpostSegmentsKey,
                         town_.signpostSegments);
    }

    // Collects the types of objects on all levels, not just those in the database. The set gives
    // one record per code, in ascending order.
    std::set<std::uint16_t> types;
    for (const FixtureObject& o : town_.objects) {
        types.insert(o.type);
    }
    for (std::uint16_t type : types) {
        std::string name = "Type " + std::to_string(type);
        for (const auto& [code, text] : town_.typeNames) {
            if (code == type) {
                // The search goes on after a match, so the last typename given for a code wins.
                name = text;
            }
        }
        db.TypeNames().AddRecord({static_cast<int>(type), 0, name});
    }

    const std::vector<int> areaIndex = BuildAreas(town_, areaParent_, db.Areas());
    for (const FixtureArea& a : town_.areas) {
        if (a.kind == FixtureArea::Kind::Country) {
            // Language 100 marks the area's own name; the loop adds the other languages under the
            // same code.
            db.Countries().AddRecord({a.code, 100, a.name});
            for (const auto& [language, text] : a.names) {
                db.Countries().AddRecord({a.code, language, text});
            }
        } else if (a.kind == FixtureArea::Kind::State) {
            db.FederalStates().AddRecord({a.code, 100, a.name});
            for (const auto& [language, text] : a.names) {
                db.FederalStates().AddRecord({a.code, language, text});
            }
        }
    }
    auto countryOf = [this](int area) {
        // Climbs the parent chain to the first country. The limit of 64 steps ends the walk if
        // parents form a circle, for example an area that names itself; the answer is then 0, as
        // for a chain without a country.
        for (int guard = 0; area >= 0 && guard < 64; ++guard) {
            const FixtureArea& a = town_.areas[static_cast<std::size_t>(area)];
            if (a.kind == FixtureArea::Kind::Country) {
                return a.code;
            }
            area = areaParent_[static_cast<std::size_t>(area)];
        }
        return 0;
    };

    std::uint32_t lastId = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Position 0 is the first level listed, and its ids key all the object records of the
        // database.
        const std::uint32_t id = ids_[0][i];
        if (id == kNoId) {
            continue;
        }
        lastId = id;
        const FixtureObject& o = town_.objects[i];
        const int area = objectArea_[i];
        db.Areas().AddCookie(
            id, {area >= 0 ? db.Areas().ERef(areaIndex[static_cast<std::size_t>(area)]) : 0u});
        // The name of the resolved postal area takes precedence. Otherwise the explicit code is
        // kept as text, or the record stays empty when there is none.
        std::string postal = o.postal;
        if (const FixtureArea* p = PostalOfObject(i)) {
            postal = p->name;
        }
        db.PostalCodes().AddRecord({id, postal, "", "", ""});
        // An object outside every ordinary area can still get its country through its postal
        // area's parents.
        db.CountryCodes().AddRecord({id, countryOf(area >= 0 ? area : objectPostal_[i]), 0});
        if (o.hasHouses) {
            // Looks only at the two ends of the range: 1-19 gives 13 (odd), 2-20 gives 12 (even),
            // 1-20 gives 14 (mixed). A side left at 0-0 counts as even.
            auto scheme = [](const std::uint32_t range[2]) {
                const bool odd = range[0] % 2 == 1 && range[1] % 2 == 1;
                const bool even = range[0] % 2 == 0 && range[1] % 2 == 0;
                return odd ? 13 : even ? 12 : 14;
            };
            const int first = scheme(o.houses[0]);
            const int second = scheme(o.houses[1]);
            // Two records per object, one for each end of the road. Houses 1-19 and 2-20 give
            // numbers 1 and 2 in the first record, 19 and 20 in the second, both with schemes 13
            // and 12.
            for (int end = 0; end < 2; ++end) {
                db.HouseNumbers().AddRecord(
                    {id, 0, first, second, o.houses[0][end], o.houses[1][end], 0, 0});
            }
        }
        for (const auto& [value, letter] : o.listedHouses) {
            // The listed-numbers scheme on the first side, none on the second.
            db.HouseNumbers().AddRecord({id, 0, 15, 0, value, 0, letter, 0});
        }
        if (!o.description.empty()) {
            // The terminator is built by count because appending the literal "\0" would add
            // nothing: it reads as an empty C string.
            db.PoiDescriptions().AddRecord({id}, o.description + std::string(1, '\0'));
        }
        if (!o.adas.empty()) {
            AdasRecordWriter adas(id);
            std::optional<std::int32_t> e;
            // The fifth value is optional and stays unset when only four are given; A to D must
            // all be there.
            if (o.adas.size() > 4) {
                e = o.adas[4];
            }
            adas.Packed(
                static_cast<std::uint32_t>(o.adas[0]), static_cast<std::uint32_t>(o.adas[1]),
                static_cast<std::uint32_t>(o.adas[2]), static_cast<std::uint32_t>(o.adas[3]), e,
                o.signs.empty() ? 0u : 1u, false, !o.signs.empty());
            for (std::uint32_t sign : o.signs) {
                adas.Sign(0, static_cast<std::uint16_t>(sign), false);
            }
            db.Adas().AddRawRecord(adas.Bytes());
        }
        // Separate from the block above: an object with signs but no adas values still gets its
        // entries in the sign tables.
        if (!o.signs.empty()) {
            db.SignTables().AddObjectSigns(id, o.signs);
        }
        for (const FixtureSignpost& signpost : o.signposts) {
            // Flags are stored only for a setting above 0. With 0 the key still appears in the
            // map's settings, but the records have the short layout, so setting and records must
            // change together.
            db.Signposts().AddRecord({id}, SignpostRecord(signpost, town_.signpostSegments > 0));
        }
        for (const auto& [lon, lat] : o.entryPoints) {
            db.EntryPoints().AddRecord({id, lon, lat});
        }
    }
    // Interval tables close with the id after the last object.
    db.PostalCodes().AddRecord({lastId + 1, "", "", "", ""});
    db.CountryCodes().AddRecord({lastId + 1, 0, 0});
    for (const FixtureSign& sign : town_.signs) {
        db.SignTables().AddSignEnum(sign.number, sign.enumeration, sign.flag);
    }
    for (auto& file : db.Files()) {
        files.push_back(std::move(file));
    }
    return files;
}

void FixtureMapWriter::WriteFolder(const DeviceFiles& root, const std::wstring& folder) const {
    WriteFolder(root, folder, MapFiles());
}

void FixtureMapWriter::WritePacked(const DeviceFiles& root,
                                   const std::wstring& containerPath) const {
    WritePacked(root, containerPath, MapFiles());
}

// Works from a ready list, so one MapFiles result can be written both as a folder and as a
// container without being built twice.
void FixtureMapWriter::WriteFolder(const DeviceFiles& root, const std::wstring& folder,
                                   const Files& files) {
    for (const auto& [name, bytes] : files) {
        root.WriteHostFile(folder + L"\\" + name, bytes);
    }
}

void FixtureMapWriter::WritePacked(const DeviceFiles& root, const std::wstring& containerPath,
                                   const Files& files) {
    SfsContainerWriter container;
    for (const auto& [name, bytes] : files) {
        container.Add(name, bytes);
    }
    root.WriteHostFile(containerPath, container.Build().bytes);
}

void FixtureMapWriter::WriteHostFolder(const std::string& folder) const {
    WriteHostFolder(folder, MapFiles());
}

void FixtureMapWriter::WriteHostPacked(const std::string& containerPath) const {
    WriteHostPacked(containerPath, MapFiles());
}

void FixtureMapWriter::WriteHostFolder(const std::string& folder, const Files& files) {
    for (const auto& [name, bytes] : files) {
        WriteHostFile(HostChild(folder, name), bytes);
    }
}

void FixtureMapWriter::WriteHostPacked(const std::string& containerPath, const Files& files) {
    SfsContainerWriter writer;
    for (const auto& [name, bytes] : files) {
        writer.Add(name, bytes);
    }
    WriteHostFile(std::filesystem::path(containerPath), writer.Build().bytes);
}
