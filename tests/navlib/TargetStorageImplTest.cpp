#include "navlib/TargetStorageImpl.h"

#include "mapdata/dataset/IDatasetObjects.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/navlib/TownCore.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr wchar_t kRecent[] = L"\\Storage Card\\recent.txt";

// A stored target in Bramwick, told apart by its house number and position.
StoredTargetHandle Record(int n, const std::wstring& label = L"") {
    StoredTargetHandle r = StoredTargetRecord::Make(nullptr);
    r->label = label;
    r->countryId = 49;
    r->cityName = L"Bramwick";
    r->streetName = L"Main Street";
    r->houseNumber = std::to_wstring(n);
    r->x = 13.4f + 0.0001f * static_cast<float>(n);
    r->y = 52.5f;
    return r;
}

// Writes the records as the storage does, one line each.
void WriteList(int count) {
    TargetStorageImpl writer(nullptr, kRecent);
    for (int i = 1; i <= count; ++i) {
        writer.addStoredTarget(Record(i), true);
    }
    ASSERT_TRUE(writer.save());
}

std::vector<std::wstring> HouseNumbers(TargetStorageImpl& storage) {
    std::vector<StoredTargetHandle> entries;
    std::vector<std::wstring> numbers;
    for (const StoredTargetHandle& e : storage.getTargets(entries)) {
        numbers.push_back(e->houseNumber);
    }
    return numbers;
}

class TargetStorageImplTest : public ::testing::Test {
protected:
    TargetStorageImplTest() { root.MakeHostFolder(L"\\Storage Card"); }
    TempDeviceRoot root;
};

TEST_F(TargetStorageImplTest, ALongFileLoadsWholeAndShrinksByOnePerAdd) {
    WriteList(40);
    TargetStorageImpl recent(nullptr, kRecent);
    ASSERT_TRUE(recent.load());
    recent.setCapacity(30);
    EXPECT_EQ(recent.size(), 40u);
    EXPECT_FALSE(recent.isChanged());
    EXPECT_EQ(recent.addStoredTarget(Record(41), false), TargetStorageImpl::kAdded);
    EXPECT_EQ(recent.size(), 40u); // one dropped, one added
    EXPECT_EQ(HouseNumbers(recent).front(), L"2");
    EXPECT_EQ(HouseNumbers(recent).back(), L"41");

    // A full list of 30 drops its oldest entry for each new one.
    TargetStorageImpl full(nullptr, L"\\Storage Card\\full.txt");
    full.setCapacity(30);
    for (int i = 1; i <= 31; ++i) {
        full.addStoredTarget(Record(i), false);
    }
    EXPECT_EQ(full.size(), 30u);
    EXPECT_EQ(HouseNumbers(full).front(), L"2");
}

TEST_F(TargetStorageImplTest, DuplicatesAreRefusedUnlessTheTestIsSkipped) {
    TargetStorageImpl favourites(nullptr, kRecent);
    ASSERT_EQ(favourites.addStoredTarget(Record(1, L"Home"), false), TargetStorageImpl::kAdded);
    // The same label elsewhere.
    EXPECT_EQ(favourites.addStoredTarget(Record(5, L"Home"), false),
              StoredTargetRecord::kSameLabel);
    // The same target under another label.
    EXPECT_EQ(favourites.addStoredTarget(Record(1, L"Work"), false),
              StoredTargetRecord::kSameTarget);
    EXPECT_EQ(favourites.size(), 1u);
    EXPECT_EQ(favourites.addStoredTarget(Record(5, L"Home"), true), TargetStorageImpl::kAdded);
    EXPECT_EQ(favourites.size(), 2u);
    EXPECT_TRUE(favourites.removeStoredTarget(Record(1, L"Home")));
    EXPECT_FALSE(favourites.removeStoredTarget(Record(9)));
    EXPECT_EQ(HouseNumbers(favourites), (std::vector<std::wstring>{L"5"}));
}

TEST_F(TargetStorageImplTest, ShortAndBrokenLinesAreSkipped) {
    const std::string good(
        "-|-|49|-|-|Bramwick|-|Main Street|7|-|-|13.40070|52.50000|-|-|-|-|\r\n");
    root.WriteHostFile(kRecent, good +
                                    "-|-|-|-|\r\n"     // 8 characters and the line end
                                    "-|-|-|-|-\r\n"    // 9: read, but no target
                                    "Home|-|49|3|\r\n" // too few fields
                                    + good);
    TargetStorageImpl recent(nullptr, kRecent);
    ASSERT_TRUE(recent.load());
    EXPECT_EQ(HouseNumbers(recent), (std::vector<std::wstring>{L"7", L"7"}));
}

TEST_F(TargetStorageImplTest, AnEmptyListSavesAnEmptyFile) {
    WriteList(3);
    TargetStorageImpl recent(nullptr, kRecent);
    ASSERT_TRUE(recent.load());
    recent.clear();
    EXPECT_FALSE(recent.isChanged()); // clearing alone is not saved
    ASSERT_TRUE(recent.save());
    EXPECT_EQ(root.ReadHostFile(kRecent), "");
    TargetStorageImpl again(nullptr, kRecent);
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.size(), 0u);
    // A missing file loads nothing and keeps the list.
    TargetStorageImpl missing(nullptr, L"\\Storage Card\\none.txt");
    missing.addStoredTarget(Record(1), true);
    EXPECT_FALSE(missing.load());
    EXPECT_EQ(missing.size(), 1u);
}

TEST_F(TargetStorageImplTest, AFailedSaveKeepsTheListChanged) {
    TargetStorageImpl lost(nullptr, L"\\Storage Card\\Missing\\recent.txt");
    lost.addStoredTarget(Record(1), true);
    EXPECT_FALSE(lost.save());
    EXPECT_TRUE(lost.isChanged());
}

TEST_F(TargetStorageImplTest, TheDestructorSavesAChangedList) {
    {
        TargetStorageImpl recent(nullptr, kRecent);
        recent.addStoredTarget(Record(4), true);
    }
    TargetStorageImpl again(nullptr, kRecent);
    ASSERT_TRUE(again.load());
    EXPECT_EQ(HouseNumbers(again), (std::vector<std::wstring>{L"4"}));
}

class TargetStorageTownTest : public ::testing::Test {
protected:
    TownCore town;
};

RUVATO_THREADED_SUITE(TargetStorageTownTest);

// The document adds a destination to the recent list: on 2 it removes the entry of that
// label, on 3 the entry of that target, and tries again; any other answer is final. -1
// when it went round 100 times.
int AddAsTheDocumentDoes(TargetStorageImpl& recent, TargetHandle& target) {
    for (int tries = 0; tries < 100; ++tries) {
        const int code = recent.addTarget(target->clone(), false);
        if (code == StoredTargetRecord::kSameLabel) {
            std::vector<StoredTargetHandle> entries;
            for (const StoredTargetHandle& e : recent.getTargets(entries)) {
                if (e->label == target->getLabel()) {
                    recent.removeStoredTarget(e);
                    break;
                }
            }
        } else if (code == StoredTargetRecord::kSameTarget) {
            recent.removeTarget(target->clone());
        } else {
            return code;
        }
    }
    return -1;
}

TEST_F(TargetStorageTownTest, ATargetWithoutCityLeavesTheOtherRecentTargets) {
    ASSERT_TRUE(town.IsOpen());
    TargetStorageImpl recent(&town.Core(), L"\\recent.txt");
    recent.setCapacity(30);
    for (int i = 1; i <= 3; ++i) {
        ASSERT_EQ(recent.addStoredTarget(Record(i), false), TargetStorageImpl::kAdded);
    }
    // A point in the country, picked on the map.
    TargetHandle point = TargetImpl::Make(&town.Core());
    point->setCountry(49);
    point->setCoordinates(GeoPointF{13.43f, 52.52f});
    ASSERT_FALSE(point->hasCity());
    EXPECT_EQ(AddAsTheDocumentDoes(recent, point), TargetStorageImpl::kAdded);
    EXPECT_EQ(HouseNumbers(recent), (std::vector<std::wstring>{L"1", L"2", L"3", L""}));
    // Chosen again, it moves to the end; the others stay.
    ASSERT_EQ(recent.addStoredTarget(Record(4), false), TargetStorageImpl::kAdded);
    EXPECT_EQ(AddAsTheDocumentDoes(recent, point), TargetStorageImpl::kAdded);
    EXPECT_EQ(HouseNumbers(recent), (std::vector<std::wstring>{L"1", L"2", L"3", L"4", L""}));
    // A target without country cannot be stored, and says so: the document's loop ends on
    // that first answer, before the stored point at the same position is removed.
    TargetHandle nowhere = TargetImpl::Make(&town.Core());
    nowhere->setCoordinates(GeoPointF{13.43f, 52.52f});
    EXPECT_EQ(recent.addTarget(nowhere->clone(), true), TargetStorageImpl::kNotStored);
    EXPECT_EQ(AddAsTheDocumentDoes(recent, nowhere), TargetStorageImpl::kNotStored);
    EXPECT_EQ(recent.size(), 5u);
}

} // namespace
