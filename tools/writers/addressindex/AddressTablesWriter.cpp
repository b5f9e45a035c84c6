#include "tools/writers/addressindex/AddressTablesWriter.h"

#include "addressindex/AddressTables.h"
#include "mapdata/index/FieldTypes.h"
#include "tools/writers/mapdata/IndexFileWriter.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace {

std::string Upper(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

template <std::size_t N> std::vector<std::uint16_t> Types(const std::uint16_t (&types)[N]) {
    return std::vector<std::uint16_t>(std::begin(types), std::end(types));
}

} // namespace

std::vector<AddressTablesWriter::City> AddressTablesWriter::SortedCities() const {
    std::vector<City> sorted = cities_;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const City& a, const City& b) { return Upper(a.name) < Upper(b.name); });
    return sorted;
}

std::uint32_t AddressTablesWriter::AddCity(const std::string& name, std::uint32_t placeReference,
                                           std::int16_t placeClass) {
    cities_.push_back({name, placeReference, placeClass});
    // Record numbers of the sorted table change as cities are added: the coded tables
    // keep the reference and are resolved when the files are made.
    return placeReference;
}

void AddressTablesWriter::AddCityOfCountry(std::uint16_t country, const std::string& name,
                                           std::uint32_t place) {
    byCountry_.push_back({country, name, place});
}

void AddressTablesWriter::AddCityOfFederalState(std::uint16_t state, const std::string& name,
                                                std::uint32_t place) {
    byState_.push_back({state, name, place});
}

void AddressTablesWriter::AddGlobalPoi(const GlobalPoiData& poi) {
    pois_.push_back(poi);
}

void AddressTablesWriter::AddPostalCode(const PostalCodeData& code) {
    postalCodes_.push_back(code);
}

std::string AddressTablesWriter::InfoText() const {
    if (geoStreets_ < 0) {
        return std::string();
    }
    return "[" + std::string("MAPINFO") + "]\r\nGEOSTREETS=" + std::to_string(geoStreets_) + "\r\n";
}

AddressTablesWriter::Files AddressTablesWriter::TableFiles() const {
    using namespace AddressTableLayout;
    using namespace AddressTableFiles;
    Files files;
    const std::vector<City> sorted = SortedCities();
    auto recordOf = [&sorted](std::uint32_t reference) {
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            if (sorted[i].reference == reference) {
                return static_cast<std::uint32_t>(i);
            }
        }
        return 0xFFFFFFFFu;
    };

    if (!omitCities_) {
        IndexFileWriter cities(Types(kCitiesByNameFields), 1); // keyed by name
        for (const City& c : sorted) {
            cities.AddRecord({c.name, c.reference, static_cast<int>(c.placeClass)});
        }
        files.emplace_back(kCitiesByName, cities.Bytes());
    }
    auto coded = [&](const std::vector<CodedCity>& list, const wchar_t* name) {
        if (list.empty()) {
            return;
        }
        IndexFileWriter table(Types(kCitiesByCodeFields), 2); // code, name
        for (const CodedCity& c : list) {
            table.AddRecord({static_cast<int>(c.code), c.name, recordOf(c.place)});
        }
        table.SortByKey();
        files.emplace_back(name, table.Bytes());
    };
    coded(byCountry_, kCitiesByCountry);
    coded(byState_, kCitiesByState);

    if (!pois_.empty()) {
        IndexFileWriter pois(Types(kGlobalPoiFields), 3); // country, category, name
        for (const GlobalPoiData& p : pois_) {
            pois.AddRecord({static_cast<int>(p.country), static_cast<int>(p.category), p.name,
                            p.objectId, static_cast<int>(p.language)});
        }
        pois.SortByKey();
        files.emplace_back(kGlobalPois, pois.Bytes());
    }

    if (!postalCodes_.empty()) {
        static const std::vector<std::uint16_t> kLayouts[5] = {Types(kPostalLayout0),
                                                               Types(kPostalLayout1),
                                                               Types(kPostalLayout2),
                                                               Types(kPostalLayout3),
                                                               {kFieldUInt32, kFieldString16}};
        const std::vector<std::uint16_t>& types =
            kLayouts[std::min<std::uint32_t>(postalLayout_, 4)];
        // Keyed by the country (where the layout has one) and the code.
        IndexFileWriter table(types, postalLayout_ == 2 || postalLayout_ == 3 ? 2 : 1);
        for (const PostalCodeData& p : postalCodes_) {
            const std::vector<IndexValue> rect{double(p.rect.x0), double(p.rect.y0),
                                               double(p.rect.x1), double(p.rect.y1)};
            std::vector<IndexValue> values;
            switch (postalLayout_) {
            case 0:
                values = {p.code};
                break;
            case 1:
                values = {p.code};
                values.insert(values.end(), rect.begin(), rect.end());
                break;
            case 2:
                values = {static_cast<int>(p.country), p.code};
                values.insert(values.end(), rect.begin(), rect.end());
                break;
            case 3:
                values = {static_cast<int>(p.country), p.code, p.cityId};
                values.insert(values.end(), rect.begin(), rect.end());
                break;
            default:
                values = {p.cityId, p.code};
                break;
            }
            table.AddRecord(values);
        }
        table.SortByKey();
        files.emplace_back(kPostalCodes, table.Bytes());
    }
    const std::string info = InfoText();
    if (!info.empty()) {
        files.emplace_back(kInfo, std::vector<std::uint8_t>(info.begin(), info.end()));
    }
    return files;
}
