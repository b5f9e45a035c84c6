#include "mapdata/address/PlaceRecordLoader.h"

#include "mapdata/address/PlaceTable.h"
#include "mapdata/cache/DataFileOpeners.h"
#include "mapdata/index/FieldTypes.h"
#include "mapdata/index/IndexFile.h"
#include "tests/mapdata/address/AddressMap.h"
#include "tools/writers/mapdata/IndexFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// What the street index module gives the place loading: the dataset, the scope and the
// place table.
class PlaceModule : public IPlaceSearchModule {
public:
    PlaceModule(MapDataset& dataset, const wchar_t* placeTable) : dataset_(dataset) {
        EXPECT_TRUE(places_.Open(placeTable));
    }
    MapDataset* GetPlaceDataset() override { return &dataset_; }
    const SearchScope& GetPlaceSearchScope() override { return scope; }
    RecordIterator PlaceTableIteratorAt(std::uint32_t n) override { return places_.IteratorAt(n); }

    SearchScope scope;

private:
    MapDataset& dataset_;
    IndexFile places_;
};

// A city cursor over the hits of a name table whose records name their place by number
// (byte 66), as the street index's cursors step: next hit, then load it.
class HitCursor : public CityCursor {
public:
    explicit HitCursor(PlaceModule& places) : places_(places) {}

    bool Next() override {
        ++nextCalls;
        ++depth_;
        deepest = std::max(deepest, depth_);
        static_cast<KeyIterator&>(nameCursor).Next();
        const bool loaded = nameCursor.IsValid() && SeekAndLoadPlaceRecord(*this, places_);
        --depth_;
        return loaded;
    }
    void GetCurrent(PlaceRecordPtr& out) override { out = currentPlace; }
    bool HasCurrent() override { return !currentPlace.IsEmpty(); }

    int nextCalls = 0;
    int deepest = 0;

private:
    PlaceModule& places_;
    int depth_ = 0;
};

struct Place {
    std::string name;
    std::uint32_t reference;
    int placeClass;
};

class PlaceRecordLoaderTest : public ::testing::Test {
protected:
    // Writes the place table and a hit table whose hits name the places in `order`, and
    // opens a cursor on the first hit with the two area tree readers.
    std::unique_ptr<HitCursor> Cursor(const std::vector<Place>& places,
                                      const std::vector<std::uint32_t>& order) {
        IndexFileWriter table(std::vector<std::uint16_t>(std::begin(PlaceTable::kFieldTypes),
                                                         std::end(PlaceTable::kFieldTypes)),
                              1);
        for (const Place& p : places) {
            table.AddRecord({p.name, p.reference, p.placeClass});
        }
        table.WriteTo(map_.Root(), L"\\Places\\CitiesByName.fsr");
        // Hits: a group key, the name and, at byte 66, the place's record number.
        IndexFileWriter hits({kFieldUInt16, kFieldString64, kFieldUInt32}, 1);
        for (std::uint32_t n : order) {
            hits.AddRecord({1, places[n].name, n});
        }
        hits.WriteTo(map_.Root(), L"\\Places\\Hits.fsr");

        module_ = std::make_unique<PlaceModule>(map_.Dataset(), L"\\Places\\CitiesByName.fsr");
        EXPECT_TRUE(hits_.Open(L"\\Places\\Hits.fsr"));
        auto cursor = std::make_unique<HitCursor>(*module_);
        const std::vector<std::uint8_t> key = hits.Key({1});
        static_cast<KeyIterator&>(cursor->nameCursor) =
            hits_.Find(key.data(), static_cast<std::uint32_t>(key.size()), false);
        cursor->primaryAreas = Tree(L"EAreaI.tre");
        cursor->secondaryAreas = Tree(L"NAreaI.tre");
        return cursor;
    }

    DataFileReader Tree(const wchar_t* name) {
        BlockCachePtr cache;
        map_.Dataset().GetBlockCache(cache);
        DataFilePtr file;
        OpenMappedDataFile(*cache, file,
                           (std::wstring(AddressMap::Folder()) + L"\\" + name).c_str(), 2, 0, 1,
                           8192);
        EXPECT_FALSE(file.IsEmpty()) << "no area tree";
        return DataFileReader(file);
    }

    std::uint32_t ObjectReference(const std::string& object) const {
        return (map_.Id(object) << 1) | 1;
    }
    // E area references keep bit 0 clear, N area references set it; the place reference
    // is the area reference shifted left by one.
    std::uint32_t AreaReference(const std::string& area) const {
        return map_.Writer().AreaRefOf(area) << 1;
    }

    static GeoRectF Rect(const PlaceRecordPtr& place) {
        GeoRectF r{};
        place->GetRectangle(r);
        return r;
    }

    AddressMap map_;
    std::unique_ptr<PlaceModule> module_;
    IndexFile hits_;
};

TEST_F(PlaceRecordLoaderTest, DecodesPlacesOfAreasAndOfObjectsFromTheNameHits) {
    const std::vector<Place> places{
        {"Bramwick", AreaReference("Bramwick"), 101},
        {"Eastfield Kirk", ObjectReference("Eastfield Church"), 100},
        {"12345", AreaReference("12345"), 120},
        {"Kingsbury", ObjectReference("Upper/Lower~Kings Road"), 50},
    };
    std::unique_ptr<HitCursor> cursor = Cursor(places, {0, 1, 2, 3});

    // An E area: its record's bounds; a class above 100 shows the table's name.
    ASSERT_TRUE(SeekAndLoadPlaceRecord(*cursor, *module_));
    PlaceRecordPtr place = cursor->currentPlace;
    ASSERT_TRUE(place);
    EXPECT_EQ(place->GetName(), L"Bramwick");
    EXPECT_EQ(place->GetFirstName(), L"Bramwick");
    EXPECT_EQ(place->GetAreaReference(), map_.Writer().AreaRefOf("Bramwick"));
    EXPECT_EQ(place->GetLanguage(), 101);
    const GeoRectF box = Rect(place);
    EXPECT_FLOAT_EQ(box.x0, 13.380f);
    EXPECT_FLOAT_EQ(box.y0, 52.490f);
    EXPECT_FLOAT_EQ(box.x1, 13.460f);
    EXPECT_FLOAT_EQ(box.y1, 52.540f);

    // An object: no area reference, the object's bounds, and for class 100 the object's
    // name from the map's name file; the object's postal code.
    ASSERT_TRUE(cursor->Next());
    place = cursor->currentPlace;
    EXPECT_EQ(place->GetName(), L"Eastfield Kirk");
    EXPECT_EQ(place->GetFirstName(), L"Eastfield Church");
    EXPECT_EQ(place->GetObjectId(), map_.Id("Eastfield Church"));
    EXPECT_FALSE(place->HasAreaReference());
    EXPECT_EQ(place->GetPostalCode(), L"12350");
    EXPECT_FLOAT_EQ(Rect(place).x0, 13.48f);
    EXPECT_FLOAT_EQ(Rect(place).x1, 13.48f);
    EXPECT_FLOAT_EQ(Rect(place).y0, 52.51f);

    // A postal area of the N tree (bit 1 of the reference set).
    ASSERT_TRUE(cursor->Next());
    place = cursor->currentPlace;
    EXPECT_EQ(place->GetName(), L"12345");
    EXPECT_EQ(place->GetAreaReference(), map_.Writer().AreaRefOf("12345"));
    EXPECT_EQ(place->GetAreaReference() & 1, 1u);
    EXPECT_FLOAT_EQ(Rect(place).x1, 13.420f);

    // The display name is the object's name without its alternatives and marked parts.
    ASSERT_TRUE(cursor->Next());
    EXPECT_EQ(cursor->currentPlace->GetFirstName(), L"Upper");
    EXPECT_EQ(cursor->currentPlace->GetPostalCode(), L"12346");

    // After the last hit the place stays as it was.
    EXPECT_FALSE(cursor->Next());
    EXPECT_EQ(cursor->currentPlace->GetName(), L"Kingsbury");
}

TEST_F(PlaceRecordLoaderTest, ReferencesNameAnObjectOrAnAreaRecord) {
    // 43: bit 0 set, object 21 and no area; 262: the N record at byte 65, area 131.
    std::unique_ptr<HitCursor> cursor = Cursor({{"Object", 43, 101}, {"Area", 262, 101}}, {0, 1});
    ASSERT_TRUE(SeekAndLoadPlaceRecord(*cursor, *module_));
    EXPECT_EQ(cursor->currentPlace->GetObjectId(), 21u);
    EXPECT_EQ(cursor->currentPlace->GetAreaReference(), PlaceRecord::kNoAreaReference);
    ASSERT_TRUE(cursor->Next());
    EXPECT_EQ(cursor->currentPlace->GetAreaReference(), 131u);
    EXPECT_EQ(cursor->secondaryAreas.GetOffset(), 65u);
}

TEST_F(PlaceRecordLoaderTest, AnAreaWithoutItsObjectHasNoDisplayName) {
    // The fixture's area records name no map object (id 0).
    std::unique_ptr<HitCursor> cursor = Cursor({{"Old Town", AreaReference("Old Town"), 100}}, {0});
    ASSERT_TRUE(SeekAndLoadPlaceRecord(*cursor, *module_));
    EXPECT_EQ(cursor->currentPlace->GetObjectId(), 0u);
    EXPECT_EQ(cursor->currentPlace->GetFirstName(), L"");
    EXPECT_FLOAT_EQ(Rect(cursor->currentPlace).x0, 13.395f);
}

TEST_F(PlaceRecordLoaderTest, SmallPlacesArePassedOverWhenTheScopeAsks) {
    const std::vector<Place> places{
        {"Bramwick", AreaReference("Bramwick"), 101},
        {"Hamlet", ObjectReference("Kings Kiosk"), 99},
        {"Eastfield", ObjectReference("Eastfield Church"), 120},
    };
    std::unique_ptr<HitCursor> cursor = Cursor(places, {1, 2, 1});
    ASSERT_TRUE(SeekAndLoadPlaceRecord(*cursor, *module_));
    EXPECT_EQ(cursor->currentPlace->GetName(), L"Hamlet");

    cursor = Cursor(places, {1, 2, 1});
    module_->scope.flags[SearchScope::kFlagSkipSmallPlaces] = 1;
    ASSERT_TRUE(SeekAndLoadPlaceRecord(*cursor, *module_));
    EXPECT_EQ(cursor->currentPlace->GetName(), L"Eastfield");
    // The last hit is small too: the hits end while stepping past it, so nothing is loaded.
    EXPECT_FALSE(cursor->Next());
    EXPECT_EQ(cursor->currentPlace->GetName(), L"Eastfield");
}

TEST_F(PlaceRecordLoaderTest, ARunOfSmallPlacesIsSteppedInALoop) {
    std::vector<Place> places{{"Eastfield", ObjectReference("Eastfield Church"), 120},
                              {"Hamlet", ObjectReference("Kings Kiosk"), 10}};
    std::vector<std::uint32_t> order(3000, 1);
    order.push_back(0);
    std::unique_ptr<HitCursor> cursor = Cursor(places, order);
    module_->scope.flags[SearchScope::kFlagSkipSmallPlaces] = 1;
    ASSERT_TRUE(SeekAndLoadPlaceRecord(*cursor, *module_));
    EXPECT_EQ(cursor->currentPlace->GetName(), L"Eastfield");
    EXPECT_EQ(cursor->nextCalls, 3000);
    // Every step runs from the stepping loop, none inside another.
    EXPECT_EQ(cursor->deepest, 1);
}

TEST_F(PlaceRecordLoaderTest, NoHitOrNoRecordLoadsNothing) {
    std::unique_ptr<HitCursor> cursor = Cursor({{"Bramwick", AreaReference("Bramwick"), 101}}, {0});
    cursor->nameCursor = NameSearchCursor();
    EXPECT_FALSE(SeekAndLoadPlaceRecord(*cursor, *module_));
    EXPECT_TRUE(cursor->currentPlace.IsEmpty());
    cursor->placeTable = RecordIterator();
    EXPECT_FALSE(LoadPlaceRecord(*cursor, *module_));
    EXPECT_TRUE(cursor->currentPlace.IsEmpty());
}

TEST_F(PlaceRecordLoaderTest, TablesTooShortForTheirFieldsLoadNothing) {
    // A place table without the class field.
    IndexFileWriter table({kFieldString64, kFieldUInt32}, 1);
    table.AddRecord({"Bramwick", AreaReference("Bramwick")});
    table.WriteTo(map_.Root(), L"\\Short\\Places.fsr");
    PlaceModule module(map_.Dataset(), L"\\Short\\Places.fsr");
    HitCursor cursor(module);
    cursor.placeTable = module.PlaceTableIteratorAt(0);
    ASSERT_TRUE(cursor.placeTable.IsValid());
    EXPECT_FALSE(LoadPlaceRecord(cursor, module));

    // Hits too short to hold a record number.
    IndexFileWriter hits({kFieldUInt16, kFieldString64}, 1);
    hits.AddRecord({1, "Bramwick"});
    hits.WriteTo(map_.Root(), L"\\Short\\Hits.fsr");
    IndexFile hitFile;
    ASSERT_TRUE(hitFile.Open(L"\\Short\\Hits.fsr"));
    const std::vector<std::uint8_t> key = hits.Key({1});
    static_cast<KeyIterator&>(cursor.nameCursor) =
        hitFile.Find(key.data(), static_cast<std::uint32_t>(key.size()), false);
    ASSERT_TRUE(cursor.nameCursor.IsValid());
    EXPECT_FALSE(SeekAndLoadPlaceRecord(cursor, module));
    EXPECT_TRUE(cursor.currentPlace.IsEmpty());
}

} // namespace
